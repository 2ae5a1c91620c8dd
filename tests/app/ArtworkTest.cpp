// The icons: every size the toolbar and window decorations ask for is really there, fills its
// square, and shows the colours that make each picture what it is; the drawings behind them.
#include "Artwork.h"
#include "GuiTestMain.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTest>

using IconFactory = QIcon (*)();
Q_DECLARE_METATYPE(IconFactory)

namespace {

// The rectangle that holds every pixel with any coverage at all.
QRect paintedExtent(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect extent;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 0)
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// Share of the clearly visible pixels whose colour is in [hueLow, hueHigh] (degrees, the
// range may wrap past 360), or, with hueLow < 0, that are grey, white or black.
double colourShare(const QImage& image, int hueLow, int hueHigh)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int visible = 0;
    int matching = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor colour = QColor::fromRgba(argb.pixel(x, y));
            if (colour.alpha() < 200)
                continue;
            ++visible;
            const bool grey = colour.hsvSaturationF() < 0.2;
            if (hueLow < 0) {
                matching += grey;
                continue;
            }
            const int hue = colour.hsvHue();
            const bool inRange = hueLow <= hueHigh ? hue >= hueLow && hue <= hueHigh : hue >= hueLow || hue <= hueHigh;
            matching += !grey && colour.valueF() > 0.3 && inRange;
        }
    }
    return visible == 0 ? 0.0 : double(matching) / visible;
}

void addIconRows()
{
    QTest::addColumn<IconFactory>("factory");
    QTest::newRow("application") << IconFactory(&Artwork::applicationIcon);
    QTest::newRow("document") << IconFactory(&Artwork::documentIcon);
    QTest::newRow("open") << IconFactory(&Artwork::openIcon);
    QTest::newRow("print") << IconFactory(&Artwork::printIcon);
    QTest::newRow("about") << IconFactory(&Artwork::aboutIcon);
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void everySizeIsPaintedToFit_data() { addIconRows(); }
    void everySizeIsPaintedToFit()
    {
        QFETCH(IconFactory, factory);
        const QIcon icon = factory();
        const QList<QSize> sizes = icon.availableSizes();
        for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
            // A picture drawn on the wrong grid lands in a corner or spills over the edge.
            const QRect extent = paintedExtent(icon.pixmap(side, side).toImage());
            QVERIFY2(!extent.isEmpty(), qPrintable(QString::number(side)));
            QVERIFY2(qMax(extent.width(), extent.height()) >= side * 3 / 4,
                     qPrintable(QString("%1 px: painted %2 x %3").arg(side).arg(extent.width()).arg(extent.height())));
            const int centre = extent.center().x();
            QVERIFY2(qAbs(centre - side / 2) <= side / 8,
                     qPrintable(QString("%1 px: centred at x %2").arg(side).arg(centre)));
        }
    }

    void showsItsColours_data()
    {
        QTest::addColumn<IconFactory>("factory");
        QTest::addColumn<int>("hueLow");
        QTest::addColumn<int>("hueHigh");
        QTest::addColumn<double>("minShare");
        const IconFactory cone = &Artwork::applicationIcon;
        const IconFactory mech = &Artwork::documentIcon;
        const IconFactory open = &Artwork::openIcon;
        const IconFactory print = &Artwork::printIcon;
        const IconFactory about = &Artwork::aboutIcon;
        // hueLow -1: grey, white or black.
        QTest::newRow("application: red cone") << cone << 345 << 15 << 0.35;
        QTest::newRow("document: grey hull") << mech << -1 << 0 << 0.3;
        QTest::newRow("document: blue parts") << mech << 195 << 230 << 0.12;
        QTest::newRow("open: yellow folder") << open << 25 << 50 << 0.5;
        QTest::newRow("open: blue arrow") << open << 195 << 230 << 0.1;
        QTest::newRow("print: grey printer") << print << -1 << 0 << 0.75;
        QTest::newRow("about: yellow mark") << about << 35 << 60 << 0.8;
    }
    void showsItsColours()
    {
        QFETCH(IconFactory, factory);
        QFETCH(int, hueLow);
        QFETCH(int, hueHigh);
        QFETCH(double, minShare);
        const QIcon icon = factory();
        // The hand-drawn small picture and the detailed one must both carry the colours.
        for (const int side : {16, 32, 128}) {
            const double share = colourShare(icon.pixmap(side, side).toImage(), hueLow, hueHigh);
            QVERIFY2(share >= minShare, qPrintable(QString("%1 px: %2 of the pixels").arg(side).arg(share, 0, 'f', 2)));
        }
    }

    void everyDrawingIsOnItsGrid_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("grid");
        for (const char* name :
             {"tallyscope", "application-x-mw2-mek", "document-open", "document-print", "help-about"}) {
            QTest::addRow("%s", name) << QString(":/icons/scalable/%1.svg").arg(name) << 32;
            QTest::addRow("%s 16", name) << QString(":/icons/16/%1.svg").arg(name) << 16;
        }
    }
    void everyDrawingIsOnItsGrid()
    {
        QFETCH(QString, file);
        QFETCH(int, grid);
        const QSvgRenderer drawing(file);
        QVERIFY(drawing.isValid());
        QCOMPARE(drawing.viewBoxF(), QRectF(0, 0, grid, grid));
    }

    // The 16 px drawings keep their edges on whole pixels (the open folder's slanted edges
    // aside), so at 16 px hardly a pixel is half covered; the detailed drawing would blur a
    // quarter of them or more.
    void sixteenPixelsAreSharp_data() { addIconRows(); }
    void sixteenPixelsAreSharp()
    {
        QFETCH(IconFactory, factory);
        const QImage image = factory().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(16, 16));
        int covered = 0;
        int partial = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                covered += alpha > 0;
                partial += alpha > 0 && alpha < 255;
            }
        }
        QVERIFY2(partial * 8 < covered, qPrintable(QString("%1 of %2 pixels half covered").arg(partial).arg(covered)));
    }
};

TALLY_GUI_TEST_MAIN(TestArtwork)
#include "ArtworkTest.moc"
