// Every picture has two drawings: a small one on a 16 x 16 grid whose edges sit on whole
// pixels, used up to 16 px, and a detailed one on a 32 x 32 grid for everything larger. The
// 32 grid maps onto whole pixels at 32, 64, 128 and 256 px, so those sizes stay sharp too.
// Outlines are drawn outside a shape and measured in device pixels, so they neither vanish
// at 22 px nor turn into heavy borders at 256 px.
#include "Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Artwork {
namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSmallGrid = 16;
constexpr int kLargeGrid = 32;

// What a drawing needs to know beyond its grid: how wide one outline is, in grid units.
struct Canvas {
    QPainter &p;
    qreal edge;
};

using Drawing = void (*)(Canvas &);

struct Picture {
    Drawing small;
    Drawing large;
};

QPainterPath rectPath(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

QPainterPath roundedPath(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath path;
    path.addRoundedRect(x, y, w, h, r, r);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Fills a shape and rings it with an outline that lies wholly outside it, so a shape whose
// corners are on whole pixels keeps a crisp fill and a crisp outline.
void fillOutlined(Canvas &c, const QPainterPath &shape, const QBrush &fill, const QColor &edge)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * c.edge);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::SquareCap);
    c.p.fillPath(stroker.createStroke(shape), edge);
    c.p.fillPath(shape, fill);
}

// A stroke drawn as a shape of its own, so it can be outlined like any other shape.
QPainterPath strokeShape(const QPainterPath &centreLine, qreal width, Qt::PenCapStyle cap,
                         Qt::PenJoinStyle join = Qt::RoundJoin)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(join);
    return stroker.createStroke(centreLine).simplified();
}

// Light from the upper left: brightens the left of a shape and darkens its right.
void shadeAcross(Canvas &c, const QPainterPath &shape, qreal left, qreal right, int light = 70,
                 int dark = 80)
{
    QLinearGradient shade(left, 0, right, 0);
    shade.setColorAt(0.0, QColor(255, 255, 255, light));
    shade.setColorAt(0.4, QColor(255, 255, 255, 0));
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, dark));
    c.p.fillPath(shape, shade);
}

// ---- Application: a red traffic cone on its base ------------------------------------------

const QColor kConeRed(0xe5, 0x33, 0x25);
const QColor kConeEdge(0x7a, 0x12, 0x0e);
const QColor kStripe(0xf7, 0xf7, 0xf4);
const QColor kBase(0x4a, 0x4f, 0x57);
const QColor kBaseTop(0x6c, 0x72, 0x7b);
const QColor kBaseEdge(0x1e, 0x22, 0x27);

void coneSmall(Canvas &c)
{
    const QPainterPath cone = polygonPath({{7, 1}, {9, 1}, {13, 13}, {3, 13}});
    fillOutlined(c, cone, kConeRed, kConeEdge);
    c.p.save();
    c.p.setClipPath(cone);
    c.p.fillRect(QRectF(0, 5, 16, 2), kStripe);
    c.p.fillRect(QRectF(0, 9, 16, 2), kStripe);
    // The shadowed right half, on whole pixels so the cone reads as round, not blurred.
    c.p.fillRect(QRectF(8, 0, 8, 16), QColor(0, 0, 0, 45));
    c.p.restore();
    fillOutlined(c, rectPath(1, 13, 14, 2), kBase, kBaseEdge);
    c.p.fillRect(QRectF(1, 13, 14, 1), kBaseTop);
}

void coneLarge(Canvas &c)
{
    QPainterPath base;
    base.addRoundedRect(QRectF(2, 25, 28, 5), 1.5, 1.5);
    QLinearGradient baseFill(0, 25, 0, 30);
    baseFill.setColorAt(0, kBaseTop);
    baseFill.setColorAt(0.45, kBaseTop);
    baseFill.setColorAt(0.55, kBase);
    baseFill.setColorAt(1, kBase.darker(125));
    fillOutlined(c, base, baseFill, kBaseEdge);

    QPainterPath cone;
    cone.moveTo(6, 27);
    cone.lineTo(14, 4.5);
    cone.quadTo(16, 1.5, 18, 4.5);
    cone.lineTo(26, 27);
    cone.quadTo(16, 29, 6, 27);
    cone.closeSubpath();
    fillOutlined(c, cone, kConeRed, kConeEdge);
    c.p.save();
    c.p.setClipPath(cone);
    c.p.fillRect(QRectF(0, 9, 32, 3.5), kStripe);
    c.p.fillRect(QRectF(0, 16, 32, 4.5), kStripe);
    c.p.restore();
    shadeAcross(c, cone, 6, 26);
}

