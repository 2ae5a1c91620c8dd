#include "ReportClipboard.h"

#include "FileText.h"
#include "MechVariant.h"
#include "RecordSheet.h"
#include "TerminalSurface.h"

#include <QMimeData>

#include <algorithm>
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

QString sheetText(const RecordSheet& sheet)
{
    std::ostringstream out;
    writeSheetText(sheet, out);
    return fromTerminal(out.str());
}

QString cell(const QString& tag, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(tag, text.toHtmlEscaped());
}

QString figure(const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("-"); }

} // namespace

QString reportPlainText(MechVariant& variant)
{
    return terminalReport(variant) + u'\n' + sheetText(buildRecordSheet(variant));
}

QString reportHtml(MechVariant& variant, const QString& title)
{
    const RecordSheet sheet = buildRecordSheet(variant);
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>%1</title></head><body>\n")
            .arg(title.toHtmlEscaped());
    html += cell(QStringLiteral("h3"), title) + u'\n';
    html += QStringLiteral("<pre>") + terminalReport(variant).toHtmlEscaped() + QStringLiteral("</pre>\n");

    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<thead><tr><th></th>");
    for (std::string_view id : kLocationIds)
        html += cell(QStringLiteral("th"), QString::fromLatin1(id.data(), qsizetype(id.size())));
    html += QStringLiteral("</tr></thead>\n<tbody>\n");

    const auto row = [&html](const QString& label, auto&& text) {
        html += QStringLiteral("<tr>") + cell(QStringLiteral("th"), label);
        for (std::size_t i = 0; i < kLocationCount; ++i)
            html += cell(QStringLiteral("td"), text(i));
        html += QStringLiteral("</tr>\n");
    };
    row(QStringLiteral("Armour front/rear"), [&sheet](std::size_t i) {
        return QStringLiteral("%1/%2").arg(sheet.locations[i].armorFront).arg(sheet.locations[i].armorRear);
    });
    row(QStringLiteral("Structure"), [&sheet](std::size_t i) { return figure(sheet.locations[i].structure); });
    row(QStringLiteral("Maximum armour"), [&sheet](std::size_t i) { return figure(sheet.locations[i].maxArmor); });
    int slotRows = 0;
    for (const SheetLocation& location : sheet.locations)
        slotRows = std::max(slotRows, location.shownSlots);
    for (int slot = 0; slot < slotRows; ++slot) {
        row(QStringLiteral("Slot %1").arg(slot + 1), [&sheet, slot](std::size_t i) {
            const SheetLocation& location = sheet.locations[i];
            // A location with fewer slots has no cell text below its last.
            return slot < location.shownSlots ? fromFileText(slotText(location.slots[std::size_t(slot)])) : QString();
        });
    }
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
