// How well every surface reads in the Light and Dark themes: each pair of colours a surface
// paints one on the other, by the accessibility rules' contrast formula (text 4.5:1, marks
// 3:1), and then the pixels of a report and a record sheet painted in the dark theme.
#include "GuiTestSupport.h"

#include "GuiTestMain.h"

#include "DO_MechDoc.h"
#include "RecordSheetView.h"
#include "ReportText.h"
#include "Theme.h"
#include "VW_MechView.h"
#include "VariantMarks.h"

#include <QHash>
#include <QImage>
#include <QTest>

namespace {

const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// What a surface paints on what: a colour of SurfaceColours or of the palette.
using Pick = QColor (*)(const SurfaceColours&, const QPalette&);

// One row of the table below. The colours are functions, not values, so one row serves both
// themes: each run hands them the palette of its theme and the colours derived from it. `least` is
// the lowest ratio that passes.
struct Pairing {
    const char* what;
    Pick foreground;
    Pick background;
    double least;
};

// These three wrap a member, a role or a function name in a lambda. It must stay without captures,
// or it would no longer convert to the plain function pointer that Pick is.
#define SURFACE(member) [](const SurfaceColours& c, const QPalette&) { return c.member; }
#define PALETTE(role) [](const SurfaceColours&, const QPalette& p) { return p.color(QPalette::role); }
#define MARKS(function) [](const SurfaceColours&, const QPalette& p) { return VariantMarks::function(p); }

// A new colour pair on a surface needs a row here to be tested. `what` is all that tells a failing
// row from the others in the message, so it should be distinct.
const Pairing kPairings[] = {
    // Text on its ground.
    {"report: its lines", SURFACE(ink), SURFACE(paper), kTextContrast},
    {"sheet: heading, figures, notes", SURFACE(ink), SURFACE(paper), kTextContrast},
    {"sheet: a slot on a striped row", SURFACE(ink), SURFACE(stripe), kTextContrast},
    {"sheet: a slot block's title", SURFACE(ink), SURFACE(band), kTextContrast},
    {"sheet: an item over several slots", SURFACE(ink), SURFACE(spanFill), kTextContrast},
    {"sheet: a box's figures on its armour", SURFACE(ink), SURFACE(armour), kTextContrast},
    {"sheet: a box over its maximum", SURFACE(ink), SURFACE(warnFill), kTextContrast},
    {"sheet: labels, legend, slot numbers", SURFACE(dim), SURFACE(paper), kTextContrast},
    {"sheet: a slot number on a striped row", SURFACE(dim), SURFACE(stripe), kTextContrast},
    {"sheet: a block's location id", SURFACE(dim), SURFACE(band), kTextContrast},
    {"sheet: a fact over its limit", SURFACE(warnInk), SURFACE(paper), kTextContrast},
    {"sheet: an unknown code on a striped row", SURFACE(warnInk), SURFACE(stripe), kTextContrast},
    {"sheet: the maximum of a box over it", SURFACE(warnInk), SURFACE(warnFill), kTextContrast},
    {"notes: the ! of a broken rule", SURFACE(breaksGlyph), SURFACE(warnEdge), kTextContrast},
    {"notes: the ! of a caution", SURFACE(cautionGlyph), SURFACE(caution), kTextContrast},
    {"notes: the ! of a damaged file", SURFACE(damagedGlyph), SURFACE(damaged), kTextContrast},
    {"compare: a differing figure", SURFACE(compareInk), SURFACE(compareMark), kTextContrast},
    {"tree: the ! of a variant's mark", SURFACE(treeMarkGlyph), SURFACE(treeMark), kTextContrast},
    {"table: a marked cell's figure", MARKS(warningInk), MARKS(warningGround), kTextContrast},
    {"table: a criteria line that cannot be read", PALETTE(Text), MARKS(errorGround), kTextContrast},
    {"widgets: text", PALETTE(Text), PALETTE(Base), kTextContrast},
    {"widgets: every other row", PALETTE(Text), PALETTE(AlternateBase), kTextContrast},
    {"widgets: window text", PALETTE(WindowText), PALETTE(Window), kTextContrast},
    {"widgets: buttons", PALETTE(ButtonText), PALETTE(Button), kTextContrast},
    {"widgets: a selection", PALETTE(HighlightedText), PALETTE(Highlight), kTextContrast},
    {"widgets: tooltips", PALETTE(ToolTipText), PALETTE(ToolTipBase), kTextContrast},
    {"widgets: a filter line's hint", PALETTE(PlaceholderText), PALETTE(Base), kTextContrast},
    {"widgets: links", PALETTE(Link), PALETTE(Base), kTextContrast},
    {"main window: the empty area's hint", PALETTE(WindowText), PALETTE(Dark), kTextContrast},
    // Marks against what lies round them.
    {"report: the caret's frame", SURFACE(focus), SURFACE(paper), kMarkContrast},
    {"sheet: the focused location's frame", SURFACE(focus), SURFACE(paper), kMarkContrast},
    {"sheet: shapes' and blocks' frames", SURFACE(frame), SURFACE(paper), kMarkContrast},
    {"sheet: the frame of a box over its maximum", SURFACE(warnEdge), SURFACE(paper), kMarkContrast},
    {"sheet: the armour's level on the fill", SURFACE(armourEdge), SURFACE(armour), kMarkContrast},
    {"sheet: the armour's level above the fill", SURFACE(armourEdge), SURFACE(stripe), kMarkContrast},
    {"sheet: an item's box over its slots", SURFACE(spanEdge), SURFACE(paper), kMarkContrast},
    {"sheet: an item's box on a striped row", SURFACE(spanEdge), SURFACE(stripe), kMarkContrast},
    {"notes: a broken rule's disc", SURFACE(warnEdge), SURFACE(paper), kMarkContrast},
    {"notes: a caution's triangle", SURFACE(caution), SURFACE(paper), kMarkContrast},
    {"notes: a damaged file's square", SURFACE(damaged), SURFACE(paper), kMarkContrast},
    {"notes: the no-notes disc", SURFACE(good), SURFACE(paper), kMarkContrast},
    {"notes: the tick on it", SURFACE(goodGlyph), SURFACE(good), kMarkContrast},
    {"compare: a differing figure's ground", SURFACE(compareMark), SURFACE(paper), kMarkContrast},
    {"tree: a variant's mark", SURFACE(treeMark), SURFACE(paper), kMarkContrast},
    {"table: a marked cell among the others", MARKS(warningGround), PALETTE(Base), kMarkContrast},
    {"tree and table: a variant's mark on a selected row", SURFACE(treeMarkEdge), PALETTE(Highlight), kMarkContrast},
};

#undef SURFACE
#undef PALETTE
#undef MARKS

double contrast(const QColor& a, const QColor& b) { return contrastRatio(rgbOf(a), rgbOf(b)); }

// The colour most pixels of `rect` have, and the one that stands out most from it: the
// ground of a patch of text, and its ink.
struct Measured {
    // The most frequent colour of the patch.
    QColor ground;
    QColor ink;
    // Starts below any real ratio, so even the ground against itself, 1:1, is taken. A patch with
    // no text thus ends with its ink equal to its ground and fails the text limit instead of
    // passing unnoticed; an empty rectangle keeps 0 and fails too.
    double ratio = 0;
};

// Works in two passes, since the ink can only be judged once the ground is settled. The rectangle
// must lie within the image: pixels outside it have no defined value.
Measured measure(const QImage& image, const QRect& rect)
{
    // Counts pixels by colour. Alpha is forced to opaque so that the same colour is not split into
    // several entries. QRect's bottom and right are inside the rectangle, hence <= in both loops.
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    }
    Measured measured;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            measured.ground = QColor(it.key());
        }
    }
    // Smoothed letter edges are blends of ink and ground and stand out less than the full stroke,
    // so the highest ratio finds the ink itself. One pixel is enough to win, so a frame or a
    // neighbour's colour inside the patch would be taken for ink; callers inset their rectangles
    // for that reason.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(QColor(it.key()), measured.ground);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.ink = QColor(it.key());
        }
    }
    return measured;
}

