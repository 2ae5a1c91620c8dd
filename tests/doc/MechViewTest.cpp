// The report view: its font, its scroll sizes both ways, its keys, what a partial repaint
// draws, where the tab stops put the columns, and what a drop on it does.
#include "GuiTestSupport.h"

#include "GuiTestMain.h"

#include "CodePageVariant.h"
#include "DO_MechDoc.h"
#include "MechVariant.h"
#include "PainterSurface.h"
#include "RecordSheetView.h"
#include "RecordingSurface.h"
#include "ReportGeometry.h"
#include "ReportText.h"
#include "Theme.h"
#include "VW_MechView.h"

#include <QAccessible>
#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <cmath>

namespace {

// Shows reports in real view widgets and checks them by scroll bar values and by the pixels they
// paint. Documents are filled from the sample folder or from built files of a chosen length, then
// given to a view. The view brings its scroll range up to date when it paints, not when the
// document opens a file, so tests grab the view before they read ranges that depend on a new
// report. Heights follow one rule throughout: the number of lines plus one, times the line pitch.
const QString kSamples = QStringLiteral(TALLY_SAMPLES_DIR);

// A variant of no tonnage with weapons draws nine lines of chassis and structure, a line for
// each kind of weapon, the total, the excess weight and the unused slots.
MekBuilder variantOfLines(int lines)
{
    MekBuilder mek;
    mek.variantName = "Twenty";
    // Nine lines plus the three closing ones make the 12. For 20 lines this adds 8 weapons, 3500
    // to 4200, all different so that each gets a line of its own. 45 lines would need 33 weapons,
    // a count the document refuses.
    for (int i = 0; i < lines - 12; ++i)
        mek.weapons.push_back(3500 + 100 * i);
    return mek;
}

int linesDrawnBy(DO_MechDoc& doc)
{
    // Counts what is really drawn, which gives the tests a figure to hold against the variant's
    // own m_nLineCount.
    RecordingSurface surface;
    doc.DrawReport(surface);
    return static_cast<int>(surface.lines.size());
}

bool inkIn(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y) {
        // Pixels lighter than mid grey do not count, so the faint edge of a smoothed glyph is not
        // taken for ink.
        if (qGray(image.pixel(x, y)) < 128)
            return true;
    }
    return false;
}

// The leftmost column with a dark pixel, or -1.
int firstInkColumn(const QImage& image)
{
    for (int x = 0; x < image.width(); ++x) {
        if (inkIn(image, x))
            return x;
    }
    return -1;
}

// The rightmost column with a dark pixel, or -1.
int lastInkColumn(const QImage& image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        if (inkIn(image, x))
            return x;
    }
    return -1;
}

// A paint device that keeps each text drawn on it, in order, with where it starts, measured
// as a QImage measures (the painter surface is run on it as on a screen), and draws nothing else.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        qreal x;
        QString text;
    };

    QPaintEngine* paintEngine() const override { return &m_engine; }
    QString text() const
    {
        QString all;
        for (const Drawn& item : drawn)
            all += item.text;
        return all;
    }
    std::vector<Drawn> drawn;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000; // room for a whole record sheet
        case PdmWidthMM:
        case PdmHeightMM:
            return 2000 * 254 / (10 * m_like.logicalDpiX());
        case PdmNumColors:
            return m_like.colorCount();
        case PdmDepth:
            return m_like.depth();
        case PdmDpiX:
            return m_like.logicalDpiX();
        case PdmDpiY:
            return m_like.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder& recorder) : QPaintEngine(AllFeatures), m_recorder(recorder) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            m_recorder.drawn.push_back({at.x(), item.text()});
        }
        Type type() const override { return User; }

    private:
        TextRecorder& m_recorder;
    };

    QImage m_like{1, 1, QImage::Format_RGB32};
    mutable Engine m_engine{const_cast<TextRecorder&>(*this)};
};

// A shown view of `doc` whose viewport is exactly `size`, and that takes no focus: the caret's
// frame is no ink of the report's.
void showView(VW_MechView& view, QSize size)
{
    view.setFocusPolicy(Qt::NoFocus);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.show();
}

} // namespace

