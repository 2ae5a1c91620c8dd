// The record sheet pane and its painter: the diagram's figures and warning colour, the slot
// table's rows and spans, light and dark palettes, a drop, and the same page on a 600 dpi
// device.
#include "GuiTestSupport.h"

#include "GuiTestMain.h"

#include "DO_MechDoc.h"
#include "MechVariant.h"
#include "RecordSheetView.h"
#include "SheetPainter.h"
#include "VW_MechView.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace {

// Checks the record sheet both through the layout and figures it reports and through the pixels it
// paints. Most tests open a mek file in a DO_MechDoc and then build a VW_RecordSheet on it, so the
// variant is there when the view first reads the document. The pixel tests grab the viewport and
// use the view's own geometry to choose where to look. The drop test puts a report view beside the
// sheet on one document, and the last test leaves the view out and calls the sizing and painting
// functions on plain images.
const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// 100 tons: structure CT 31, side torsos 21, arms 17, legs 21; CT armour over its 62.
MekBuilder overArmouredCentre()
{
    // The armour values are picked around the limits the tests expect. The head's 9 is exactly its
    // maximum, the centre's 60 + 10 = 70 passes 62, the left torso's 21 is half of 42, and the
    // arms get none. The slot counts 6, 13 and 0 give a short block, one beyond the twelve rows
    // shown and one with no slots. Changing a number here changes what several tests expect.
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    mek.armor(MekBuilder::HD, 9, 0).armor(MekBuilder::CT, 60, 10).armor(MekBuilder::LT, 21, 0);
    mek.slots(MekBuilder::RT, {4801, 4801, 4801, 10000 + 4800, 10000 + 4800, 0, 8001, 8001});
    mek.slotCount(MekBuilder::HD, 6).slotCount(MekBuilder::RL, 13).slotCount(MekBuilder::LL, 0);
    mek.weapons = {4801};
    mek.ammo = {14800};
    mek.variantName = "Heavy Chest";
    return mek;
}

// The colour most pixels of `rect` have.
QRgb commonColour(const QImage& image, const QRect& rect)
{
    // Every pixel is looked up with QImage::pixel, so `rect` must lie inside the image. QRect's
    // bottom() and right() are the last row and column inside it, hence the <= in both loops.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    // Starting at -1 lets the first entry win whatever its count. An empty rect leaves the result
    // at 0. With equal counts the colour met first in the hash wins, and that order is not
    // defined, so callers should pass areas with one clear majority.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return best;
}

int distance(QColor a, QColor b)
{
    // The sum of the channel differences, from 0 for equal colours to 765 between black and white;
    // alpha is ignored. The dark palette's text against its base gives 200 + 200 + 198 = 598, far
    // beyond the limits of 40 and 60 used below.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(30, 30, 32));
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // The blue is 176 above the red, which leaves ample room for the check that an armoured
    // location is at least 30 bluer than it is red.
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return palette;
}

// A small patch near the bottom of a location's shape, inside its outline, in the image of
// the sheet's viewport.
QRect lowerPatch(const RecordSheetView& view, int location)
{
    const QRectF shape = view.locationFigures(location).shape;
    const QPoint centre = view.sheetToViewport(QPointF(shape.center().x(), shape.bottom() - shape.height() * 0.15));
    return QRect(centre - QPoint(3, 3), QSize(7, 7));
}

} // namespace

class TestRecordSheetView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void diagramFigures_data();
    void diagramFigures();
    void overMaximumLocationIsDrawnInTheWarningColour_data();
    void overMaximumLocationIsDrawnInTheWarningColour();
    void slotRowsFollowTheSlotCountAndItemsSpanTheirSlots();
    void everyBoxAndSlotIsTheCoresModel_data();
    void everyBoxAndSlotIsTheCoresModel();
    void longNameKeepsChassisAndTonnageInTheHeading();
    void weightAtTheEndOf32BitsIsShownWhole();
    void emptyDocumentShowsNoSheet();
    void dropOnTheReportOrTheSheetRepaintsTheSheet();
    void samePageOnA600DpiDevice();
};

