/*
 * Makes the icons and colours from a palette handed in by the caller. The triangle, the warning
 * ground and its ink come from the same surface colours and so agree, while the error ground is a
 * fixed red blended into the palette's base. The icons are drawn on pixmaps, which need a running
 * GUI application.
 */
#include "VariantMarks.h"

#include "Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <tuple>

namespace {

// `colour` laid over the palette's base: more of it on a dark ground, where it shows less.
QColor overBase(const QPalette& palette, const QColor& colour, double lightShare, double darkShare)
{
    const QColor base = palette.color(QPalette::Base);
    const double share = base.lightnessF() < 0.5 ? darkShare : lightShare;
    // Adding 0.5 before the cut to int rounds to nearest: from 255 towards 48 at a share of 0.30
    // gives 193.4, so 193.
    const auto mix = [share](int from, int to) { return int(from + (to - from) * share + 0.5); };
    return QColor(mix(base.red(), colour.red()), mix(base.green(), colour.green()), mix(base.blue(), colour.blue()));
}

} // namespace

namespace VariantMarks {

QIcon warningIcon(const QPalette& palette)
{
    static std::tuple<QColor, QColor, QColor> madeFor;
    static QIcon mark;
    const SurfaceColours colours = surfaceColours(palette);
    const std::tuple<QColor, QColor, QColor> wanted{colours.treeMark, colours.treeMarkGlyph, colours.treeMarkEdge};
    // Only the last set of colours is remembered, so going back to an earlier palette draws the
    // mark again. The null test covers the first call.
    if (!mark.isNull() && wanted == madeFor)
        return mark;
    constexpr int size = 16;
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s / 2, 1);
    triangle.lineTo(s - 1, s - 1.5);
    triangle.lineTo(1, s - 1.5);
    triangle.closeSubpath();
    painter.setPen(QPen(colours.treeMarkEdge, 1));
    painter.setBrush(colours.treeMark);
    painter.drawPath(triangle);
    // At 16 pixels the pen is about 1.8 wide, the stroke runs from 5.6 to 9.9 and the dot sits at
    // 12.2.
    painter.setPen(QPen(colours.treeMarkGlyph, std::max(1.0, s / 9)));
    painter.drawLine(QPointF(s / 2, s * 0.35), QPointF(s / 2, s * 0.62));
    painter.drawPoint(QPointF(s / 2, s * 0.76));
    // Drawing must be finished before the pixmap is handed to the icon.
    painter.end();
    mark = QIcon(pixmap);
    madeFor = wanted;
    return mark;
}

QIcon blankIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

QColor warningGround(const QPalette& palette) { return surfaceColours(palette).treeMark; }

QColor warningInk(const QPalette& palette) { return surfaceColours(palette).treeMarkGlyph; }

QColor errorGround(const QPalette& palette) { return overBase(palette, QColor(0xe0, 0x30, 0x30), 0.30, 0.40); }

} // namespace VariantMarks