class TestMechView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fontFitsTheLinePitch();
    void scrollSizes_data();
    void scrollSizes();
    void freshReportScrollsWithoutAResize();
    void sidewaysRangeReachesTheWidestLine();
    void caretMovesByLinesAndTheViewFollows();
    void screenReaderCharactersStandWhereTheyAreDrawn();
    void exposedStripDrawsTheLinesItCuts();
    void tabsPutColumnsAtTheStops_data();
    void tabsPutColumnsAtTheStops();
    void headingsLeaveASpaceBeforeEachColumnTitle_data();
    void headingsLeaveASpaceBeforeEachColumnTitle();
    void droppedFileReplacesTheVariant();
    void droppedFileThatCannotBeOpened_data();
    void droppedFileThatCannotBeOpened();
    void severalFilesDroppedOpenNothing();
    void nameShowsInTheGamesCodePage();
};

void TestMechView::fontFitsTheLinePitch()
{
    DO_MechDoc doc;
    VW_MechView view(&doc);
    QVERIFY(view.reportFont());
    const QFontMetrics metrics(*view.reportFont());
    QVERIFY2(QFontInfo(*view.reportFont()).fixedPitch(), qPrintable(QFontInfo(*view.reportFont()).family()));
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('M')), 8);
    QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), 8);
    QCOMPARE(metrics.averageCharWidth(), 8);
    QVERIFY(metrics.lineSpacing() <= ReportGeometry::kLinePitch);
}

void TestMechView::scrollSizes_data()
{
    QTest::addColumn<int>("lines"); // 0: a new document with no variant
    QTest::addColumn<int>("clientHeight");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("lineWidth"); // a character of the report's font sideways
    // The total is (20 + 1) * 16 = 336, and a page is the height less one line, 300 - 16 = 284, so
    // paging keeps one line in sight.
    QTest::newRow("20 lines, 300 high") << 20 << 300 << 336 << 284 << 16 << 8;
    // Here 0 - 16 would be negative; the page stops at zero.
    QTest::newRow("20 lines, 0 high") << 20 << 0 << 336 << 0 << 16 << 8;
    // With a line height of zero, nothing is taken off the page, which stays at the full 300.
    QTest::newRow("no variant") << 0 << 300 << 0 << 300 << 0 << 0;
}

void TestMechView::scrollSizes()
{
    QFETCH(int, lines);
    QFETCH(int, clientHeight);
    QFETCH(int, total);
    QFETCH(int, page);
    QFETCH(int, line);
    QFETCH(int, lineWidth);
    QTemporaryDir dir;
    DO_MechDoc doc;
    if (lines > 0) {
        QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("twe1.mek"), variantOfLines(lines))));
        QCOMPARE(linesDrawnBy(doc), lines);
    }
    VW_MechView view(&doc);
    view.setFrameShape(QFrame::NoFrame);
    // Only the sideways bar is turned off, as it would reduce the height under test. The vertical
    // one may take some width, so the page width is compared with the viewport's actual width
    // further down.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(400, clientHeight);
    view.show();
    // A window of no height has nothing to expose, so that row does not wait.
    QVERIFY(clientHeight == 0 || QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.viewport()->height(), clientHeight);

    const VW_MechView::ScrollSizes sizes = view.scrollSizes();
    QCOMPARE(sizes.total.height(), total);
    QCOMPARE(sizes.total.width() > 0, lines > 0);
    QCOMPARE(sizes.page, QSize(view.viewport()->width(), page));
    QCOMPARE(sizes.line, QSize(lineWidth, line));
    // For 20 lines this is 336 - 300 = 36 at full height and 336 at height zero. Without a
    // variant, 0 - 300 is held at 0.
    QCOMPARE(view.verticalScrollBar()->maximum(), qMax(0, total - clientHeight));
    QCOMPARE(view.verticalScrollBar()->singleStep(), line);
    QCOMPARE(view.horizontalScrollBar()->singleStep(), lineWidth);
}

void TestMechView::sidewaysRangeReachesTheWidestLine()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    VW_MechView wide(&doc);
    showView(wide, QSize(800, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&wide));
    const int widest = lastInkColumn(wide.viewport()->grab().toImage());
    QVERIFY(widest > 300); // the TONS and CRITS columns
    QCOMPARE(wide.horizontalScrollBar()->maximum(), 0);

    VW_MechView narrow(&doc);
    showView(narrow, QSize(200, 600));
    QVERIFY(QTest::qWaitForWindowExposed(&narrow));
    // Past the widest ink by the report's margin and at most a glyph's side bearing.
    const int total = narrow.scrollSizes().total.width();
    QVERIFY2(total > widest && total <= widest + ReportGeometry::kLeft + 8, qPrintable(QString::number(total)));
    QCOMPARE(narrow.horizontalScrollBar()->maximum(), total - 200);

    // Scrolled to the right end, the narrow view shows the wide one's last column.
    narrow.horizontalScrollBar()->setValue(narrow.horizontalScrollBar()->maximum());
    QCOMPARE(lastInkColumn(narrow.viewport()->grab().toImage()) + narrow.horizontalScrollBar()->value(), widest);
    // The vertical range is the report's lines, as before.
    QCOMPARE(narrow.scrollSizes().total.height(), (doc.m_pVariant->m_nLineCount + 1) * ReportGeometry::kLinePitch);
}

