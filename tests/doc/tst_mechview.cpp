// The report view: its font, its scroll sizes, where the tab stops put the columns, and
// what a drop on it does.
#include "GuiTestSupport.h"

#include "DO_MechDoc.h"
#include "MechVariant.h"
#include "PainterSurface.h"
#include "RecordingSurface.h"
#include "VW_MechView.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Checks the report view against a document: the font it picks, the scroll ranges it derives from
// the number of lines drawn, the columns where tabs land, and what a drop does to the document.
// The line count is tied to painting, so tests that read it or the scroll sizes after opening a
// file first show or grab the view. As a cross-check the report is also drawn into a
// RecordingSurface, whose recorded lines are counted separately. MessageRecorder collects the
// messages a drop gives, so they can be compared as text.
const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// A variant of no tonnage with weapons draws nine lines of chassis and structure, a line for
// each kind of weapon, the total, the excess weight and the unused slots.
MekBuilder variantOfLines(int lines)
{
    // For 20 lines the loop adds 8 weapons, and 9 + 8 + 3 = 20. The ids differ (3500, 3600 up to
    // 4200) because weapons of one kind would share a line. `lines` should be above 12, as the
    // loop adds no weapon otherwise.
    MekBuilder mek;
    mek.variantName = "Twenty";
    for (int i = 0; i < lines - 12; ++i)
        mek.weapons.push_back(3500 + 100 * i);
    return mek;
}

int linesDrawnBy(DO_MechDoc& doc)
{
    // Draws the whole report without a widget and counts what was recorded, so the result does not
    // rely on the view's own figures.
    RecordingSurface surface;
    doc.DrawReport(surface);
    return static_cast<int>(surface.lines.size());
}

// The leftmost column with a dark pixel, or -1.
int firstInkColumn(const QImage& image)
{
    // Columns are the outer loop, so the first hit is the leftmost one whatever row it is in.
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128)
                return x;
        }
    }
    return -1;
}

} // namespace

class TestMechView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void fontFitsTheLinePitch();
    void scrollSizes_data();
    void scrollSizes();
    void freshReportScrollsWithoutAResize();
    void tabsPutColumnsAtTheStops_data();
    void tabsPutColumnsAtTheStops();
    void droppedFileReplacesTheVariant();
    void droppedFileThatCannotBeOpened();
    void severalFilesDroppedOpenNothing();
};

void TestMechView::fontFitsTheLinePitch()
{
    DO_MechDoc doc;
    VW_MechView view(&doc);
    // reportFont() gives a pointer, so it is checked before the lines below dereference it.
    QVERIFY(view.reportFont());
    const QFontMetrics metrics(*view.reportFont());
    // QFontInfo describes the font that was actually matched, which can differ from the one
    // requested when a family is not installed.
    QVERIFY2(QFontInfo(*view.reportFont()).fixedPitch(), qPrintable(QFontInfo(*view.reportFont()).family()));
    // A wide and a narrow letter must both advance 8 pixels; the expected tab columns further down
    // are worked out from that cell width.
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('M')), 8);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), 8);
    QCOMPARE(metrics.averageCharWidth(), 8);
    // A font taller than the pitch would make neighbouring lines of the report overlap.
    QVERIFY(metrics.lineSpacing() <= MechVariant::kLinePitch);
}

void TestMechView::scrollSizes_data()
{
    QTest::addColumn<int>("lines"); // 0: a new document with no variant
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("line");
    // The total is one line more than is drawn, (20 + 1) x 16 = 336, and a page is one line less
    // than the window, 300 - 16 = 284. At height 0 the page stops at 0 instead of going to -16.
    // Without a variant the line height is 0 too, so the page is the full 300.
    QTest::newRow("20 lines, 300 high") << 20 << 300 << 336 << 284 << 16;
    QTest::newRow("20 lines, 0 high") << 20 << 0 << 336 << 0 << 16;
    QTest::newRow("no variant") << 0 << 300 << 0 << 300 << 0;
}

void TestMechView::scrollSizes()
{
    QFETCH(int, lines);
    QFETCH(int, clientHeight);
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(int, line);
    QTemporaryDir dir;
    DO_MechDoc doc;
    if (lines > 0) {
        QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("twe1.mek"), variantOfLines(lines))));
        QCOMPARE(linesDrawnBy(doc), lines);
    }
    VW_MechView view(&doc);
    // Without a frame the viewport is as high as the view, so clientHeight can be set exactly.
    view.setFrameShape(QFrame::NoFrame);
    view.resize(400, clientHeight);
    view.show();
    // A window of height 0 may not be exposed at all, so the wait is skipped for it.
    QVERIFY(clientHeight == 0 || QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.viewport()->height(), clientHeight);

    const VW_MechView::ScrollSizes sizes = view.scrollSizes();
    QCOMPARE(sizes.total, QSize(0, total));
    QCOMPARE(sizes.page, QSize(view.viewport()->width(), page));
    QCOMPARE(sizes.line, QSize(0, line));
    // The range is what does not fit: 336 - 300 = 36, or all 336 at height 0. With no variant the
    // difference is negative and the maximum is 0.
    QCOMPARE(view.verticalScrollBar()->maximum(), qMax(0, total - clientHeight));
    QCOMPARE(view.verticalScrollBar()->singleStep(), line);
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
}