// The ratio is rounded to two places for the message only: 4.496 fails a limit of 4.5 and still
// reads 4.50:1.
QString describe(const char* what, const Measured& m)
{
    return QStringLiteral("%1: %2 on %3, %4:1")
        .arg(QLatin1String(what), m.ink.name(), m.ground.name())
        .arg(m.ratio, 0, 'f', 2);
}

// 100 tons: the centre torso's armour over its 62, the head's at its 9, a code no item has.
MekBuilder overArmouredCentre()
{
    MekBuilder mek;
    mek.tonnage = 100;
    mek.walkMP = 3;
    // The centre torso passes its maximum only by the sum of both figures: 60 + 10 = 70 over 62.
    // The end of the painted test relies on this and on the head being exactly full.
    mek.armor(MekBuilder::HD, 9, 0).armor(MekBuilder::CT, 60, 10).armor(MekBuilder::LT, 10, 0);
    // 4801 is also the one weapon below, and 10000 + 4800 gives the 14800 listed as ammunition, so
    // those slots and the lists agree.
    mek.slots(MekBuilder::RT, {4801, 4801, 4801, 10000 + 4800, -5, 0, 8001, 8001});
    mek.weapons = {4801};
    mek.ammo = {14800};
    mek.variantName = "Heavy Chest";
    return mek;
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and data row, also when a check has ended it
    // early, so the dark theme does not leak into the next one.
    void cleanup() { Theme::apply(ThemeChoice::System); }

    void everyPairingReadsInBothThemes_data();
    void everyPairingReadsInBothThemes();
    void paintedReportAndSheetReadInTheDarkTheme();
};

