// Every picture has two drawings: a small one on a 16 x 16 grid whose edges sit on whole
// pixels, used up to 16 px, and a detailed one on a 32 x 32 grid for everything larger. The
// 32 grid maps onto whole pixels at 32, 64, 128 and 256 px, so those sizes stay sharp too.
// Outlines are drawn outside a shape and measured in device pixels, so they neither vanish
// at 22 px nor turn into heavy borders at 256 px.
#include "Artwork.h"
#include "Product.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QStyle>
#include <QStyleOption>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Artwork {
namespace {

constexpr const auto& kIconSizes = Product::iconSizes;
constexpr int kSmallGrid = 16;
constexpr int kLargeGrid = 32;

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

// The union of the pixels marked '#', one string per row.
QPainterPath pixelShape(std::initializer_list<const char *> rows)
{
    QPainterPath path;
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; row[x] != '\0'; ++x) {
            if (row[x] == '#')
                path.addRect(x, y, 1, 1);
        }
        ++y;
    }
    return path.simplified();
}

// A stroke turned into a shape of its own, so it can be outlined like any other shape. The
// stroke overlaps itself where its segments meet; merging that away turns curves into lines,
// so it is done at a magnification where those lines stay finer than a pixel at 256 px.
QPainterPath strokeShape(const QPainterPath &centreLine, qreal width, Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QTransform up = QTransform::fromScale(64, 64);
    return up.inverted().map(up.map(stroker.createStroke(centreLine)).simplified());
}

// Whether a shape's vertices go to the nearest pixel corner. Free is for shapes flattened
// from curves, whose many close vertices would zigzag if each were moved on its own.
enum class Fit { Pixels, Free };

// The painter seen in grid units. Where the grid does not map onto whole pixels (22, 24 and
// 48 px) every vertex is moved to the nearest pixel corner, which keeps straight edges sharp.
class Canvas {
public:
    Canvas(QPainter &painter, qreal scale, qreal edgePixels)
        : m_painter(painter), m_scale(scale), m_snap(scale != std::floor(scale)),
          m_edge(edgePixels / scale)
    {
        m_painter.scale(scale, scale);
    }

    void fill(const QPainterPath &shape, const QBrush &brush, Fit fit = Fit::Pixels)
    {
        m_painter.fillPath(fitted(shape, fit), brush);
    }

    // A rectangle keeps at least one pixel each way, so thin lines survive small sizes.
    void fillRect(qreal x, qreal y, qreal w, qreal h, const QBrush &brush)
    {
        if (m_snap) {
            const qreal left = std::round(x * m_scale);
            const qreal top = std::round(y * m_scale);
            w = std::max(1.0, std::round(w * m_scale)) / m_scale;
            h = std::max(1.0, std::round(h * m_scale)) / m_scale;
            x = left / m_scale;
            y = top / m_scale;
        }
        m_painter.fillRect(QRectF(x, y, w, h), brush);
    }

    // Fills a shape and rings it with an outline that lies wholly outside it, so a shape
    // with its corners on whole pixels keeps both its fill and its outline crisp.
    void fillOutlined(const QPainterPath &shape, const QBrush &brush, const QColor &edge,
                      Fit fit = Fit::Pixels)
    {
        outline(shape, edge, fit);
        fill(shape, brush, fit);
    }

    void outline(const QPainterPath &shape, const QColor &edge, Fit fit = Fit::Pixels)
    {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * m_edge);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setCapStyle(Qt::SquareCap);
        m_painter.fillPath(stroker.createStroke(fitted(shape, fit)), edge);
    }

    void clipTo(const QPainterPath &shape)
    {
        m_painter.save();
        m_painter.setClipPath(fitted(shape, Fit::Pixels));
    }

    void unclip() { m_painter.restore(); }

private:
    QPainterPath fitted(QPainterPath shape, Fit fit) const
    {
        if (!m_snap || fit == Fit::Free)
            return shape;
        for (int i = 0; i < shape.elementCount(); ++i) {
            const QPainterPath::Element e = shape.elementAt(i);
            shape.setElementPositionAt(i, std::round(e.x * m_scale) / m_scale,
                                       std::round(e.y * m_scale) / m_scale);
        }
        return shape;
    }

    QPainter &m_painter;
    qreal m_scale;
    bool m_snap;
    qreal m_edge;
};

using Drawing = void (*)(Canvas &);

struct Picture {
    Drawing small;
    Drawing large;
};