void TestMechView::freshReportScrollsWithoutAResize()
{
    DO_MechDoc doc;
    VW_MechView view(&doc);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Opened into a view that was sized while it had nothing to show.
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    // Opening the file does not change the range yet. The grab below forces a paint, and the range
    // has to follow from that alone, with no resize event to help.
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);

    view.grab();

    const int lines = doc.m_pVariant->m_nLineCount;
    QCOMPARE(lines, linesDrawnBy(doc));
    QCOMPARE(view.scrollSizes().total.height(), (lines + 1) * 16);
    QCOMPARE(view.verticalScrollBar()->maximum(), (lines + 1) * 16 - view.viewport()->height());
}

void TestMechView::tabsPutColumnsAtTheStops_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("column");
    // With 8-pixel cells, three spaces move the pen from 10 to 34, past the stop at 30, so the tab
    // goes to 200. In the fifth row 8 + 24 x 8 = 200 is exactly a stop, and a tab must always
    // advance, so it lands on 295. After the last stop tabs go to multiples of eight characters,
    // 64 pixels, counted from 0: the next one after 350 is 384.
    QTest::newRow("first stop") << 10 << QByteArray("\tX") << 30;
    QTest::newRow("past the first stop") << 10 << QByteArray("   \tX") << 200;
    QTest::newRow("third stop") << 10 << QByteArray("\t\t\tX") << 295;
    QTest::newRow("last stop") << 10 << QByteArray("\t\t\t\tX") << 350;
    QTest::newRow("a pen on a stop moves on") << 8 << (QByteArray(24, ' ') + "\tX") << 295;
    QTest::newRow("past the last stop: eight characters") << 10 << QByteArray("\t\t\t\t\tX") << 384;
}

void TestMechView::tabsPutColumnsAtTheStops()
{
    QFETCH(int, x);
    QFETCH(QByteArray, text);
    QFETCH(int, column);
    DO_MechDoc doc;
    VW_MechView view(&doc);
    QImage image(500, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(*view.reportFont());
    painter.setPen(Qt::black);
    PainterSurface surface(painter, QRect(), MechVariant::kLinePitch);

    surface.tabbedTextOut(x, 0, std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                          MechVariant::kReportTabStops, 0);
    painter.end();

    // The glyph may stand a pixel or two inside its cell.
    const int ink = firstInkColumn(image);
    // An image without ink gives -1, which fails the lower bound.
    QVERIFY2(ink >= column && ink <= column + 2, qPrintable(QString::number(ink)));
}

void TestMechView::droppedFileReplacesTheVariant()
{
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    doc.SetPathName(kSamples + "/atl1.mek");
    VW_MechView view(&doc);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The paint brings the scroll sizes up to date, so the height saved next is the one of the
    // first report.
    view.grab();
    const int atlasHeight = view.scrollSizes().total.height();

    QVERIFY(dropFiles(view.viewport(), {kSamples + "/awe1.mek"}));

    QVERIFY(messages.messages.isEmpty());
    QVERIFY2(doc.title().endsWith(QStringLiteral(" - awe1.mek")), qPrintable(doc.title()));
    // The title is a name, " - " and the file name. A title that began with the separator would
    // mean that the name was empty.
    QVERIFY(!doc.title().startsWith(QStringLiteral(" - ")));
    QCOMPARE(QFileInfo(doc.pathName()).fileName(), QStringLiteral("awe1.mek"));
    view.grab();
    const int lines = doc.m_pVariant->m_nLineCount;
    QCOMPARE(lines, linesDrawnBy(doc));
    QCOMPARE(view.scrollSizes().total.height(), (lines + 1) * 16);
    // This shows a change only because the two samples draw different numbers of lines; replacing
    // a sample must keep that so.
    QVERIFY(view.scrollSizes().total.height() != atlasHeight);
}

void TestMechView::droppedFileThatCannotBeOpened()
{
    QTemporaryDir dir;
    // The content comes from an untouched MekBuilder; what sets this file apart is its name.
    const QString notes = writeMek(dir, QStringLiteral("notes.txt"), MekBuilder());
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    VW_MechView view(&doc);

    QVERIFY(dropFiles(view.viewport(), {notes}));

    QCOMPARE(messages.texts(), QStringList{"Unable to open " + notes});
    // The title takes the rejected file's name with nothing before the separator, so the variant
    // that was open is not kept.
    QCOMPARE(doc.title(), QStringLiteral(" - notes.txt"));
    // Painting first makes the count below the one of the current, empty report.
    view.grab();
    QCOMPARE(doc.m_pVariant->m_nLineCount, 0);
}

void TestMechView::severalFilesDroppedOpenNothing()
{
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    const QString title = doc.title();
    // Kept as a bare address, only to compare it after the drop and see that the document still
    // holds the same object.
    const MechVariant* variant = doc.m_pVariant.get();
    VW_MechView view(&doc);

    QVERIFY(dropFiles(view.viewport(), {kSamples + "/atl2.mek", kSamples + "/awe1.mek"}));

    QCOMPARE(messages.texts(), QStringList{"Please drop multiple files on the application's title bar."});
    // The comparison above ends the test on a mismatch, so constFirst() is not reached with an
    // empty list.
    QCOMPARE(messages.messages.constFirst().caption, QStringLiteral("Tallyscope error"));
    QCOMPARE(messages.messages.constFirst().owner.data(), &view);
    QCOMPARE(doc.title(), title);
    QCOMPARE(doc.m_pVariant.get(), variant);
}

QTEST_MAIN(TestMechView)
#include "tst_mechview.moc"