void TestRecordSheetView::diagramFigures_data()
{
    // Column names and types must match the QFETCH lines in diagramFigures, which look them up by
    // name at run time. The figures are strings because the sheet reports them as text.
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("rear");
    QTest::addColumn<QString>("structure");
    QTest::addColumn<QString>("maxArmor");
    QTest::addColumn<bool>("overMax");
    // The limit itself is allowed: 9 of 9 is not over. The other rows have a maximum of twice
    // their structure, such as 2 x 31 = 62 for the centre torso, while the head has 9 on a
    // structure of 3.
    QTest::newRow("HD at its 9") << int(HD) << "9"
                                 << "0"
                                 << "3"
                                 << "9" << false;
    QTest::newRow("CT over") << int(CT) << "60"
                             << "10"
                             << "31"
                             << "62" << true;
    QTest::newRow("LT half") << int(LT) << "21"
                             << "0"
                             << "21"
                             << "42" << false;
    QTest::newRow("RA bare") << int(RA) << "0"
                             << "0"
                             << "17"
                             << "34" << false;
}

void TestRecordSheetView::diagramFigures()
{
    QFETCH(int, location);
    QFETCH(QString, front);
    QFETCH(QString, rear);
    QFETCH(QString, structure);
    QFETCH(QString, maxArmor);
    QFETCH(bool, overMax);
    QTemporaryDir dir;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), overArmouredCentre())));
    RecordSheetView view(&doc);
    view.resize(view.sizeHint().width(), 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const SheetLocationFigures& figures = view.locationFigures(location);
    QCOMPARE(figures.front, front);
    QCOMPARE(figures.rear, rear);
    QCOMPARE(figures.structure, structure);
    QCOMPARE(figures.maxArmor, maxArmor);
    QCOMPARE(figures.overMax, overMax);
    const double armour = front.toInt() + rear.toInt();
    QCOMPARE(figures.fill, std::min(1.0, armour / maxArmor.toDouble()));

    // The shape answers for its location, and says the same figures in words.
    QCOMPARE(view.locationAt(view.sheetToViewport(figures.shape.center())), location);
    const QString summary = view.locationSummary(location);
    QVERIFY2(
        summary.contains(
            QStringLiteral(": armour %1 front, %2 rear, structure %3, most %4").arg(front, rear, structure, maxArmor)),
        qPrintable(summary));
    QCOMPARE(summary.contains(QStringLiteral("over it by")), overMax);
    // A screen reader finds it among the armour's locations, at the shape's place.
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* list = nullptr;
    for (int i = 0; i < sheet->childCount() && !list; ++i) {
        if (sheet->child(i)->role() == QAccessible::List && sheet->child(i)->text(QAccessible::Name) == "Armour")
            list = sheet->child(i);
    }
    QVERIFY(list);
    QCOMPARE(list->childCount(), kLocationCount);
    QAccessibleInterface* item = list->child(location);
    QCOMPARE(item->text(QAccessible::Name), summary);
    QVERIFY(item->rect().contains(view.viewport()->mapToGlobal(view.sheetToViewport(figures.shape.center()))));
    QCOMPARE(sheet->childAt(item->rect().center().x(), item->rect().center().y()), item);
}

void TestRecordSheetView::overMaximumLocationIsDrawnInTheWarningColour_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void TestRecordSheetView::overMaximumLocationIsDrawnInTheWarningColour()
{
    QFETCH(bool, dark);
    QTemporaryDir dir;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), overArmouredCentre())));
    RecordSheetView view(&doc);
    if (dark)
        view.setPalette(darkPalette());
    view.setFrameShape(QFrame::NoFrame);
    view.resize(view.sizeHint().width(), 900);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    const QColor text = view.palette().color(QPalette::Text);

    // The paper is the palette's, and the heading is in its ink.
    QCOMPARE(QColor(image.pixel(2, 2)), base);
    const SheetLayout& layout = view.layout();
    const QImage heading = image.copy(layout.headingRect.toRect());
    int inked = 0;
    for (int y = 0; y < heading.height(); ++y) {
        for (int x = 0; x < heading.width(); ++x)
            inked += distance(heading.pixel(x, y), text) < 60;
    }
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));

    // Over its maximum: red ahead of green and blue; under it the armour fill (the palette's
    // highlight, blue), which differs from the paper; with no armour the shape stays plain.
    const QColor over = commonColour(image, lowerPatch(view, CT));
    QVERIFY2(over.red() > over.green() + 30 && over.red() > over.blue() + 30, qPrintable(over.name()));
    const QColor filled = commonColour(image, lowerPatch(view, HD));
    QVERIFY2(filled.blue() > filled.red() + 30, qPrintable(filled.name()));
    const QColor bare = commonColour(image, lowerPatch(view, RA));
    QVERIFY2(distance(bare, base) < 40, qPrintable(bare.name()));
}