// Light from the upper left: brightens the left of a shape and darkens its right.
void shadeAcross(Canvas &c, const QPainterPath &shape, qreal left, qreal right, int light = 70,
                 int dark = 80)
{
    QLinearGradient shade(left, 0, right, 0);
    shade.setColorAt(0.0, QColor(255, 255, 255, light));
    shade.setColorAt(0.4, QColor(255, 255, 255, 0));
    shade.setColorAt(0.6, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, dark));
    c.fill(shape, shade);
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
    // Stepped rather than slanted sides: at this size a slanted outline only blurs.
    QPainterPath cone;
    cone.addRect(7, 1, 2, 2);
    cone.addRect(6, 3, 4, 3);
    cone.addRect(5, 6, 6, 3);
    cone.addRect(4, 9, 8, 3);
    cone.addRect(3, 12, 10, 1);
    cone = cone.simplified();
    c.fillOutlined(cone, kConeRed, kConeEdge);
    c.clipTo(cone);
    c.fillRect(0, 4, 16, 2, kStripe);
    c.fillRect(0, 8, 16, 2, kStripe);
    // The shadowed right half makes the cone read as round.
    c.fillRect(8, 0, 8, 16, QColor(0, 0, 0, 45));
    c.fillRect(0, 0, 7, 16, QColor(255, 255, 255, 40));
    c.unclip();
    c.fillOutlined(rectPath(1, 13, 14, 2), kBase, kBaseEdge);
    c.fillRect(1, 13, 14, 1, kBaseTop);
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
    c.fillOutlined(base, baseFill, kBaseEdge);

    QPainterPath cone;
    cone.moveTo(6, 27);
    cone.lineTo(14, 4.5);
    cone.quadTo(16, 1.5, 18, 4.5);
    cone.lineTo(26, 27);
    cone.quadTo(16, 29, 6, 27);
    cone.closeSubpath();
    c.fillOutlined(cone, kConeRed, kConeEdge);
    c.clipTo(cone);
    c.fillRect(0, 9, 32, 3, kStripe);
    c.fillRect(0, 16, 32, 4, kStripe);
    c.unclip();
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
    // One outline round the whole machine, then the parts: at this size an outline per part
    // would leave more outline than mech. A one-pixel gap lets the outline show between parts.
    const struct {
        QPainterPath shape;
        QColor colour;
    } parts[] = {
        {rectPath(4, 10, 3, 3), kHull},      // legs
        {rectPath(9, 10, 3, 3), kHull},
        {rectPath(3, 13, 4, 2), kBlue},      // feet
        {rectPath(9, 13, 4, 2), kBlue},
        {rectPath(5, 9, 6, 1), kHullDark},   // hip
        {rectPath(1, 7, 2, 4), kHullDark},   // arms
        {rectPath(13, 7, 2, 4), kHullDark},
        {rectPath(4, 4, 8, 5), kHull},       // torso
        {rectPath(1, 4, 3, 3), kBlue},       // shoulder pods
        {rectPath(12, 4, 3, 3), kBlue},
        {rectPath(6, 1, 4, 3), kHull},       // head
    };
    for (const auto &part : parts)
        c.outline(part.shape, kMechEdge);
    for (const auto &part : parts)
        c.fill(part.shape, part.colour);
    c.fillRect(4, 8, 8, 1, kHullDark);
    c.fillRect(7, 2, 2, 1, kBlueLight);
}

