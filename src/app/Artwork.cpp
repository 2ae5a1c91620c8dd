// The icons are SVG drawings (data/icons, compiled in; see IconFiles.h). Each picture has a
// 16 px drawing whose edges sit on whole pixels, used up to 16 px, and a detailed one on a
// 32 x 32 grid for every larger size: that grid maps onto whole pixels at 32, 64, 128 and
// 256 px, so those sizes stay sharp too.
#include "Artwork.h"

#include "IconFiles.h"
#include "Product.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <algorithm>
#include <memory>

namespace Artwork {
namespace {

QImage render(QLatin1StringView name, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer drawing(side <= IconFiles::smallDrawingSize ? IconFiles::small(name) : IconFiles::detailed(name));
    QPainter painter(&image);
    drawing.render(&painter);
    return image;
}

// Renders an icon's pixmaps only when asked for, at the size asked for: a start needs two or
// three of the sizes, and rendering them all took a noticeable share of start-up.
class DrawingIconEngine : public QIconEngine {
public:
    explicit DrawingIconEngine(QLatin1StringView name) : m_name(name) {}

    QIconEngine* clone() const override { return new DrawingIconEngine(m_name); }
    QString key() const override { return QStringLiteral("TallyscopeArtwork"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : Product::iconSizes)
            sizes << QSize(size, size);
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        auto cached = m_pixmaps.constFind(key);
        if (cached != m_pixmaps.constEnd())
            return *cached;
        QPixmap pixmap = QPixmap::fromImage(render(m_name, side));
        if (mode != QIcon::Normal) {
            // Disabled and selected looks as the style makes them for any other icon.
            QStyleOption option;
            if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
                option.palette = application->palette();
            if (QApplication::style())
                pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

private:
    QLatin1StringView m_name;
    QHash<quint64, QPixmap> m_pixmaps;
};

// Each icon is rendered once a run and shared: every child window shows the document icon, and
// rendering its sizes anew cost some 400 KB a window. The cache goes with the application
// object, before the pixmaps could outlive it.
enum IconSlot { ConeSlot, MechSlot, OpenSlot, PrintSlot, AboutSlot, IconSlotCount };

std::unique_ptr<QIcon[]>& iconCache()
{
    static std::unique_ptr<QIcon[]> icons;
    return icons;
}

QIcon cachedIcon(IconSlot slot, QLatin1StringView name)
{
    std::unique_ptr<QIcon[]>& icons = iconCache();
    if (!icons) {
        icons = std::make_unique<QIcon[]>(IconSlotCount);
        qAddPostRoutine([] { iconCache().reset(); });
    }
    if (icons[slot].isNull())
        icons[slot] = QIcon(new DrawingIconEngine(name));
    return icons[slot];
}

} // namespace

QIcon applicationIcon() { return cachedIcon(ConeSlot, Product::applicationIconName); }
QIcon documentIcon() { return cachedIcon(MechSlot, Product::documentIconName); }
QIcon openIcon() { return cachedIcon(OpenSlot, QLatin1StringView("document-open")); }
QIcon printIcon() { return cachedIcon(PrintSlot, QLatin1StringView("document-print")); }
QIcon aboutIcon() { return cachedIcon(AboutSlot, QLatin1StringView("help-about")); }

} // namespace Artwork
