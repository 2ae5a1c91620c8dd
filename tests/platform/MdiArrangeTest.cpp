// Tiling one above the other and lining up minimised windows.
#include "MdiArrange.h"
#include "GuiTestMain.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class TestMdiArrange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tilesIntoBandsAndColumns_data();
    void tilesIntoBandsAndColumns();
    void minimisedWindowsLineUpAlongTheBottom();
};

namespace {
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

    QSet<int> lefts;
    int coveredArea = 0;
    const QRect space = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        lefts.insert(window->x());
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
    windows[0]->move(200, 50);
    windows[0]->showMinimized();
    windows[2]->showMinimized();

    MdiArrange::arrangeIcons(&area);

    const int bottom = area.viewport()->rect().bottom() + 1;
    QCOMPARE(windows[0]->geometry().bottom() + 1, bottom);
    QCOMPARE(windows[0]->x(), 0);
    QCOMPARE(windows[2]->geometry().bottom() + 1, bottom);
    QCOMPARE(windows[2]->x(), windows[0]->width());
    QVERIFY(!windows[1]->isMinimized());
}

TALLY_GUI_TEST_MAIN(TestMdiArrange)
#include "MdiArrangeTest.moc"