// ---- Document: a grey and blue mech, seen from the front ------------------------------------

const QColor kHull(0xb4, 0xbb, 0xc4);
const QColor kHullDark(0x7e, 0x87, 0x93);
const QColor kMechEdge(0x2a, 0x31, 0x3b);
const QColor kBlue(0x2f, 0x78, 0xd0);
const QColor kBlueLight(0x8c, 0xc8, 0xff);

void mechSmall(Canvas &c)
{
    // Back to front: legs, arms, torso, head; each outline separates it from what is behind.
    fillOutlined(c, rectPath(4, 9, 3, 4), kHullDark, kMechEdge);
    fillOutlined(c, rectPath(9, 9, 3, 4), kHullDark, kMechEdge);
    fillOutlined(c, rectPath(3, 13, 4, 2), kBlue, kMechEdge);
    fillOutlined(c, rectPath(9, 13, 4, 2), kBlue, kMechEdge);
    fillOutlined(c, rectPath(1, 7, 2, 4), kHullDark, kMechEdge);
    fillOutlined(c, rectPath(13, 7, 2, 4), kHullDark, kMechEdge);
    fillOutlined(c, rectPath(4, 4, 8, 5), kHull, kMechEdge);
    fillOutlined(c, rectPath(1, 4, 3, 3), kBlue, kMechEdge);
    fillOutlined(c, rectPath(12, 4, 3, 3), kBlue, kMechEdge);
    fillOutlined(c, rectPath(6, 1, 4, 3), kHull, kMechEdge);
    c.p.fillRect(QRectF(7, 2, 2, 1), kBlueLight);
}

void mechLarge(Canvas &c)
{
    // Legs and feet.
    for (const qreal x : {9.0, 18.0}) {
        const QPainterPath leg = rectPath(x, 19, 5, 8);
        fillOutlined(c, leg, kHullDark, kMechEdge);
        shadeAcross(c, leg, x, x + 5, 60, 60);
        fillOutlined(c, roundedPath(x - 0.5, 21, 6, 3, 1), kBlue, kMechEdge);
        fillOutlined(c, polygonPath({{x - 2, 30}, {x - 1, 27}, {x + 6, 27}, {x + 7, 30}}), kBlue,
                     kMechEdge);
    }
    // Arms, each ending in a gun barrel.
    for (const qreal x : {2.0, 26.0}) {
        fillOutlined(c, rectPath(x + 1, 20, 2, 5), kMechEdge.lighter(150), kMechEdge);
        const QPainterPath arm = rectPath(x, 12, 4, 8);
        fillOutlined(c, arm, kHullDark, kMechEdge);
        shadeAcross(c, arm, x, x + 4, 60, 60);
    }
    // Hip and torso.
    fillOutlined(c, rectPath(10, 17, 12, 3), kHullDark, kMechEdge);
    const QPainterPath torso = polygonPath({{8, 9}, {24, 9}, {22, 18}, {10, 18}});
    QLinearGradient hull(0, 9, 0, 18);
    hull.setColorAt(0, kHull.lighter(112));
    hull.setColorAt(1, kHull.darker(110));
    fillOutlined(c, torso, hull, kMechEdge);
    shadeAcross(c, torso, 8, 24, 50, 50);
    c.p.fillRect(QRectF(12, 14, 8, 1), kHullDark);
    // Shoulder missile pods with their launch tubes.
    for (const qreal x : {1.0, 24.0}) {
        const QPainterPath pod = roundedPath(x, 7, 7, 5, 1);
        QLinearGradient blue(0, 7, 0, 12);
        blue.setColorAt(0, kBlue.lighter(125));
        blue.setColorAt(1, kBlue.darker(115));
        fillOutlined(c, pod, blue, kMechEdge);
        for (int i = 0; i < 3; ++i)
            c.p.fillRect(QRectF(x + 1 + 2 * i, 9, 1, 1), kMechEdge);
    }
    // Head with its cockpit canopy.
    const QPainterPath head = roundedPath(12, 2, 8, 6, 1.5);
    fillOutlined(c, head, kHull, kMechEdge);
    QLinearGradient glass(0, 4, 0, 6);
    glass.setColorAt(0, kBlueLight);
    glass.setColorAt(1, kBlue);
    c.p.fillPath(roundedPath(13, 4, 6, 2, 0.75), glass);
}

