/*
 * Puts the .mek type on the user's desktop and takes it off again, by one of two routes chosen at
 * build time: registry values on Windows, files under the data directory plus a
 * default-application line elsewhere. On the file route a stamp decides whether anything is
 * rewritten; files() supplies the contents, writeIfDifferent() tells whether one changed, and only
 * then are the desktop's databases refreshed. Removal works from fileNames() alone, so that list
 * and files() must name the same paths. The default application is looked at on each registration,
 * whatever the stamp says.
 */
#include "ShellFileType.h"

#include "IconFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Both paths are relative to the data directory; fileNames(), files() and stampFile() put the
// directory or nothing in front.
const QString mimePackagePath = QStringLiteral("mime/packages/tallyscope.xml");
const QString stampPath = QStringLiteral("tallyscope/file-type.stamp");
// In milliseconds: the longest that one database tool can hold up the caller.
constexpr int toolTimeout = 30000;

// A file that is missing or can't be opened reads as empty, the same as one with no bytes. Callers
// for which the two differ must check existence themselves.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Writes content to path unless the file already holds exactly that; true when written.
bool writeIfDifferent(const QString& path, const QByteArray& content)
{
    // The existence test matters for empty content: without it a missing file would read as equal
    // and never be created.
    if (QFileInfo::exists(path) && readAll(path) == content)
        return false;
    // QSaveFile makes no directories, and on a fresh account most of this path may not exist yet.
    QDir().mkpath(QFileInfo(path).path());
    // The bytes go to a temporary file that replaces the target at commit(), so a desktop reading
    // at the same moment sees the old file or the new one, and a failed write leaves the old one.
    // An error in write() makes commit() return false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

// One icon of the theme: which drawing goes where.
struct IconFile {
    const char* themeDirectory;
    const char* context;
    QLatin1StringView name;
    // Gives the path of the drawing for an icon name; files() reads the bytes from there.
    QString (*drawing)(QLatin1StringView name);
};

// Both fileNames() and files() walk this table, so a row added here is written, checked for at
// start and removed without further code.
const IconFile iconFiles[] = {
    {"scalable", "apps", Product::applicationIconName, IconFiles::detailed},
    {"scalable", "mimetypes", Product::documentIconName, IconFiles::detailed},
    {"16x16", "apps", Product::applicationIconName, IconFiles::small},
    {"16x16", "mimetypes", Product::documentIconName, IconFiles::small},
};

// The first row, for example, gives "icons/hicolor/scalable/apps/tallyscope.svg".
QString iconPath(const IconFile& icon)
{
    return QStringLiteral("icons/hicolor/%1/%2/%3.svg")
        .arg(QLatin1String(icon.themeDirectory), QLatin1String(icon.context), icon.name);
}

// Painted PNG icons that a registration by version 1.0.0.1 left at these sizes would hide the
// drawings there; they go whenever the registration is done again.
constexpr int legacyIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

void removeLegacyIcons(const QString& dataDirectory)
{
    for (int size : legacyIconSizes) {
        // One arg() call fills both places of %1, so 16 gives "/icons/hicolor/16x16/".
        const QString directory = dataDirectory + QStringLiteral("/icons/hicolor/%1x%1/").arg(size);
        QFile::remove(directory + QStringLiteral("apps/") + Product::applicationIconName + QStringLiteral(".png"));
        QFile::remove(directory + QStringLiteral("mimetypes/") + Product::documentIconName + QStringLiteral(".png"));
    }
}

#ifndef Q_OS_WIN
// A desktop without the tool, or a directory that was never made, is no error: the call then does
// nothing, and the tool's exit code is not looked at.
void runTool(const QString& tool, const QString& directory)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty() || !QFileInfo::exists(directory))
        return;
    QProcess process;
    process.start(program, {directory});
    // Waiting is needed because process is local: its destructor kills a tool that is still
    // running, which is also what ends one that outlasts the timeout.
    process.waitForFinished(toolTimeout);
}

void updateDatabases(const QString& dataDirectory)
{
    // This tool takes the "mime" directory, the parent of "packages" where our XML file lies.
    runTool(QStringLiteral("update-mime-database"), dataDirectory + QStringLiteral("/mime"));
    runTool(QStringLiteral("update-desktop-database"), dataDirectory + QStringLiteral("/applications"));
}