void TestRecordSheetView::slotRowsFollowTheSlotCountAndItemsSpanTheirSlots()
{
    QTemporaryDir dir;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), overArmouredCentre())));
    RecordSheetView view(&doc);
    const SheetLayout& layout = view.layout();
    auto blockOf = [&layout](int location) -> const SheetSlotBlock* {
        for (const SheetSlotBlock& block : layout.slotBlocks) {
            if (block.location == location)
                return &block;
        }
        return nullptr;
    };
    QCOMPARE(layout.slotBlocks.size(), std::size_t(kLocationCount));

    // Slot counts 6, 12, 13 (shown up to 12) and 0 (a row that says so).
    QCOMPARE(blockOf(HD)->rows.size(), std::size_t(6));
    QCOMPARE(blockOf(CT)->rows.size(), std::size_t(12));
    QCOMPARE(blockOf(RL)->rows.size(), std::size_t(12));
    QVERIFY(blockOf(LL)->noSlots);
    QCOMPARE(blockOf(LL)->rows.size(), std::size_t(1));

    // The AC20 over three slots is one item; two tons of its ammunition and two heat sinks
    // are a slot each; empty slots show "-".
    const std::vector<SheetSlotRow>& rows = blockOf(RT)->rows;
    const std::vector<int> spans = {3, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const QStringList texts = {"AC20 #1",   "AC20 #1",   "AC20 #1", "AC20 Ammo", "AC20 Ammo", "-",
                               "Heat Sink", "Heat Sink", "-",       "-",         "-",         "-"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].span, spans[i]);
        QCOMPARE(rows[i].text, texts[int(i)]);
        QCOMPARE(rows[i].empty, texts[int(i)] == QStringLiteral("-"));
    }
    // A row under the one above it.
    QCOMPARE(rows[1].rect.top(), rows[0].rect.bottom());

    // Three columns as in the diagram: the mech's left side on the left, its right on the right.
    for (int left : {LA, LT, LL}) {
        QVERIFY(blockOf(left)->title.right() < blockOf(CT)->title.left());
        QCOMPARE(blockOf(left)->title.left(), blockOf(LA)->title.left());
    }
    for (int right : {RA, RT, RL}) {
        QVERIFY(blockOf(right)->title.left() > blockOf(CT)->title.right());
        QCOMPARE(blockOf(right)->title.left(), blockOf(RA)->title.left());
    }
    QCOMPARE(blockOf(HD)->title.left(), blockOf(CT)->title.left());

    // Armour over its maximum breaks a rule: its note is marked as such, not as a caution.
    const auto over = std::find_if(layout.notes.begin(), layout.notes.end(), [](const SheetNoteLine& note) {
        return note.text.contains(QStringLiteral("is over its maximum"));
    });
    QVERIFY(over != layout.notes.end());
    QVERIFY(over->severity == NoteSeverity::BreaksRule);
}

void TestRecordSheetView::everyBoxAndSlotIsTheCoresModel_data()
{
    QTest::addColumn<QString>("file");
    for (const char* name : {"atl1.mek", "tbr1.mek", "jen1.mek"})
        QTest::newRow(name) << kSamples + QLatin1Char('/') + QLatin1String(name);
}

