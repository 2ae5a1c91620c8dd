/*
 * Converts paths between QString and the file system's bytes, and builds comparison, titles,
 * display, portable text and drag decoding on that pair. On systems other than Windows
 * fromNative() keeps valid UTF-8 and turns each remaining byte into one lone surrogate, which
 * toNative() turns back. The other functions find such surrogates by the same test, a unit in the
 * escape range that does not follow a high surrogate, so the tests must stay alike.
 */
#include "FilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cstdlib>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace FilePaths {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
const QString kFileScheme = QStringLiteral("file://");

// Only bytes 0x80 to 0xFF need carrying, as lower ones are ASCII, so the range starts at 0xDC80.
bool isEscape(char16_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
qsizetype utf8Length(QByteArrayView bytes, qsizetype i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    qsizetype length = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length, and minimum is the smallest code point that needs
    // that length. 0xE9 is 1110 1001, so it announces three bytes; in "atl\xe9.mek" the '.' after
    // it is no continuation byte and the result is 0.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms and encoded surrogates are not text either.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

QString comparable(const QString& path)
{
#ifdef Q_OS_UNIX
    // With a null buffer realpath() allocates the result, which must go back through free(). It
    // fails for a file that does not exist, and then the absolute path is compared.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(toNative(path).constData(), nullptr),
                                                               &std::free);
    if (resolved)
        return fromNative(QByteArrayView(resolved.get()));
    return absolute(path);
#else
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? absolute(path) : canonical;
#endif
}

} // namespace

QString currentDirectory()
{
#ifdef Q_OS_UNIX
    const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
    if (directory)
        return fromNative(QByteArrayView(directory.get()));
#endif
    return QDir::currentPath();
}

QString absolute(const QString& path, const QString& base)
{
    if (path.isEmpty())
        return path;
    // String work only: Qt's own absolutePath would decode the current directory lossily.
    const QString whole =
        QDir::isAbsolutePath(path) ? path : (base.isEmpty() ? currentDirectory() : base) + u'/' + path;
    // Works on the text alone: "/games/old/../a.mek" becomes "/games/a.mek" whether or not the
    // file exists.
    return QDir::cleanPath(QFileInfo(whole).absoluteFilePath());
}

bool samePath(const QString& a, const QString& b) { return a.compare(b, caseSensitivity) == 0; }

bool sameFile(const QString& a, const QString& b) { return samePath(comparable(a), comparable(b)); }

QString titleName(const QString& path)
{
#ifdef Q_OS_WIN
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
#else
    // A backslash is an ordinary character of a POSIX file name.
    const qsizetype separator = path.lastIndexOf(u'/');
#endif
    // Without a separator the index is -1, so mid(0) keeps the whole name.
    return display(path.mid(separator + 1));
}

QString fromNative(QByteArrayView bytes)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t codePoint = 0;
        if (byte < 0x80) {
            path += QChar(byte);
            ++i;
        } else if (const qsizetype length = utf8Length(bytes, i, codePoint)) {
            path += QString::fromUcs4(&codePoint, 1);
            i += length;
        } else {
            // One byte becomes one unit, 0xE9 becoming 0xDCE9, and decoding resumes at the very
            // next byte so that valid text after it survives.
            path += QChar(char16_t(kEscapeBase + byte));
            ++i;
        }
    }
    return path;
#endif
}

QByteArray toNative(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // The low half of a real pair can fall in the escape range, as in U+10080, which is D800
        // DC80; only an unpaired unit stands for a byte.
        const bool pairedLow = i > 0 && QChar::isHighSurrogate(path[i - 1].unicode());
        if (isEscape(unit) && !pairedLow) {
            // The text before the escape is encoded as one run, so surrogate pairs in it stay
            // whole.
            bytes += QStringView(path).sliced(runStart, i - runStart).toUtf8();
            bytes += char(unit - kEscapeBase);
            runStart = i + 1;
        }
    }
    bytes += QStringView(path).sliced(runStart).toUtf8();
    return bytes;
#endif
}

bool hasRawBytes(const QString& path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isEscape(path[i].unicode()) && !(i > 0 && QChar::isHighSurrogate(path[i - 1].unicode())))
            return true;
    }
    return false;
}

QString display(const QString& path)
{
    if (!hasRawBytes(path))
        return path;
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isEscape(shown[i].unicode()) && !(i > 0 && QChar::isHighSurrogate(shown[i - 1].unicode())))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString toPortable(const QString& path)
{
    if (!hasRawBytes(path))
        return path;
    // Percent encoding leaves plain ASCII, and '/' is exempt so that the folders stay readable.
    return kFileScheme + QString::fromLatin1(toNative(path).toPercentEncoding("/"));
}

QString fromPortable(const QString& text)
{
    if (!text.startsWith(kFileScheme))
        return text;
    return fromNative(QByteArray::fromPercentEncoding(text.mid(kFileScheme.size()).toUtf8()));
}

QStringList localFilesOf(const QMimeData* mime)
{
    QStringList paths;
    if (!mime)
        return paths;
    const QByteArray list = mime->data(QStringLiteral("text/uri-list"));
    if (list.isEmpty()) {
        for (const QUrl& url : mime->urls()) {
            if (url.isLocalFile())
                paths << url.toLocalFile();
        }
        return paths;
    }
    for (QByteArray line : list.split('\n')) {
        // Also strips the carriage return of the list's CRLF line ends; lines starting with '#'
        // are comments.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (!url.isLocalFile())
            continue;
#ifdef Q_OS_WIN
        paths << url.toLocalFile();
#else
        // The path part still as sent: its escapes are the name's bytes.
        if (!url.host().isEmpty() && url.host() != u"localhost")
            continue;
        QByteArray encoded = line.mid(qsizetype(sizeof("file:") - 1));
        if (encoded.startsWith("//")) {
            // Skips the host: "//localhost/a.mek" and "///a.mek" both leave "/a.mek".
            const qsizetype start = encoded.indexOf('/', 2);
            if (start < 0)
                continue;
            encoded = encoded.mid(start);
        }
        // Cut before decoding, so that a '?' or '#' belonging to the name, sent as %3F or %23, is
        // kept.
        encoded.truncate(encoded.indexOf('?') >= 0 ? encoded.indexOf('?') : encoded.size());
        encoded.truncate(encoded.indexOf('#') >= 0 ? encoded.indexOf('#') : encoded.size());
        paths << fromNative(QByteArray::fromPercentEncoding(encoded));
#endif
    }
    return paths;
}

} // namespace FilePaths
