#include "MdiArrange.h"

#include <QEvent>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>

#include <utility>

#include <cmath>

namespace {

int cascadeStep(const QMdiSubWindow* window)
{
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

// At `position`, or back at the top left once the steps have gone a quarter of the way across
// or down; as large as the window asks, but no larger than the area leaves it there.
void placeAt(QMdiArea* area, QMdiSubWindow* window, QPoint position)
{
    const QRect space = area->viewport()->rect();
    if (!space.contains(position) || position.x() - space.left() > space.width() / 4
        || position.y() - space.top() > space.height() / 4)
        position = space.topLeft();
    const QSize room(space.right() + 1 - position.x(), space.bottom() + 1 - position.y());
    window->setGeometry(QRect(position, window->sizeHint().boundedTo(room).expandedTo(window->minimumSizeHint())));
}

void placeNow(QMdiArea* area, QMdiSubWindow* window)
{
    const QRect space = area->viewport()->rect();
    const int step = cascadeStep(window);
    QPoint position = space.topLeft();
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.indexOf(window) - 1; i >= 0; --i) {
        const QMdiSubWindow* before = windows.at(i);
        if (before->isVisible() && !before->isMinimized() && !before->isMaximized()) {
            position = before->pos() + QPoint(step, step);
            break;
        }
    }
    placeAt(area, window, position);
}

// Holds the windows opened while the area was hidden until the area is shown, when its
// viewport has its size. A window manager may size the frame only after that (a maximised first
// start), so until the user moves or resizes one, they are placed again as the area's size settles.
class PendingPlacements : public QObject {
public:
    explicit PendingPlacements(QMdiArea* area) : QObject(area), m_pArea(area), m_pViewport(area->viewport())
    {
        area->installEventFilter(this);
        m_pViewport->installEventFilter(this);
    }
    void add(QMdiSubWindow* window) { m_windows.append({window, QRect()}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Before the area's own show handling, which then leaves placed windows alone. Events
        // come during the area's destruction too, when it is a scroll area no more: only
        // pointers are compared until the event is one of the two.
        const bool shown = event->type() == QEvent::Show && watched == m_pArea;
        const bool resized = event->type() == QEvent::Resize && watched == m_pViewport && m_pArea->isVisible();
        if (shown || resized)
            placeAll();
        return false;
    }

private:
    struct Placed {
        QPointer<QMdiSubWindow> window;
        QRect geometry; // as placed, to tell when the user has moved or resized it
    };

    void placeAll()
    {
        for (Placed& placed : m_windows) {
            QMdiSubWindow* window = placed.window;
            if (!window || window->isMinimized() || window->isMaximized()
                || (!placed.geometry.isNull() && window->geometry() != placed.geometry)) {
                placed.window = nullptr;
                continue;
            }
            placeNow(m_pArea, window);
            placed.geometry = window->geometry();
        }
        m_windows.removeIf([](const Placed& placed) { return !placed.window; });
    }

    QMdiArea* m_pArea;
    QWidget* m_pViewport;
    QList<Placed> m_windows;
};

} // namespace

namespace MdiArrange {

void placeNewWindow(QMdiArea* area, QMdiSubWindow* window)
{
    if (!area || !window)
        return;
    if (area->isVisible()) {
        if (!window->isMinimized() && !window->isMaximized())
            placeNow(area, window);
        return;
    }
    PendingPlacements* pending = nullptr;
    for (QObject* child : area->children())
        if (!pending)
            pending = dynamic_cast<PendingPlacements*>(child);
    if (!pending)
        pending = new PendingPlacements(area);
    pending->add(window);
}

void tileHorizontally(QMdiArea* area)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area->subWindowList()) {
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    }
    if (windows.isEmpty())
        return;

    const QRect space = area->viewport()->rect();
    const int count = static_cast<int>(windows.size());
    const int columns = count < 4 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(count)));
    int placed = 0;
    for (int column = 0; column < columns; ++column) {
        // The last columns take the windows that do not divide evenly.
        const int rows = count / columns + (column >= columns - count % columns ? 1 : 0);
        const int left = space.left() + space.width() * column / columns;
        const int right = space.left() + space.width() * (column + 1) / columns;
        for (int row = 0; row < rows; ++row, ++placed) {
            QMdiSubWindow* window = windows.at(placed);
            if (window->isMaximized())
                window->showNormal();
            const int top = space.top() + space.height() * row / rows;
            const int bottom = space.top() + space.height() * (row + 1) / rows;
            window->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

void cascade(QMdiArea* area)
{
    QPoint position = area->viewport()->rect().topLeft();
    // Bottom first: the active window ends on top.
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        placeAt(area, window, position);
        window->raise();
        position = window->pos() + QPoint(cascadeStep(window), cascadeStep(window));
    }
}

void arrangeIcons(QMdiArea* area)
{
    const QRect space = area->viewport()->rect();
    int x = space.left();
    int y = space.bottom() + 1;
    for (QMdiSubWindow* window : area->subWindowList()) {
        if (!window->isVisible() || !window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > space.left() && x + size.width() > space.right() + 1) {
            x = space.left();
            y -= size.height();
        }
        window->move(x, y - size.height());
        x += size.width();
    }
}

} // namespace MdiArrange
