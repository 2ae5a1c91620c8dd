// Tiling one above the other, lining up minimised windows, cascading, and windows put back
// where they stood.
#include "MdiArrange.h"
#include "GuiTestMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The tests lay windows out in a QMdiArea of 600 x 400, call one MdiArrange function and check the
// geometry that comes out. Where a limit is needed it is read from the viewport, not the area,
// because a frame makes the viewport smaller.
class TestMdiArrange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tilesIntoBandsAndColumns_data();
    void tilesIntoBandsAndColumns();
    void minimisedWindowsLineUpAlongTheBottom();
    void cascadeKeepsEveryWindowInsideTheArea();
    void restoredWindowThatNoLongerFitsIsFitted_data();
    void restoredWindowThatNoLongerFitsIsFitted();
};

namespace {
// Returns the windows in the order they were added, so a test can name one by its index whatever
// the stacking order becomes. The area owns the windows and each window its content, so all of
// them go with the area.
QList<QMdiSubWindow*> addWindows(QMdiArea& area, int count)
{
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* window = area.addSubWindow(new QWidget);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(100, 80);
        window->show();
        windows << window;
    }
    return windows;
}
} // namespace

void TestMdiArrange::tilesIntoBandsAndColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");
    // In these rows the columns are the whole part of the square root of the count: 3 gives 1, 5
    // gives 2, 9 gives 3.
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three, one above the other") << 3 << 1;
    QTest::newRow("five") << 5 << 2;
    QTest::newRow("nine") << 9 << 3;
}

void TestMdiArrange::tilesIntoBandsAndColumns()
{
    QFETCH(int, count);
    QFETCH(int, columns);
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    const QList<QMdiSubWindow*> windows = addWindows(area, count);

    MdiArrange::tileHorizontally(&area);

    // Windows in one column share their left edge, so the number of different x values is the
    // number of columns.
    QSet<int> lefts;
    int coveredArea = 0;
    const QRect space = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        lefts.insert(window->x());
        // The sum of areas below needs this check: a tile reaching past the edge would add area
        // that lies outside the space.
        QVERIFY(space.contains(window->geometry()));
        coveredArea += window->width() * window->height();
    }
    QCOMPARE(lefts.size(), columns);
    // Tiles neither overlap nor leave gaps.
    QCOMPARE(coveredArea, space.width() * space.height());
}

void TestMdiArrange::minimisedWindowsLineUpAlongTheBottom()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    const QList<QMdiSubWindow*> windows = addWindows(area, 3);
    // Moved away from the left edge first, so that x = 0 afterwards is the work of arrangeIcons().
    windows[0]->move(200, 50);
    windows[0]->showMinimized();
    windows[2]->showMinimized();

    MdiArrange::arrangeIcons(&area);

    // QRect::bottom() is top + height - 1, so 1 is added to get the edge itself: a height of 400
    // from 0 has bottom 399 and edge 400.
    const int bottom = area.viewport()->rect().bottom() + 1;
    QCOMPARE(windows[0]->geometry().bottom() + 1, bottom);
    QCOMPARE(windows[0]->x(), 0);
    QCOMPARE(windows[2]->geometry().bottom() + 1, bottom);
    // The second icon starts where the first one ends. Window 1 is not minimised and takes no
    // place in the row.
    QCOMPARE(windows[2]->x(), windows[0]->width());
    QVERIFY(!windows[1]->isMinimized());
}