// ---- Open: a folder swinging open, an arrow above it ----------------------------------------

const QColor kFolderBack(0xe0, 0x9b, 0x2c);
const QColor kFolderFront(0xfa, 0xc8, 0x4f);
const QColor kFolderEdge(0xa8, 0x6a, 0x10);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperEdge(0x9a, 0xa0, 0xa8);
const QColor kArrow(0x1f, 0x7a, 0xd6);
const QColor kArrowEdge(0x0f, 0x4c, 0x8c);

void openSmall(Canvas &c)
{
    fillOutlined(c, polygonPath({{1, 6}, {5, 6}, {6, 7}, {12, 7}, {12, 14}, {1, 14}}),
                 kFolderBack, kFolderEdge);
    fillOutlined(c, polygonPath({{4, 10}, {15, 10}, {12, 14}, {1, 14}}), kFolderFront,
                 kFolderEdge);
    QPainterPath arc;
    arc.moveTo(4, 8);
    arc.cubicTo(4, 3, 7, 2, 10, 3);
    c.p.strokePath(arc, QPen(kArrow, 2, Qt::SolidLine, Qt::FlatCap));
    c.p.fillPath(polygonPath({{9, 0}, {14, 4}, {9, 6}}), kArrow);
}

void openLarge(Canvas &c)
{
    fillOutlined(c, polygonPath({{2, 12}, {10, 12}, {12, 14}, {25, 14}, {25, 29}, {2, 29}}),
                 kFolderBack, kFolderEdge);
    fillOutlined(c, rectPath(6, 16, 16, 8), kPaper, kPaperEdge);
    const QPainterPath front = polygonPath({{8, 20}, {31, 20}, {26, 29}, {2, 29}});
    QLinearGradient fill(0, 20, 0, 29);
    fill.setColorAt(0, kFolderFront.lighter(108));
    fill.setColorAt(1, kFolderFront.darker(106));
    fillOutlined(c, front, fill, kFolderEdge);

    QPainterPath arc;
    arc.moveTo(8, 17);
    arc.cubicTo(8, 7, 14, 4, 20, 5.5);
    fillOutlined(c, strokeShape(arc, 3, Qt::FlatCap), kArrow, kArrowEdge);
    fillOutlined(c, polygonPath({{19, 1}, {27, 7}, {19, 11}}), kArrow, kArrowEdge);
}

// ---- Print: a printer with a sheet going in and one coming out ------------------------------

const QColor kPrinter(0x6b, 0x74, 0x80);
const QColor kPrinterTop(0x93, 0x9b, 0xa6);
const QColor kPrinterEdge(0x33, 0x39, 0x42);
const QColor kSlot(0x26, 0x2b, 0x32);
const QColor kLamp(0x3c, 0xd0, 0x5a);
const QColor kInk(0xa0, 0xa6, 0xae);

void printSmall(Canvas &c)
{
    fillOutlined(c, rectPath(4, 1, 8, 5), kPaper, kPaperEdge);
    fillOutlined(c, rectPath(1, 6, 14, 6), kPrinter, kPrinterEdge);
    c.p.fillRect(QRectF(1, 6, 14, 2), kPrinterTop);
    c.p.fillRect(QRectF(12, 9, 2, 1), kLamp);
    fillOutlined(c, rectPath(4, 11, 8, 4), kPaper, kPaperEdge);
    c.p.fillRect(QRectF(5, 12, 6, 1), kInk);
}