void TestContrast::everyPairingReadsInBothThemes_data()
{
    // The theme travels as an int, which needs no metatype registration, and is cast back when
    // fetched. The column's name must match the variable in QFETCH.
    QTest::addColumn<int>("theme");
    QTest::newRow("Light") << int(ThemeChoice::Light);
    QTest::newRow("Dark") << int(ThemeChoice::Dark);
}

void TestContrast::everyPairingReadsInBothThemes()
{
    QFETCH(int, theme);
    // The palette is asked for without applying the theme, so this test paints nothing and leaves
    // the application as it was.
    const QPalette palette = Theme::palette(ThemeChoice(theme));
    const SurfaceColours colours = surfaceColours(palette);
    QStringList failing;
    for (const Pairing& pairing : kPairings) {
        const QColor foreground = pairing.foreground(colours, palette);
        const QColor background = pairing.background(colours, palette);
        const double ratio = contrast(foreground, background);
        // A ratio exactly at the limit passes. Failures are collected, so one run names every bad
        // pair of the theme.
        if (ratio < pairing.least)
            failing << QStringLiteral("%1: %2 on %3, %4:1 (needs %5:1)")
                           .arg(QLatin1String(pairing.what), foreground.name(), background.name())
                           .arg(ratio, 0, 'f', 2)
                           .arg(pairing.least);
    }
    QVERIFY2(failing.isEmpty(), qPrintable(failing.join(QLatin1Char('\n'))));
}