void TestMechView::caretMovesByLinesAndTheViewFollows()
{
    QTemporaryDir dir;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("twe1.mek"), variantOfLines(40))));
    VW_MechView view(&doc);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
    QScrollBar* bar = view.verticalScrollBar();
    QVERIFY(bar->maximum() > 300);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    QVERIFY(text);
    const ReportText& lines = view.reportText();
    const auto caretShown = [&view] {
        // In view, and drawn as a frame of the focus colour along the caret's line.
        const QRect line = view.reportText().lineRect(view.caretLine()).translated(view.reportToViewport(QPoint()));
        if (!view.viewport()->rect().contains(line.topLeft()) || !view.viewport()->rect().contains(line.bottomLeft()))
            return false;
        const QImage image = view.viewport()->grab().toImage();
        const QColor focus = surfaceColours(view.palette()).focus;
        return QColor(image.pixel(view.viewport()->width() / 2, line.top() + 1)) == focus
               && QColor(image.pixel(view.viewport()->width() / 2, line.bottom() - 1)) == focus;
    };

    // Down and Up go a line at a time; the view moves only once the caret would leave it.
    QCOMPARE(view.caretLine(), 0);
    QVERIFY(caretShown());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.caretLine(), 3);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(text->cursorPosition(), lines.lineStart(3));
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.caretLine(), 23);
    QVERIFY(bar->value() > 0);
    QVERIFY(caretShown());
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.caretLine(), 22);

    // End and Home go to the ends, the caret with them; a page key moves it a page of lines.
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view.caretLine(), lines.lineCount() - 1);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(caretShown());
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(view.caretLine(), 0);
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.caretLine(), 0);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QCOMPARE(view.caretLine(), view.viewport()->height() / ReportGeometry::kLinePitch - 1);

    // A screen reader's caret is the view's, and a click puts it on the line under it.
    text->setCursorPosition(lines.lineStart(5) + 2);
    QCOMPARE(view.caretLine(), 5);
    const QRect clicked = lines.lineRect(2).translated(view.reportToViewport(QPoint()));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, clicked.center());
    QCOMPARE(view.caretLine(), 2);

    // Without the focus no caret is drawn.
    view.clearFocus();
    QTRY_VERIFY(!view.hasFocus());
    QVERIFY(!caretShown());
}

void TestMechView::screenReaderCharactersStandWhereTheyAreDrawn()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    VW_MechView view(&doc);
    showView(view, QSize(600, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    TextRecorder painted;
    view.viewport()->render(&painted);

    // Each run of text between tabs starts where the painter drew it, and its characters
    // follow one another.
    const ReportText& text = view.reportText();
    std::vector<TextRecorder::Drawn> runs;
    for (int line = 0; line < text.lineCount(); ++line) {
        int start = text.lineStart(line);
        const QString whole = text.text().mid(start, text.lineEnd(line) - start);
        for (const QString& run : whole.split(u'\t')) {
            if (!run.isEmpty()) {
                runs.push_back({qreal(text.characterRect(start).left()), run});
                const QRect last = text.characterRect(start + int(run.size()) - 1);
                QCOMPARE(last.left(), text.characterRect(start).left() + (run.size() - 1) * last.width());
            }
            start += int(run.size()) + 1;
        }
    }
    QCOMPARE(runs.size(), painted.drawn.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].text, painted.drawn[i].text);
        QCOMPARE(runs[i].x, std::round(painted.drawn[i].x));
    }
    // A point on a character finds it; a point in the margin finds none.
    const QRect engine = text.characterRect(text.text().indexOf(QStringLiteral("Engine")));
    QCOMPARE(text.offsetAt(engine.center()), text.text().indexOf(QStringLiteral("Engine")));
    QCOMPARE(text.offsetAt(QPoint(2, engine.center().y())), -1);
}

