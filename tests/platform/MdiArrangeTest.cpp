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
    void cascadeKeepsEveryWindowInsideTheArea();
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
    QVERIFY(windows[3]->isMinimized());

    MdiArrange::cascade(&area);

    const QRect space = area.viewport()->rect();
    QList<QPoint> corners;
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

TALLY_GUI_TEST_MAIN(TestMdiArrange)
#include "MdiArrangeTest.moc"