// mimeapps.list is a desktop-entry style file whose keys hold '/', which QSettings would
// take apart; it is edited line by line instead, keeping everything else as it was.
class MimeAppsList {
public:
    explicit MimeAppsList(const QString& path) : m_strPath(path)
    {
        const QByteArray text = readAll(path);
        if (!text.isEmpty())
            m_lines = QString::fromUtf8(text).split(u'\n');
        // Splitting "a\n" gives "a" and an empty string. The empty one is dropped because save()
        // adds the final newline itself; otherwise each rewrite would lengthen the file by a blank
        // line.
        if (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
    }

    // The line of key in section, or -1.
    qsizetype find(const QString& section, const QString& key) const
    {
        bool inSection = false;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const QString line = m_lines[i].trimmed();
            // Each header switches the state on or off, so the same key under another section,
            // such as a list of added associations, is passed over. The first match wins.
            if (line.startsWith(u'['))
                inSection = line == u'[' + section + u']';
            else if (inSection && line.section(u'=', 0, 0).trimmed() == key)
                return i;
        }
        return -1;
    }

    // line must be an index from find(), not -1. Everything after the first '=' is the list, and
    // the usual closing ';' yields no extra entry: "type=a.desktop;b.desktop;" gives two values.
    QStringList values(qsizetype line) const
    {
        return m_lines[line].section(u'=', 1).trimmed().split(u';', Qt::SkipEmptyParts);
    }

    void setLine(qsizetype line, const QString& key, const QStringList& values)
    {
        // An empty list removes the whole line, which shifts those after it: indexes found earlier
        // no longer hold.
        if (values.isEmpty())
            m_lines.removeAt(line);
        else
            m_lines[line] = key + u'=' + values.join(u';') + u';';
    }

    // For a key that find() did not see; it does not look for an existing line and would add a
    // second one.
    void add(const QString& section, const QString& key, const QStringList& values)
    {
        const QString header = u'[' + section + u']';
        qsizetype at = m_lines.indexOf(header);
        if (at < 0) {
            m_lines.append(header);
            at = m_lines.size() - 1;
        }
        // Directly below the header, the new line is sure to belong to this section and not to one
        // that follows.
        m_lines.insert(at + 1, key + u'=' + values.join(u';') + u';');
    }

    void save() const { writeIfDifferent(m_strPath, (m_lines.join(u'\n') + u'\n').toUtf8()); }

private:
    QString m_strPath;
    QStringList m_lines;
};

const QString defaultApplications = QStringLiteral("Default Applications");

void setDefaultApplication()
{
    MimeAppsList list(ShellFileType::mimeAppsFile());
    const qsizetype line = list.find(defaultApplications, ShellFileType::mimeType);
    if (line >= 0 && !list.values(line).isEmpty())
        return; // ours already, or the user's choice of another program
    // A key present with no value is filled in where it stands, so that the section does not get
    // the key twice.
    if (line >= 0)
        list.setLine(line, ShellFileType::mimeType, {ShellFileType::desktopId});
    else
        list.add(defaultApplications, ShellFileType::mimeType, {ShellFileType::desktopId});
    list.save();
}

void removeDefaultApplication()
{
    MimeAppsList list(ShellFileType::mimeAppsFile());
    const qsizetype line = list.find(defaultApplications, ShellFileType::mimeType);
    if (line < 0)
        return;
    QStringList values = list.values(line);
    // Without our entry the file is not rewritten. Otherwise other programs stay in their order:
    // "a.desktop;tallyscope.desktop;" becomes "a.desktop;", and if ours was the sole entry
    // setLine() drops the line.
    if (values.removeAll(ShellFileType::desktopId) == 0)
        return;
    list.setLine(line, ShellFileType::mimeType, values);
    list.save();
}

#else
const QString typeName = QStringLiteral("MW2 Mercenaries mech");
const QString classesRoot = QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes");
const QString extensionKey = QStringLiteral(".mek");

// true when written. Missing is different too, even where the value is empty.
bool setIfDifferent(QSettings& settings, const QString& key, const QString& value)
{
    if (settings.contains(key) && settings.value(key).toString() == value)
        return false;
    settings.setValue(key, value);
    return true;
}