void TestMdiArrange::cascadeKeepsEveryWindowInsideTheArea()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    // Windows that ask for more room than the area has, one of them maximised, one minimised.
    QList<QMdiSubWindow*> windows;
    for (int i = 0; i < 5; ++i) {
        auto* content = new QWidget;
        content->setMinimumSize(50, 40);
        QMdiSubWindow* window = area.addSubWindow(content);
        window->resize(900, 700);
        window->show();
        windows << window;
    }
    windows[3]->showMinimized();
    area.setActiveSubWindow(windows[2]);
    windows[2]->showMaximized();
    // Activating and maximising window 2 must not have brought window 3 back, or the cascade would
    // have five windows to place.
    QVERIFY(windows[3]->isMinimized());

    MdiArrange::cascade(&area);

    const QRect space = area.viewport()->rect();
    QList<QPoint> corners;
    // StackingOrder runs from the bottom window to the top one, so the corners are collected in
    // the order in which the cascade should step.
    for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized())
            continue;
        QVERIFY(!window->isMaximized());
        QVERIFY2(space.contains(window->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(window->x())
                                                                    .arg(window->y())
                                                                    .arg(window->width())
                                                                    .arg(window->height())));
        corners << window->pos();
    }
    QCOMPARE(corners.size(), 4);
    // Each down and to the right of the one before, from the top left; the active one on top.
    QCOMPARE(corners.first(), space.topLeft());
    for (qsizetype i = 1; i < corners.size(); ++i)
        QVERIFY(corners[i].x() > corners[i - 1].x() && corners[i].y() > corners[i - 1].y());
    QCOMPARE(area.subWindowList(QMdiArea::StackingOrder).constLast(), windows[2]);
    QVERIFY(windows[3]->isMinimized());
}

void TestMdiArrange::restoredWindowThatNoLongerFitsIsFitted_data()
{
    QTest::addColumn<QRect>("stood");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QRect>("placed"); // in a 600 x 400 area; minimised or maximised, once back

    // 350 + 200 = 550 and 240 + 150 = 390 both fit, so the window stays although its corner lies
    // beyond a quarter of the area.
    QTest::newRow("all of it in the area: where it stood")
        << QRect(350, 240, 200, 150) << "normal" << QRect(350, 240, 200, 150);
    // From x = 20 there is room for 600 - 20 = 580. The height stays, as 20 + 300 = 320 fits.
    QTest::newRow("too wide: narrowed where it stood")
        << QRect(20, 20, 900, 300) << "normal" << QRect(20, 20, 580, 300);
    // 500 + 300 = 800 does not fit, and x = 500 is past a quarter of the width (150). The window
    // moves to the corner and keeps its size.
    QTest::newRow("past the edge, beyond a quarter across: from the top left")
        << QRect(500, 300, 300, 200) << "normal" << QRect(0, 0, 300, 200);
    // The corner (100, 100) is not beyond a quarter (150, 100), so it stays and the size shrinks
    // to 600 - 100 = 500 by 400 - 100 = 300.
    QTest::newRow("maximised: fitted when it comes back")
        << QRect(100, 100, 800, 600) << "maximised" << QRect(100, 100, 500, 300);
    QTest::newRow("minimised: the same") << QRect(100, 100, 800, 600) << "minimised" << QRect(100, 100, 500, 300);
}

void TestMdiArrange::restoredWindowThatNoLongerFitsIsFitted()
{
    QFETCH(QRect, stood);
    QFETCH(QString, state);
    QFETCH(QRect, placed);
    QMdiArea area;
    // Without a frame the viewport is the full 600 x 400 that the expected rectangles are worked
    // out from.
    area.setFrameShape(QFrame::NoFrame);
    area.resize(600, 400);
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    window->show();

    // Put back before the area is on the screen, as at a start.
    MdiArrange::restoreWindows(&area, {{window, stood, state == "minimised", state == "maximised"}}, window);
    area.show();
    QCOMPARE(area.viewport()->rect(), QRect(0, 0, 600, 400));
    QCOMPARE(window->isMaximized(), state == "maximised");
    QCOMPARE(window->isMinimized(), state == "minimised");
    QCOMPARE(area.activeSubWindow(), window);
    // While minimised or maximised the window has another geometry. Only showNormal() brings out
    // the one that was fitted.
    if (state != "normal")
        window->showNormal();
    // Runs the event loop while it waits, as the geometry may settle only after the events that
    // follow showing the window.
    QTRY_COMPARE(window->geometry(), placed);
}

TALLY_GUI_TEST_MAIN(TestMdiArrange)
#include "MdiArrangeTest.moc"
