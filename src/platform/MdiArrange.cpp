#include "MdiArrange.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace MdiArrange {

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