void printLarge(Canvas &c)
{
    fillOutlined(c, rectPath(8, 2, 16, 10), kPaper, kPaperEdge);
    for (int i = 0; i < 3; ++i)
        c.p.fillRect(QRectF(10, 4 + 2 * i, i == 2 ? 8 : 12, 1), kInk);

    const QPainterPath body = roundedPath(2, 11, 28, 13, 2);
    QLinearGradient fill(0, 11, 0, 24);
    fill.setColorAt(0, kPrinterTop);
    fill.setColorAt(0.35, kPrinterTop);
    fill.setColorAt(0.36, kPrinter);
    fill.setColorAt(1, kPrinter.darker(115));
    fillOutlined(c, body, fill, kPrinterEdge);
    c.p.fillRect(QRectF(6, 20, 20, 2), kSlot);
    c.p.fillPath(roundedPath(24, 16, 3, 2, 0.5), kLamp);

    fillOutlined(c, rectPath(8, 21, 16, 9), kPaper, kPaperEdge);
    for (int i = 0; i < 3; ++i)
        c.p.fillRect(QRectF(10, 23 + 2 * i, i == 2 ? 7 : 12, 1), kInk);
}

// ---- About: a yellow question mark ----------------------------------------------------------

const QColor kQuery(0xff, 0xcc, 0x1a);
const QColor kQueryLight(0xff, 0xe6, 0x70);
const QColor kQueryEdge(0x8a, 0x5c, 0x00);

void aboutSmall(Canvas &c)
{
    QPainterPath hook;
    hook.moveTo(4.5, 5.5);
    hook.arcTo(QRectF(4.5, 2.5, 6, 6), 180, -225);
    hook.lineTo(7.5, 10);
    fillOutlined(c, strokeShape(hook, 3, Qt::FlatCap), kQuery, kQueryEdge);
    fillOutlined(c, rectPath(6, 12, 3, 2), kQuery, kQueryEdge);
}

void aboutLarge(Canvas &c)
{
    QPainterPath hook;
    hook.moveTo(9, 11);
    hook.arcTo(QRectF(9, 4, 14, 13), 180, -230);
    hook.cubicTo(QPointF(16, 15.5), QPointF(16, 17), QPointF(16, 20));
    QLinearGradient fill(0, 2, 0, 30);
    fill.setColorAt(0, kQueryLight);
    fill.setColorAt(1, kQuery.darker(105));
    fillOutlined(c, strokeShape(hook, 6, Qt::FlatCap), fill, kQueryEdge);
    QPainterPath dot;
    dot.addEllipse(QPointF(16, 26), 3.5, 3.5);
    fillOutlined(c, dot, fill, kQueryEdge);
}

// ---- Rendering ------------------------------------------------------------------------------

// Outline width in device pixels: one pixel up to 48 px, then growing slowly with the size.
qreal edgePixels(int size)
{
    return std::max(1.0, std::round(size / 40.0));
}

QImage render(const Picture &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool small = size <= kSmallGrid;
    const qreal scale = qreal(size) / (small ? kSmallGrid : kLargeGrid);
    painter.scale(scale, scale);
    Canvas canvas{painter, edgePixels(size) / scale};
    (small ? picture.small : picture.large)(canvas);
    return image;
}

QIcon makeIcon(const Picture &picture)
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addPixmap(QPixmap::fromImage(render(picture, size)));
    return icon;
}

constexpr Picture kCone{coneSmall, coneLarge};
constexpr Picture kMech{mechSmall, mechLarge};
constexpr Picture kOpen{openSmall, openLarge};
constexpr Picture kPrint{printSmall, printLarge};
constexpr Picture kAbout{aboutSmall, aboutLarge};

} // namespace

QIcon applicationIcon() { return makeIcon(kCone); }
QIcon documentIcon() { return makeIcon(kMech); }
QIcon openIcon() { return makeIcon(kOpen); }
QIcon printIcon() { return makeIcon(kPrint); }
QIcon aboutIcon() { return makeIcon(kAbout); }

QImage applicationImage(int size) { return render(kCone, size); }
QImage documentImage(int size) { return render(kMech, size); }

} // namespace Artwork