void TestMechView::exposedStripDrawsTheLinesItCuts()
{
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    VW_MechView view(&doc);
    showView(view, QSize(500, 400));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage whole = view.viewport()->grab().toImage();

    // Through the lower half of line 3 and the upper half of line 5.
    const int top = ReportGeometry::kTop + 3 * ReportGeometry::kLinePitch + 8;
    const QRect strip(0, top, 500, 2 * ReportGeometry::kLinePitch);
    // The strip alone is painted, to the top left corner of the image.
    QImage drawn(strip.size(), whole.format());
    drawn.fill(Qt::red);
    view.viewport()->render(&drawn, QPoint(), QRegion(strip));

    const QImage expected = whole.copy(strip);
    QVERIFY(firstInkColumn(expected.copy(0, 0, 500, 8)) >= 0); // ink in both cut lines
    QVERIFY(firstInkColumn(expected.copy(0, 24, 500, 8)) >= 0);
    QCOMPARE(drawn, expected);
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
    // Still zero right after the open: the new range arrives with the next paint, which the grab
    // below brings about.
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
    QTest::newRow("first stop") << 10 << QByteArray("\tX") << 30;
    QTest::newRow("past the first stop") << 10 << QByteArray("   \tX") << 200;
    QTest::newRow("third stop") << 10 << QByteArray("\t\t\tX") << 295;
    QTest::newRow("last stop") << 10 << QByteArray("\t\t\t\tX") << 350;
    QTest::newRow("a pen on a stop moves on") << 8 << (QByteArray(24, ' ') + "\tX") << 295;
    QTest::newRow("past the last stop: one space") << 10 << QByteArray("\t\t\t\t\tX") << 358;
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
    PainterSurface surface(painter, QRect());

    surface.tabbedTextOut(x, 0, std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                          ReportGeometry::kTabStops, 0);
    painter.end();

    // The glyph may stand a pixel or two inside its cell.
    const int ink = firstInkColumn(image);
    QVERIFY2(ink >= column && ink <= column + 2, qPrintable(QString::number(ink)));
}

void TestMechView::headingsLeaveASpaceBeforeEachColumnTitle_data()
{
    // The heading "NAME (100 TONS):" of this many characters, and where TONS and CRITS stand
    // in the report's 8-unit font: at a stop when one leaves a space, else a space on.
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("tons");
    QTest::addColumn<int>("crits");
    QTest::newRow("23: two tabs") << 23 << 295 << 350;
    QTest::newRow("24: one tab") << 24 << 295 << 350;
    QTest::newRow("34") << 34 << 295 << 350;
    QTest::newRow("35: ends 5 units before 295") << 35 << 350 << 390;
    QTest::newRow("36") << 36 << 350 << 390;
    QTest::newRow("42: ends 4 units before 350") << 42 << 354 << 394;
    QTest::newRow("43") << 43 << 362 << 402;
}

void TestMechView::headingsLeaveASpaceBeforeEachColumnTitle()
{
    QFETCH(int, length);
    QFETCH(int, tons);
    QFETCH(int, crits);
    QTemporaryDir dir;
    MekBuilder mek;
    mek.tonnage = 100;
    mek.variantName = std::string(static_cast<std::size_t>(length) - 12, 'N');
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(writeMek(dir, QStringLiteral("atl1.mek"), mek)));
    VW_MechView view(&doc);
    TextRecorder recorder;
    QPainter painter(&recorder);
    painter.setFont(*view.reportFont());
    PainterSurface surface(painter, QRect());
    doc.DrawReport(surface);
    painter.end();

    std::vector<TextRecorder::Drawn> heading;
    for (const TextRecorder::Drawn& drawn : recorder.drawn)
        if (drawn.text == "TONS" || drawn.text == "CRITS" || drawn.text.endsWith("TONS):"))
            heading.push_back(drawn);
    QCOMPARE(int(heading.size()), 3);
    QCOMPARE(heading[0].x, 10.0);
    QCOMPARE(heading[1].x, qreal(tons));
    QCOMPARE(heading[2].x, qreal(crits));
}

void TestMechView::droppedFileReplacesTheVariant()
{
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    // OnOpenDocument does not shorten the title itself, so the test makes the call the framework
    // would make after an open.
    doc.SetPathName(kSamples + "/atl1.mek");
    VW_MechView view(&doc);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.grab();
    const int atlasHeight = view.scrollSizes().total.height();

    QVERIFY(dropFiles(view.viewport(), {kSamples + "/awe1.mek"}));

    QVERIFY(messages.messages.isEmpty());
    // The short file name in the title shows that a drop also sets the path name, not just the
    // variant.
    QVERIFY2(doc.title().endsWith(QStringLiteral(" - awe1.mek")), qPrintable(doc.title()));
    // A title that began with the separator would mean the new variant came without a name.
    QVERIFY(!doc.title().startsWith(QStringLiteral(" - ")));
    QCOMPARE(QFileInfo(doc.pathName()).fileName(), QStringLiteral("awe1.mek"));
    view.grab();
    const int lines = doc.m_pVariant->m_nLineCount;
    QCOMPARE(lines, linesDrawnBy(doc));
    QCOMPARE(view.scrollSizes().total.height(), (lines + 1) * 16);
    // The two samples differ in length, so an unchanged height would mean the view still used the
    // old report's size.
    QVERIFY(view.scrollSizes().total.height() != atlasHeight);
}