void mechLarge(Canvas &c)
{
    // Legs and feet.
    for (const qreal x : {9.0, 18.0}) {
        const QPainterPath leg = rectPath(x, 19, 5, 8);
        c.fillOutlined(leg, kHullDark, kMechEdge);
        shadeAcross(c, leg, x, x + 5, 60, 60);
        c.fillOutlined(roundedPath(x - 0.5, 21, 6, 3, 1), kBlue, kMechEdge);
        c.fillOutlined(polygonPath({{x - 2, 30}, {x - 1, 27}, {x + 6, 27}, {x + 7, 30}}), kBlue,
                     kMechEdge);
    }
    // Arms, each ending in a gun barrel.
    for (const qreal x : {2.0, 26.0}) {
        c.fillOutlined(rectPath(x + 1, 20, 2, 5), kMechEdge.lighter(150), kMechEdge);
        const QPainterPath arm = rectPath(x, 12, 4, 8);
        c.fillOutlined(arm, kHullDark, kMechEdge);
        shadeAcross(c, arm, x, x + 4, 60, 60);
    }
    // Hip and torso.
    c.fillOutlined(rectPath(10, 17, 12, 3), kHullDark, kMechEdge);
    const QPainterPath torso = polygonPath({{8, 9}, {24, 9}, {22, 18}, {10, 18}});
    QLinearGradient hull(0, 9, 0, 18);
    hull.setColorAt(0, kHull.lighter(112));
    hull.setColorAt(1, kHull.darker(110));
    c.fillOutlined(torso, hull, kMechEdge);
    shadeAcross(c, torso, 8, 24, 50, 50);
    c.fillRect(12, 14, 8, 1, kHullDark);
    // Shoulder missile pods with their launch tubes.
    for (const qreal x : {1.0, 24.0}) {
        const QPainterPath pod = roundedPath(x, 7, 7, 5, 1);
        QLinearGradient blue(0, 7, 0, 12);
        blue.setColorAt(0, kBlue.lighter(125));
        blue.setColorAt(1, kBlue.darker(115));
        c.fillOutlined(pod, blue, kMechEdge);
        for (int i = 0; i < 3; ++i)
            c.fillRect(x + 1 + 2 * i, 9, 1, 1, kMechEdge);
    }
    // Head with its cockpit canopy.
    const QPainterPath head = roundedPath(12, 2, 8, 6, 1.5);
    c.fillOutlined(head, kHull, kMechEdge);
    QLinearGradient glass(0, 4, 0, 6);
    glass.setColorAt(0, kBlueLight);
    glass.setColorAt(1, kBlue);
    c.fill(roundedPath(13, 4, 6, 2, 0.75), glass);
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
    c.fillOutlined(polygonPath({{1, 6}, {5, 6}, {6, 7}, {12, 7}, {12, 14}, {1, 14}}),
                 kFolderBack, kFolderEdge);
    c.fillOutlined(polygonPath({{5, 10}, {15, 10}, {11, 14}, {1, 14}}), kFolderFront,
                 kFolderEdge);
    // A bent arrow of straight strokes rising out of the folder and turning right.
    c.fill(polygonPath({{3, 8}, {3, 4}, {5, 2}, {10, 2}, {10, 4}, {5, 4}, {5, 8}}),
                 kArrow);
    c.fill(polygonPath({{10, 0}, {13, 3}, {10, 6}}), kArrow);
}

void openLarge(Canvas &c)
{
    c.fillOutlined(polygonPath({{2, 12}, {10, 12}, {12, 14}, {25, 14}, {25, 29}, {2, 29}}),
                 kFolderBack, kFolderEdge);
    c.fillOutlined(rectPath(6, 16, 16, 8), kPaper, kPaperEdge);
    const QPainterPath front = polygonPath({{8, 20}, {30, 20}, {25, 29}, {2, 29}});
    QLinearGradient fill(0, 20, 0, 29);
    fill.setColorAt(0, kFolderFront.lighter(108));
    fill.setColorAt(1, kFolderFront.darker(106));
    c.fillOutlined(front, fill, kFolderEdge);

    QPainterPath arc;
    arc.moveTo(8, 17);
    arc.cubicTo(8, 7, 14, 4, 20, 5.5);
    c.fillOutlined(strokeShape(arc, 3, Qt::FlatCap), kArrow, kArrowEdge, Fit::Free);
    c.fillOutlined(polygonPath({{19, 1}, {27, 7}, {19, 11}}), kArrow, kArrowEdge);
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
    c.fillOutlined(rectPath(4, 1, 8, 5), kPaper, kPaperEdge);
    c.fillOutlined(rectPath(1, 6, 14, 6), kPrinter, kPrinterEdge);
    c.fillRect(1, 6, 14, 2, kPrinterTop);
    c.fillRect(12, 9, 2, 1, kLamp);
    c.fillOutlined(rectPath(4, 11, 8, 4), kPaper, kPaperEdge);
    c.fillRect(5, 12, 6, 1, kInk);
}

void printLarge(Canvas &c)
{
    c.fillOutlined(rectPath(8, 2, 16, 10), kPaper, kPaperEdge);
    for (int i = 0; i < 3; ++i)
        c.fillRect(10, 4 + 2 * i, i == 2 ? 8 : 12, 1, kInk);

    const QPainterPath body = roundedPath(2, 11, 28, 13, 2);
    QLinearGradient fill(0, 11, 0, 24);
    fill.setColorAt(0, kPrinterTop);
    fill.setColorAt(0.35, kPrinterTop);
    fill.setColorAt(0.36, kPrinter);
    fill.setColorAt(1, kPrinter.darker(115));
    c.fillOutlined(body, fill, kPrinterEdge);
    c.fillRect(6, 20, 20, 2, kSlot);
    c.fill(roundedPath(24, 16, 3, 2, 0.5), kLamp);

    c.fillOutlined(rectPath(8, 21, 16, 9), kPaper, kPaperEdge);
    for (int i = 0; i < 3; ++i)
        c.fillRect(10, 23 + 2 * i, i == 2 ? 7 : 12, 1, kInk);
}

