/*
 * Turns one loaded variant into clipboard content. The plain flavour comes whole from copyAsText;
 * the HTML flavour joins the terminal drawing of the report, kept in a pre block, to a table built
 * from the record sheet. reportMimeData packs both flavours for Copy, while Copy As sends a single
 * text in the chosen format. Both entry points check the document first, because the builders
 * dereference the variant unchecked.
 */
#include "ReportClipboard.h"

#include "CopyAsText.h"
#include "DO_MechDoc.h"
#include "FileText.h"
#include "MechVariant.h"
#include "RecordSheet.h"
#include "TerminalSurface.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <sstream>

namespace {

// What the terminal prints, which is UTF-8.
QString fromTerminal(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString terminalReport(MechVariant& variant)
{
    std::ostringstream out;
    TerminalSurface surface(out);
    variant.DrawReport(surface);
    return fromTerminal(out.str());
}

// Only the text is escaped, so the tag must be a literal name: h3 with "A<B" gives
// <h3>A&lt;B</h3>. Passing both to one arg call keeps a "%1" inside the text from being replaced.
QString cell(const QString& tag, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(tag, text.toHtmlEscaped());
}

} // namespace

QString reportPlainText(MechVariant& variant) { return fromTerminal(copyAsText(variant, {}, TextFormat::PlainText)); }

QString reportHtml(MechVariant& variant, const QString& title)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>%1</title></head><body>\n")
            .arg(title.toHtmlEscaped());
    html += cell(QStringLiteral("h3"), title) + u'\n';
    html += QStringLiteral("<pre>") + terminalReport(variant).toHtmlEscaped() + QStringLiteral("</pre>\n");

    // The empty first heading stands over the column of row labels, so each location's figures
    // fall under its own id.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr><th></th>");
    for (std::string_view id : kLocationIds)
        html += cell(QStringLiteral("th"), QString::fromLatin1(id.data(), qsizetype(id.size())));
    html += QStringLiteral("</tr></thead>\n<tbody>\n");

    // `text` is called with 0 to kLocationCount - 1, the order of the headings, and returns
    // unescaped text because cell escapes it.
    const auto row = [&html](const QString& label, auto&& text) {
        html += QStringLiteral("<tr>") + cell(QStringLiteral("th"), label);
        for (std::size_t i = 0; i < kLocationCount; ++i)
            html += cell(QStringLiteral("td"), text(i));
        html += QStringLiteral("</tr>\n");
    };
    // The figures each location's box shows, a line of the box a row.
    std::array<LocationBox, kLocationCount> boxes;
    for (int i = 0; i < kLocationCount; ++i)
        boxes[std::size_t(i)] = locationBox(sheet, i);
    const auto boxRow = [&](const QString& label, std::size_t line) {
        row(label, [&boxes, line](std::size_t i) { return QString::fromStdString(boxes[i].lines[line]); });
    };
    boxRow(QStringLiteral("Armour front | rear"), 1);
    boxRow(QStringLiteral("Structure"), 2);
    boxRow(QStringLiteral("Maximum armour"), 3);
    // The sheet's slot table: a row a slot, a column a location in file order.
    for (const std::vector<std::string>& slotRow : slotsTable(sheet).rows)
        row(QStringLiteral("Slot %1").arg(QString::fromStdString(slotRow[0])),
            [&slotRow](std::size_t i) { return fromFileText(slotRow[i + 1]); });
    // In the slot rows above, entry 0 is the label, so location i is read from entry i + 1.
    html += QStringLiteral("</tbody></table>\n</body></html>\n");
    return html;
}

QMimeData* reportMimeData(MechVariant& variant, const QString& title)
{
    auto* mime = new QMimeData;
    mime->setText(reportPlainText(variant));
    mime->setHtml(reportHtml(variant, title));
    return mime;
}

void copyToClipboard(const DO_MechDoc* document)
{
    if (!document || !document->m_pVariant || !document->m_pVariant->m_pRecord)
        return;
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(reportMimeData(*document->m_pVariant, document->title()));
}

void copyAsToClipboard(const DO_MechDoc* document, TextFormat format)
{
    if (!document || !document->m_pVariant || !document->m_pVariant->m_pRecord)
        return;
    // Only the file's name goes into the text, without its folders. The bytes need a variable of
    // their own because copyAsText gets a mere view of them.
    const QByteArray fileName = QFileInfo(document->pathName()).fileName().toUtf8();
    const std::string text =
        copyAsText(*document->m_pVariant, std::string_view(fileName.constData(), std::size_t(fileName.size())), format);
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}
