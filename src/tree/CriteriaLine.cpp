#include "CriteriaLine.h"

#include "VariantMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>
#include <vector>

namespace {

// Set on a line while it shows an error, so that a change of palette keeps the colour right.
const char* const kErrorProperty = "criteriaError";

QString helpText() { return QString::fromUtf8(criteriaHelp().data(), qsizetype(criteriaHelp().size())); }

// The help keeps its columns only in a fixed-width font.
QString helpBlock() { return QStringLiteral("<pre>%1</pre>").arg(helpText().toHtmlEscaped()); }

// The line with each faulty term marked. The errors' offsets count the UTF-8 bytes of the text.
QString markedLine(const QByteArray& utf8, const std::vector<CriteriaError>& errors)
{
    std::vector<const CriteriaError*> inOrder;
    for (const CriteriaError& error : errors)
        inOrder.push_back(&error);
    std::sort(inOrder.begin(), inOrder.end(),
              [](const CriteriaError* a, const CriteriaError* b) { return a->offset < b->offset; });
    const auto piece = [&utf8](std::size_t from, std::size_t to) {
        from = std::min<std::size_t>(from, std::size_t(utf8.size()));
        to = std::clamp<std::size_t>(to, from, std::size_t(utf8.size()));
        return QString::fromUtf8(utf8.constData() + from, qsizetype(to - from)).toHtmlEscaped();
    };
    QString marked;
    std::size_t at = 0;
    for (const CriteriaError* error : inOrder) {
        if (error->offset < at)
            continue; // a term marked already
        marked += piece(at, error->offset);
        marked += QStringLiteral("<b><u>%1</u></b>").arg(piece(error->offset, error->offset + error->length));
        at = error->offset + error->length;
    }
    marked += piece(at, std::size_t(utf8.size()));
    return marked;
}

} // namespace

namespace CriteriaLine {

Criteria parse(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Criteria::parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QString toolTip(const QString& text, const Criteria& criteria)
{
    if (criteria.valid())
        return helpBlock();
    QString tip = QStringLiteral("<p><b>%1</b></p><p><code>%2</code></p>")
                      .arg(QApplication::translate("CriteriaLine", "These criteria cannot be read:"),
                           markedLine(text.toUtf8(), criteria.errors()));
    for (const CriteriaError& error : criteria.errors())
        tip += QStringLiteral("<p>%1</p>").arg(QString::fromStdString(error.message).toHtmlEscaped());
    return tip + helpBlock();
}

void show(QLineEdit* line, const Criteria& criteria)
{
    const bool error = !criteria.valid();
    line->setToolTip(toolTip(line->text(), criteria));
    if (error == showsError(line) && !error)
        return;
    line->setProperty(kErrorProperty, error);
    QPalette palette = line->parentWidget() ? line->parentWidget()->palette() : QApplication::palette(line);
    if (error) {
        palette.setColor(QPalette::Base, VariantMarks::errorGround(palette));
        line->setPalette(palette);
    } else {
        // Back to the palette it inherits.
        line->setPalette(QPalette());
    }
}

bool showsError(const QLineEdit* line) { return line->property(kErrorProperty).toBool(); }

} // namespace CriteriaLine