// The pane draws what the core says: each box's lines, the boxes where the core's grid puts
// them, and every run of slots in its block.
void TestRecordSheetView::everyBoxAndSlotIsTheCoresModel()
{
    QFETCH(QString, file);
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(file));
    RecordSheetView view(&doc);
    const RecordSheet& sheet = view.sheet();
    const SheetLayout& layout = view.layout();
    for (const DiagramCell& cell : kArmourDiagram.cells) {
        const SheetLocationFigures& figures = view.locationFigures(cell.location);
        const LocationBox box = locationBox(sheet, cell.location);
        for (std::size_t line = 0; line < box.lines.size(); ++line)
            QCOMPARE(figures.box[line], QString::fromStdString(box.lines[line]));
        // Boxes of one column share their left edge; of one row, their top; and the grid's
        // order holds on the screen.
        for (const DiagramCell& other : kArmourDiagram.cells) {
            const QRectF there = view.locationFigures(other.location).shape;
            if (other.column == cell.column)
                QCOMPARE(there.left(), figures.shape.left());
            if (other.row == cell.row)
                QCOMPARE(there.top(), figures.shape.top());
            if (other.column < cell.column)
                QVERIFY(there.right() < figures.shape.left());
        }
    }
    QCOMPARE(layout.slotBlocks.size(), std::size_t(kLocationCount));
    std::size_t block = 0;
    for (const SlotTableColumn& column : kSlotTable) {
        for (int i = 0; i < column.count; ++i, ++block) {
            const SheetSlotBlock& shown = layout.slotBlocks[block];
            QCOMPARE(shown.location, column.locations[std::size_t(i)]);
            const SheetLocation& location = sheet.locations[std::size_t(shown.location)];
            for (const SlotRun& run : location.runs) {
                const SheetSlotRow& row = shown.rows[std::size_t(run.first)];
                QCOMPARE(row.span, run.length);
                QCOMPARE(row.text, QString::fromStdString(run.name));
                QCOMPARE(row.unknown, run.kind == SlotRunKind::Unknown);
            }
        }
    }
}

void TestRecordSheetView::longNameKeepsChassisAndTonnageInTheHeading()
{
    QTemporaryDir dir;
    MekBuilder mek = overArmouredCentre();
    mek.variantName = std::string(50, 'W'); // the most the file holds
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), mek)));
    RecordSheetView view(&doc);
    const SheetLayout& layout = view.layout();
    QVERIFY2(layout.heading.endsWith(QStringLiteral(" \u2014 ATLAS, 100 tons")), qPrintable(layout.heading));
    QVERIFY(layout.heading.startsWith(QStringLiteral("WWW")));
    QVERIFY(QFontMetricsF(layout.headingFont, view.viewport()).horizontalAdvance(layout.heading)
            <= layout.headingRect.width());
    QVERIFY(layout.headingRect.right() <= layout.size.width());

    // A name that fits is whole.
    mek.variantName = "Heavy Chest";
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), mek)));
    view.refresh();
    QCOMPARE(view.layout().heading, QStringLiteral("Heavy Chest \u2014 ATLAS, 100 tons"));
}

void TestRecordSheetView::weightAtTheEndOf32BitsIsShownWhole()
{
    // 10 x 644248011 less the total of 2916.6 tons is 2^31 + 2^32 tenths: the unused weight
    // wraps to the most negative 32-bit figure.
    QTemporaryDir dir;
    MekBuilder mek;
    mek.tonnage = 644248011;
    mek.heatSinks = 10;
    mek.armor(MekBuilder::HD, 8, 0);
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), mek)));
    RecordSheetView view(&doc);
    QStringList weight;
    for (const SheetInfoSection& section : view.layout().infoSections)
        for (const SheetLine& line : section.lines)
            if (section.title == "Weight")
                weight << line.label + ": " + line.value;
    QCOMPARE(weight.mid(2, 2), (QStringList{"Total: 2916.6 t", "Over by: 214748364.8 t"}));
}

void TestRecordSheetView::emptyDocumentShowsNoSheet()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnNewDocument());
    RecordSheetView view(&doc);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!view.hasSheet());
    QCOMPARE(view.locationAt(QPoint(50, 100)), -1);
    const QImage image = view.viewport()->grab().toImage();
    const QColor base = view.palette().color(QPalette::Base);
    QCOMPARE(QColor(commonColour(image, image.rect())), base);
    QCOMPARE(QColor(image.pixel(150, 150)), base);
}