void TestContrast::paintedReportAndSheetReadInTheDarkTheme()
{
    // Applied before the views exist, and before the application's palette is read for the
    // expected colours, so both come from the same theme.
    Theme::apply(ThemeChoice::Dark);
    const SurfaceColours colours = surfaceColours(QApplication::palette());
    QTemporaryDir dir;
    // Declared before the two views that point to it, so it is destroyed after them.
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl9.mek"), overArmouredCentre())));

    // The report: its lines on its paper.
    VW_MechView report(&doc);
    // Without focus there is no caret frame to be mistaken for the text's ink.
    report.setFocusPolicy(Qt::NoFocus);
    report.resize(520, 400);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    const QImage lines = report.viewport()->grab().toImage();
    const Measured text = measure(lines, lines.rect());
    // Over the whole viewport the paper must outnumber every other colour; this also shows that
    // the dark paper was really painted.
    QCOMPARE(text.ground, colours.paper);
    QVERIFY2(text.ratio >= kTextContrast, qPrintable(describe("report", text)));

    // The sheet, part by part: each patch of text against its own ground.
    RecordSheetView sheet(&doc);
    sheet.setFrameShape(QFrame::NoFrame);
    // Only what the viewport shows gets into the image, so the sheet is given its full hinted
    // width and a generous height for the patches measured below.
    sheet.resize(sheet.sizeHint().width(), 1400);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    const QImage image = sheet.viewport()->grab().toImage();
    const SheetLayout& layout = sheet.layout();
    // Maps a rectangle of the layout to viewport pixels and shrinks it on all four sides: 100 by
    // 20 with an inset of 4 becomes 92 by 12. The inset keeps borders out of the measurement.
    const auto onScreen = [&sheet](const QRectF& rect, qreal inset) {
        return QRect(sheet.sheetToViewport(rect.topLeft()), rect.size().toSize())
            .adjusted(inset, inset, -inset, -inset);
    };
    // The order matters: the heading comes first, then one patch per location by index, so
    // location n is patches[1 + n]. The last two checks depend on it; add further patches after
    // these.
    std::vector<std::pair<QString, QRect>> patches{{"heading", onScreen(layout.headingRect, 1)}};
    for (int location = 0; location < kLocationCount; ++location) {
        // The box's four lines, within its frame.
        const QRectF shape = layout.locations[std::size_t(location)].shape;
        // Two line heights either way from the middle: with the centre at 100 and lines of 12 the
        // strip runs from 76 to 124, and the inset of 4 leaves 80 to 120.
        const QRectF lines(shape.left(), shape.center().y() - 2 * layout.line, shape.width(), 4 * layout.line);
        patches.emplace_back(layout.locations[std::size_t(location)].id, onScreen(lines, 4));
    }
    for (const SheetSlotBlock& block : layout.slotBlocks) {
        patches.emplace_back(QStringLiteral("title of ") + layout.locations[std::size_t(block.location)].id,
                             onScreen(block.title, 2));
        for (std::size_t row = 0; row < block.rows.size(); ++row) {
            const SheetSlotRow& slot = block.rows[row];
            const QString where =
                QStringLiteral("%1 %2").arg(layout.locations[std::size_t(block.location)].id).arg(row + 1);
            // The number and the item's name are measured apart, as they may differ in ink and
            // ground; in one patch the stronger ink would hide a weak one.
            QRectF number = slot.rect;
            number.setWidth(layout.slotNumberWidth);
            patches.emplace_back(where + QStringLiteral(" number"), onScreen(number, 1));
            // Only a row with a positive span gets a name patch, which covers all the slots of the
            // item: rows 14 high and a span of 3 give 42. The wider inset keeps clear of the
            // item's box.
            if (slot.span > 0) {
                QRectF name = slot.rect.adjusted(layout.slotNumberWidth, 0, 0, 0);
                name.setHeight(slot.rect.height() * slot.span);
                patches.emplace_back(where + QStringLiteral(" ") + slot.text, onScreen(name, 3));
            }
        }
    }
    patches.emplace_back(QStringLiteral("weapons' headings"), onScreen(layout.weapons.headingRow, 1));
    for (const SheetTableLayout::Row& row : layout.weapons.rows)
        patches.emplace_back(QStringLiteral("weapon ") + row.cells.front(), onScreen(row.rect, 1));
    // The strip of 1.5 line heights at the left is cut off, so that what is drawn there is not
    // taken for the ink of the note's text.
    for (const SheetNoteLine& note : layout.notes)
        patches.emplace_back(QStringLiteral("note ") + note.text.left(20),
                             onScreen(note.rect.adjusted(layout.line * 1.5, 0, 0, 0), 0));
    patches.emplace_back(QStringLiteral("facts"), onScreen(layout.infoRect, 0));

    QStringList failing;
    // Each patch is compared with the ground found in its own pixels, not with an expected colour,
    // so a text painted on the wrong fill still has to be readable there.
    for (const auto& [what, rect] : patches) {
        const Measured measured = measure(image, rect);
        if (measured.ratio < kTextContrast)
            failing << describe(qPrintable(what), measured);
    }
    QVERIFY2(failing.isEmpty(), qPrintable(failing.join(QLatin1Char('\n'))));
    // The over-maximum box is drawn on the warning's fill, the full one on the armour's.
    QCOMPARE(measure(image, patches[1 + CT].second).ground, colours.warnFill);
    // Being full is not being over: the head's 9 of 9 keeps the ordinary fill, while the centre
    // torso's 70 of 62 changes it.
    QCOMPARE(measure(image, patches[1 + HD].second).ground, colours.armour);
}

// The test class is declared in this source file, so the moc output included next has to come
// after it.
TALLY_GUI_TEST_MAIN(TestContrast)
#include "ContrastTest.moc"