bool registerClasses(const QString& program)
{
    bool changed = false;
    // In these keys '/' separates registry subkeys, and a last part "Default" means the unnamed
    // default value of the key before it.
    QSettings classes(classesRoot, QSettings::NativeFormat);
    const QString path = QDir::toNativeSeparators(program);
    // Quoted so that a path with spaces, such as one under "C:\Program Files", stays one word in
    // the command lines below. The icon value uses the unquoted path.
    const QString quoted = u'"' + path + u'"';
    const QString type = ShellFileType::typeId;
    // The |= form runs each call even when changed is already true; with || the values after the
    // first change would be skipped.
    changed |= setIfDifferent(classes, type + QStringLiteral("/Default"), typeName);
    changed |= setIfDifferent(classes, type + QStringLiteral("/DefaultIcon/Default"), path + QStringLiteral(",1"));
    // Command lines only, no "ddeexec": this program answers no DDE conversation (a second
    // start hands its files over on the local socket), and with a "ddeexec" key Explorer
    // would start a hidden "/dde" program that then waits for ever.
    const struct {
        const char* verb;
        const char* arguments;
    } verbs[] = {
        {"open", " \"%1\""},
        {"print", " /p \"%1\""},
        {"printto", " /pt \"%1\" \"%2\" \"%3\" \"%4\""},
    };
    for (const auto& verb : verbs) {
        const QString key = type + QStringLiteral("/shell/") + QLatin1String(verb.verb);
        // An older registration's DDE key goes, for the reason above.
        if (classes.contains(key + QStringLiteral("/ddeexec/Default"))) {
            classes.remove(key + QStringLiteral("/ddeexec"));
            changed = true;
        }
        changed |=
            setIfDifferent(classes, key + QStringLiteral("/command/Default"), quoted + QLatin1String(verb.arguments));
    }
    // An extension that belongs to another program keeps its type, and then gets no ShellNew entry
    // from us either.
    const QString current = classes.value(extensionKey + QStringLiteral("/Default")).toString();
    if (current.isEmpty() || current == type) {
        changed |= setIfDifferent(classes, extensionKey + QStringLiteral("/Default"), type);
        // NullFile makes Explorer offer a new, empty .mek file in its New menu; the value's
        // presence counts, not its text.
        changed |= setIfDifferent(classes, extensionKey + QStringLiteral("/ShellNew/NullFile"), QString());
    }
    return changed;
}

void unregisterClasses()
{
    QSettings classes(classesRoot, QSettings::NativeFormat);
    // The extension key goes only while it still names our type, so a program that took .mek over
    // later keeps it. Our own type key goes in either case, with its icon and verbs.
    if (classes.value(extensionKey + QStringLiteral("/Default")).toString() == ShellFileType::typeId)
        classes.remove(extensionKey);
    classes.remove(ShellFileType::typeId);
}
#endif

} // namespace

ShellFileType::ShellFileType(const QString& program, const QString& version)
    : m_strProgram(program), m_strVersion(version)
{
}

bool ShellFileType::registerTypes()
{
#ifdef Q_OS_WIN
    return registerClasses(m_strProgram);
#else
    const QString dataDirectory = userDataDirectory();
    if (dataDirectory.isEmpty())
        return false;
    const QStringList files = fileNames(dataDirectory);
    // A moved or updated program changes the stamp, and with it the Exec line may need rewriting.
    // The existence test catches files deleted by hand while the stamp stayed.
    const bool current =
        readAll(stampFile(dataDirectory)) == stamp()
        && std::all_of(files.begin(), files.end(), [](const QString& file) { return QFileInfo::exists(file); });
    bool changed = false;
    if (!current) {
        removeLegacyIcons(dataDirectory);
        changed = writeFiles(dataDirectory);
        // Written after the files: if the program ends in between, the old stamp remains and the
        // next start does the work again.
        writeIfDifferent(stampFile(dataDirectory), stamp());
    }
    // Outside the stamp check, so a type that has lost its default application since gets ours at
    // the next start.
    setDefaultApplication();
    if (changed)
        updateDatabases(dataDirectory);
    return changed;
#endif
}

void ShellFileType::unregisterTypes()
{
#ifdef Q_OS_WIN
    unregisterClasses();
#else
    const QString dataDirectory = userDataDirectory();
    if (dataDirectory.isEmpty())
        return;
    for (const QString& file : fileNames(dataDirectory))
        QFile::remove(file);
    QFile::remove(stampFile(dataDirectory));
    removeLegacyIcons(dataDirectory);
    removeDefaultApplication();
    // Last, because the tools build their caches from what the directories hold: run before the
    // removals, they would list the type again.
    updateDatabases(dataDirectory);
#endif
}