void TestRecordSheetView::dropOnTheReportOrTheSheetRepaintsTheSheet()
{
    QTemporaryDir dir;
    const QString damaged = [&] {
        MekBuilder mek;
        mek.weaponCountOverride = 40;
        return writeMek(dir, QStringLiteral("atl8.mek"), mek);
    }();
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    VW_MechView report(&doc);
    RecordSheetView sheet(&doc);
    QObject::connect(&sheet, &RecordSheetView::filesDropped, &report, &VW_MechView::OnDropFiles);
    sheet.resize(sheet.sizeHint().width(), 600);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QCOMPARE(sheet.sheet().tonnage, 100);
    const QImage atlas = sheet.viewport()->grab().toImage();

    QVERIFY(dropFiles(report.viewport(), {kSamples + "/cmd1.mek"}));
    QCOMPARE(sheet.sheet().tonnage, 25);
    QCOMPARE(sheet.locationFigures(CT).structure, QStringLiteral("8"));
    const QImage commando = sheet.viewport()->grab().toImage();
    QVERIFY(commando != atlas);

    // A file that fails changes nothing; one dropped on the sheet goes where the report's go.
    QVERIFY(dropFiles(sheet.viewport(), {damaged}));
    QCOMPARE(messages.texts(),
             QStringList{"Unable to open " + damaged + ": its weapon list claims 40 entries, at most 32"});
    QCOMPARE(sheet.sheet().tonnage, 25);
    QCOMPARE(sheet.viewport()->grab().toImage(), commando);
    QVERIFY(dropFiles(sheet.viewport(), {kSamples + "/atl1.mek"}));
    QCOMPARE(sheet.sheet().tonnage, 100);
    QCOMPARE(sheet.viewport()->grab().toImage(), atlas);
}

void TestRecordSheetView::samePageOnA600DpiDevice()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    const RecordSheet sheet = buildRecordSheet(*doc.m_pVariant);
    // The size is set in points, so it grows with the device's resolution. A size in pixels would
    // give the same page on both devices and the ratio below would not hold.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9);

    // One pixel is enough, because the image is used only for its resolution. 96 dpi is 96 /
    // 0.0254 = 3779.5, rounded to 3780 dots per metre, and 600 dpi is 23622.
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));
    QImage printer(1, 1, QImage::Format_RGB32);
    printer.setDotsPerMeterX(qRound(600 / 0.0254));
    printer.setDotsPerMeterY(qRound(600 / 0.0254));
    const QSize small = recordSheetSize(sheet, font, &screen);
    const QSize large = recordSheetSize(sheet, font, &printer);
    // The same page, measured in the device's pixels: 6.25 times as many, give or take the
    // rounding of glyph sizes.
    QVERIFY2(std::abs(large.width() / double(small.width()) - 6.25) < 0.4, qPrintable(QString::number(large.width())));
    QVERIFY2(std::abs(large.height() / double(small.height()) - 6.25) < 0.4,
             qPrintable(QString::number(large.height())));

    // Painted there, the sheet covers its area and nothing outside it.
    QImage page(large + QSize(40, 40), QImage::Format_RGB32);
    // A new QImage does not take over the printer's resolution. Without these two lines the font
    // would be sized for another resolution than the one `large` was measured at.
    page.setDotsPerMeterX(printer.dotsPerMeterX());
    page.setDotsPerMeterY(printer.dotsPerMeterY());
    page.fill(Qt::green);
    QPainter painter(&page);
    // Fixed white and black keep the checks below independent of the platform's palette.
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    paintRecordSheet(painter, QRect(QPoint(20, 20), large), sheet, font, paper);
    painter.end();
    // The sheet starts at 20, 20, so the first point lies in the margin, the second 10 pixels
    // beyond the far corner and the third 5 pixels inside the sheet.
    QCOMPARE(QColor(page.pixel(10, 10)), QColor(Qt::green));
    QCOMPARE(QColor(page.pixel(large.width() + 30, large.height() + 30)), QColor(Qt::green));
    QCOMPARE(QColor(page.pixel(25, 25)), QColor(Qt::white));
    // The last note's line reaches the lower part of the page.
    const QImage lowest = page.copy(20, 20 + large.height() * 9 / 10, large.width(), large.height() / 10);
    QVERIFY(commonColour(lowest, lowest.rect()) == QColor(Qt::white).rgb());
    bool ink = false;
    // Every second pixel in each direction is enough, since a 9 point font is 75 pixels high at
    // 600 dpi. The search stops at the first dark pixel.
    for (int y = 0; y < lowest.height() && !ink; y += 2) {
        for (int x = 0; x < lowest.width() && !ink; x += 2)
            ink = qGray(lowest.pixel(x, y)) < 100;
    }
    QVERIFY(ink);
}

TALLY_GUI_TEST_MAIN(TestRecordSheetView)
#include "RecordSheetViewTest.moc"