// ---- About: a yellow question mark ----------------------------------------------------------

const QColor kQuery(0xff, 0xcc, 0x1a);
const QColor kQueryLight(0xff, 0xe6, 0x70);
const QColor kQueryEdge(0x8a, 0x5c, 0x00);

void aboutSmall(Canvas &c)
{
    // At 16 px a curve only blurs, so the glyph is laid out pixel by pixel.
    const QPainterPath glyph = pixelShape({
        "................",
        ".....######.....",
        "....########....",
        "...###....###...",
        "...##......##...",
        "..........###...",
        "........####....",
        ".......###......",
        ".......##.......",
        ".......##.......",
        "................",
        "................",
        "................",
        ".......##.......",
        ".......##.......",
    });
    c.fillOutlined(glyph, kQuery, kQueryEdge);
}

void aboutLarge(Canvas &c)
{
    QPainterPath hook;
    hook.moveTo(10, 11);
    hook.cubicTo(10, 6.5, 12.5, 4.5, 16, 4.5);
    hook.cubicTo(19.5, 4.5, 22, 6.5, 22, 10);
    hook.cubicTo(22, 13.5, 16, 13.5, 16, 17.5);
    hook.lineTo(16, 20);
    QLinearGradient fill(0, 2, 0, 30);
    fill.setColorAt(0, kQueryLight);
    fill.setColorAt(1, kQuery.darker(105));
    c.fillOutlined(strokeShape(hook, 6, Qt::FlatCap), fill, kQueryEdge, Fit::Free);
    QPainterPath dot;
    dot.addEllipse(QPointF(16, 26), 3.25, 3.25);
    c.fillOutlined(dot, fill, kQueryEdge);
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
    Canvas canvas(painter, scale, edgePixels(size));
    (small ? picture.small : picture.large)(canvas);
    return image;
}

// Paints an icon's pixmaps only when asked for, at the size asked for: a start needs two or
// three of the eight sizes, and painting them all took a noticeable share of start-up.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(const Picture &picture) : m_picture(picture) {}

    QIconEngine *clone() const override { return new PictureIconEngine(m_picture); }
    QString key() const override { return QStringLiteral("TallyscopeArtwork"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : kIconSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        auto cached = m_pixmaps.constFind(key);
        if (cached != m_pixmaps.constEnd())
            return *cached;
        QPixmap pixmap = QPixmap::fromImage(render(m_picture, side));
        if (mode != QIcon::Normal) {
            // Disabled and selected looks as the style makes them for any other icon.
            QStyleOption option;
            if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
                option.palette = application->palette();
            if (QApplication::style())
                pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

private:
    const Picture &m_picture;
    QHash<quint64, QPixmap> m_pixmaps;
};

QIcon makeIcon(const Picture &picture) { return QIcon(new PictureIconEngine(picture)); }

constexpr Picture kCone{coneSmall, coneLarge};
constexpr Picture kMech{mechSmall, mechLarge};
constexpr Picture kOpen{openSmall, openLarge};
constexpr Picture kPrint{printSmall, printLarge};
constexpr Picture kAbout{aboutSmall, aboutLarge};

// Each icon is painted once a run and shared: every child window shows the document icon, and
// painting its eight sizes anew cost some 400 KB a window. The cache goes with the
// application object, before the pixmaps could outlive it.
enum IconSlot { ConeSlot, MechSlot, OpenSlot, PrintSlot, AboutSlot, IconSlotCount };

std::unique_ptr<QIcon[]>& iconCache()
{
    static std::unique_ptr<QIcon[]> icons;
    return icons;
}

QIcon cachedIcon(IconSlot slot, const Picture &picture)
{
    std::unique_ptr<QIcon[]>& icons = iconCache();
    if (!icons) {
        icons = std::make_unique<QIcon[]>(IconSlotCount);
        qAddPostRoutine([] { iconCache().reset(); });
    }
    if (icons[slot].isNull())
        icons[slot] = makeIcon(picture);
    return icons[slot];
}

} // namespace

QIcon applicationIcon() { return cachedIcon(ConeSlot, kCone); }
QIcon documentIcon() { return cachedIcon(MechSlot, kMech); }
QIcon openIcon() { return cachedIcon(OpenSlot, kOpen); }
QIcon printIcon() { return cachedIcon(PrintSlot, kPrint); }
QIcon aboutIcon() { return cachedIcon(AboutSlot, kAbout); }

QImage applicationImage(int size) { return render(kCone, size); }
QImage documentImage(int size) { return render(kMech, size); }

} // namespace Artwork