// Leaves the stamp, mimeapps.list and the databases alone, which is why it can fill a directory
// other than the user's.
bool ShellFileType::writeFiles(const QString& dataDirectory) const
{
    bool changed = false;
    for (const FileContent& file : files()) {
        if (writeIfDifferent(dataDirectory + u'/' + file.path, file.content))
            changed = true;
    }
    return changed;
}

// Keep in step with files(): a path missing here would not be noticed when deleted, nor removed by
// unregisterTypes().
QStringList ShellFileType::fileNames(const QString& dataDirectory)
{
    QStringList names;
    names.append(dataDirectory + u'/' + mimePackagePath);
    names.append(dataDirectory + QStringLiteral("/applications/") + desktopId);
    for (const IconFile& icon : iconFiles)
        names.append(dataDirectory + u'/' + iconPath(icon));
    return names;
}

QString ShellFileType::stampFile(const QString& dataDirectory) { return dataDirectory + u'/' + stampPath; }

// Holds at least its two newlines, so the empty result of reading a missing stamp file can never
// match it.
QByteArray ShellFileType::stamp() const { return (m_strProgram + u'\n' + m_strVersion + u'\n').toUtf8(); }

// The generic location has no application name in it, as the desktop looks for these directories
// at the shared level. Empty when none can be determined; both callers then give up.
QString ShellFileType::userDataDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ShellFileType::mimeAppsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

QByteArray ShellFileType::mimePackage() const
{
    // The translated comment is escaped because a '&' or '<' in it would make the XML malformed.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!-- %1: the mech variant files of MW2 Mercenaries, opened by %5. -->\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%2\">\n"
                          "    <comment>%3</comment>\n"
                          "    <icon name=\"%4\"/>\n"
                          "    <glob pattern=\"*.mek\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(typeId, mimeType, tr("MW2 Mercenaries mech").toHtmlEscaped(), documentIconName, Product::name)
        .toUtf8();
}

QByteArray ShellFileType::desktopEntry() const
{
    // All values go in by one arg() call, which does not look for places inside inserted text: a
    // program path containing "%1" stays intact. "%F" is no numbered place and reaches the
    // desktop, which puts the chosen files there.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%6\n"
                          "GenericName=%1\n"
                          "Comment=%2\n"
                          "Exec=%3 %F\n"
                          "Icon=%4\n"
                          "MimeType=%5;\n"
                          "Categories=Game;\n"
                          "Terminal=false\n")
        .arg(tr("Mech Variant Viewer"), tr("Show the loadout of MW2 Mercenaries mech files"), desktopExec(m_strProgram),
             applicationIconName, mimeType, Product::name)
        .toUtf8();
}

QString ShellFileType::desktopExec(const QString& program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    QString argument;
    const bool quote = std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); });
    for (QChar c : program) {
        // Inside double quotes these four characters keep a special meaning, so each gets a
        // backslash. The enclosing quotes are added after the loop, or they would be escaped as
        // well.
        if (quote && escapedInQuotes.contains(c))
            argument += u'\\';
        argument += c;
    }
    if (quote)
        argument = u'"' + argument + u'"';
    // A single '%' would start a field code like the %F in desktopEntry(): "/opt/50%/t" becomes
    // "/opt/50%%/t".
    argument.replace(u'%', QStringLiteral("%%"));

    // The string escapes of a desktop entry apply before the quoting above is read.
    QString value;
    // A second layer over the first: /opt/a$b is quoted as "/opt/a\$b" and leaves here as
    // "/opt/a\\$b". A backslash in the path itself ends up as four.
    for (QChar c : argument) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        default:
            value += c;
            break;
        }
    }
    return value;
}

QList<ShellFileType::FileContent> ShellFileType::files() const
{
    QList<FileContent> result;
    result.append({mimePackagePath, mimePackage()});
    result.append({QStringLiteral("applications/") + desktopId, desktopEntry()});
    for (const IconFile& icon : iconFiles) {
        const QByteArray bytes = readAll(icon.drawing(icon.name));
        // A drawing that can't be read is left out, so that no empty icon file is written over a
        // good one.
        if (!bytes.isEmpty())
            result.append({iconPath(icon), bytes});
    }
    return result;
}
