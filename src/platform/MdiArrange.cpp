#include "MdiArrange.h"

#include <QEvent>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QWindowStateChangeEvent>

#include <optional>
#include <utility>

#include <cmath>

namespace {

int cascadeStep(const QMdiSubWindow* window)
{
    return window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
}

// At `position`, or back at the top left once the steps have gone a quarter of the way across
// or down; as large as `wish` (by default what the window asks), but no larger than the area
// leaves it there.
void placeAt(QMdiArea* area, QMdiSubWindow* window, QPoint position, std::optional<QSize> wish = std::nullopt)
{
    const QRect space = area->viewport()->rect();
    if (!space.contains(position) || position.x() - space.left() > space.width() / 4
        || position.y() - space.top() > space.height() / 4)
        position = space.topLeft();
    const QSize room(space.right() + 1 - position.x(), space.bottom() + 1 - position.y());
    const QSize size = wish.value_or(window->sizeHint());
    window->setGeometry(QRect(position, size.boundedTo(room).expandedTo(window->minimumSizeHint())));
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

void placeRestored(QMdiArea* area, QMdiSubWindow* window, const QRect& geometry)
{
    if (!geometry.isValid()) {
        placeNow(area, window);
        return;
    }
    if (area->viewport()->rect().contains(geometry))
        window->setGeometry(geometry);
    else
        placeAt(area, window, geometry.topLeft(), geometry.size());
}

bool isMinimisedOrMaximised(Qt::WindowStates state) { return state & (Qt::WindowMinimized | Qt::WindowMaximized); }

// Places the windows opened while the area was hidden once the area is shown, when its
// viewport has its size. A window manager may size the frame only after that (a maximised first
// start), so until the user moves or resizes one, they are placed again as the area's size settles.
//
// Restored windows are placed with them (at once when the area is on the screen), then raised
// bottom first, minimised or maximised, and the active one activated. A minimised or maximised
// one keeps the whole of its place to go back to, as the area was when it was left, and is
// fitted into the area as it is when it comes back.
class PendingPlacements : public QObject {
public:
    explicit PendingPlacements(QMdiArea* area) : QObject(area), m_pArea(area), m_pViewport(area->viewport())
    {
        area->installEventFilter(this);
        m_pViewport->installEventFilter(this);
    }
    void add(QMdiSubWindow* window) { entryFor(window).wanted.reset(); }
    void addRestored(const QList<MdiArrange::Place>& bottomFirst, QMdiSubWindow* active)
    {
        Restore restore;
        for (const MdiArrange::Place& place : bottomFirst) {
            if (!place.window)
                continue;
            entryFor(place.window).wanted = place.geometry;
            place.window->installEventFilter(this);
            restore.places.append({place.window, place.geometry, place.minimised, place.maximised});
        }
        restore.active = active;
        m_restores.append(restore);
        if (m_pArea->isVisible())
            placeAll();
    }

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
        if (event->type() != QEvent::WindowStateChange || watched == m_pArea || watched == m_pViewport)
            return false;
        if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
            const auto before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            // Queued: Qt gives the window its old place back after this event.
            if (isMinimisedOrMaximised(before) && !isMinimisedOrMaximised(window->windowState()))
                QMetaObject::invokeMethod(
                    this, [this, back = QPointer<QMdiSubWindow>(window)] { cameBack(back); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    struct Placed {
        QPointer<QMdiSubWindow> window;
        QRect geometry;              // as placed, to tell when the user has moved or resized it
        std::optional<QRect> wanted; // where a restored window stood
    };
    struct Restore {
        struct Window {
            QPointer<QMdiSubWindow> window;
            QRect geometry;
            bool minimised;
            bool maximised;
        };
        QList<Window> places; // bottom first
        QPointer<QMdiSubWindow> active;
    };

    Placed& entryFor(QMdiSubWindow* window)
    {
        for (Placed& placed : m_windows)
            if (placed.window == window)
                return placed;
        m_windows.append({window, QRect(), std::nullopt});
        return m_windows.last();
    }

    void placeAll()
    {
        for (Placed& placed : m_windows) {
            QMdiSubWindow* window = placed.window;
            if (window && placed.wanted && isMinimisedOrMaximised(window->windowState()))
                continue; // placed when it comes back
            if (!window || isMinimisedOrMaximised(window->windowState())
                || (!placed.geometry.isNull() && window->geometry() != placed.geometry)) {
                placed.window = nullptr;
                continue;
            }
            if (placed.wanted)
                placeRestored(m_pArea, window, *placed.wanted);
            else
                placeNow(m_pArea, window);
            placed.geometry = window->geometry();
        }
        m_windows.removeIf([](const Placed& placed) { return !placed.window; });
        for (const Restore& restore : std::exchange(m_restores, {}))
            finish(restore);
    }

    void finish(const Restore& restore)
    {
        for (const Restore::Window& place : restore.places) {
            QMdiSubWindow* window = place.window;
            if (!window)
                continue;
            window->raise();
            if (!place.minimised && !place.maximised)
                continue;
            if (place.geometry.isValid()) {
                window->setGeometry(place.geometry);
                entryFor(window).geometry = place.geometry;
            }
            if (place.maximised)
                window->showMaximized();
            else
                window->showMinimized();
        }
        if (restore.active)
            m_pArea->setActiveSubWindow(restore.active);
    }

    void cameBack(QMdiSubWindow* window)
    {
        if (!window || isMinimisedOrMaximised(window->windowState()))
            return;
        for (Placed& placed : m_windows) {
            if (placed.window != window || !placed.wanted)
                continue;
            if (!placed.geometry.isNull() && window->geometry() != placed.geometry) {
                placed.window = nullptr; // the user has placed it since
                continue;
            }
            placeRestored(m_pArea, window, *placed.wanted);
            placed.geometry = window->geometry();
        }
        m_windows.removeIf([](const Placed& placed) { return !placed.window; });
    }

    QMdiArea* m_pArea;
    QWidget* m_pViewport;
    QList<Placed> m_windows;
    QList<Restore> m_restores;
};

PendingPlacements* pendingPlacementsOf(QMdiArea* area)
{
    PendingPlacements* pending = nullptr;
    for (QObject* child : area->children())
        if (!pending)
            pending = dynamic_cast<PendingPlacements*>(child);
    return pending ? pending : new PendingPlacements(area);
}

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
    pendingPlacementsOf(area)->add(window);
}

void restoreWindows(QMdiArea* area, const QList<Place>& bottomFirst, QMdiSubWindow* active)
{
    if (area)
        pendingPlacementsOf(area)->addRestored(bottomFirst, active);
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