void TestMechView::droppedFileThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("weaponCount");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a .mek name") << "notes.txt" << 0 << "not a .mek file";
    QTest::newRow("damaged: weapon count out of range")
        << "atl2.mek" << 40 << "its weapon list claims 40 entries, at most 32";
}

void TestMechView::droppedFileThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(int, weaponCount);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    MekBuilder damaged;
    damaged.weaponCountOverride = weaponCount;
    const QString refused = writeMek(dir, name, damaged);
    MessageRecorder messages;
    DO_MechDoc doc;
    const QString atlas = kSamples + "/atl1.mek";
    QVERIFY(doc.OnOpenDocument(atlas));
    doc.SetPathName(atlas);
    const QString title = doc.title();
    const MechVariant* variant = doc.m_pVariant.get();
    VW_MechView view(&doc);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage before = view.grab().toImage();

    QVERIFY(dropFiles(view.viewport(), {refused}));

    QCOMPARE(messages.texts(), QStringList{"Unable to open " + refused + ": " + reason});
    QCOMPARE(doc.m_pVariant.get(), variant);
    QCOMPARE(doc.title(), title);
    QCOMPARE(doc.pathName(), atlas);
    QCOMPARE(view.grab().toImage(), before);
}

void TestMechView::severalFilesDroppedOpenNothing()
{
    MessageRecorder messages;
    DO_MechDoc doc;
    QVERIFY(doc.OnOpenDocument(kSamples + "/atl1.mek"));
    const QString title = doc.title();
    const MechVariant* variant = doc.m_pVariant.get();
    VW_MechView view(&doc);

    // Both are readable samples, so their number is the only ground for turning the drop down. Not
    // even the first one is opened.
    QVERIFY(dropFiles(view.viewport(), {kSamples + "/atl2.mek", kSamples + "/awe1.mek"}));

    QCOMPARE(messages.texts(), QStringList{"Please drop multiple files on the application's title bar."});
    QCOMPARE(messages.messages.constFirst().caption, QStringLiteral("Tallyscope error"));
    // This message belongs to the view, while the document's own message about a refused file has
    // no owner.
    QCOMPARE(messages.messages.constFirst().owner.data(), &view);
    QCOMPARE(doc.title(), title);
    QCOMPARE(doc.m_pVariant.get(), variant);
}

// The title, the report and the record sheet show the name's bytes by the game's code page.
void TestMechView::nameShowsInTheGamesCodePage()
{
    QTemporaryDir dir;
    DO_MechDoc doc;
    const QString path = writeMek(dir, QStringLiteral("atl9.mek"), codepage::variant());
    QVERIFY(doc.OnOpenDocument(path));
    doc.SetPathName(path);
    const QString name = QString::fromStdString(codepage::kName);
    QCOMPARE(doc.title(), name + QStringLiteral(" - atl9.mek"));

    VW_MechView view(&doc);
    showView(view, QSize(600, 300));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    TextRecorder report;
    view.viewport()->render(&report);
    QVERIFY2(report.text().contains(name + QStringLiteral(" (50 TONS):")), qPrintable(report.text()));
    // A screen reader gets the characters drawn, and the name as the view's.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    const QString text = accessible->textInterface()->text(0, -1);
    QVERIFY2(text.contains(name + QStringLiteral(" (50 TONS):")), qPrintable(text));

    RecordSheetView sheet(&doc);
    sheet.resize(900, 1400);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    TextRecorder drawn;
    sheet.viewport()->render(&drawn);
    // The heading is cut to its width; its start is the name.
    const QString heading = sheet.layout().heading;
    QVERIFY2(heading.startsWith(name.left(20)), qPrintable(heading));
    QVERIFY2(drawn.text().contains(heading), qPrintable(drawn.text()));
}

TALLY_GUI_TEST_MAIN(TestMechView)
#include "MechViewTest.moc"
