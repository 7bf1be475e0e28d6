// SPDX-License-Identifier: MIT
// Names and widget faces over the wallpaper: drawn over a white, a black, a mid-grey and a dark
// red wallpaper at 1x and 2x, the text's pixels reach 4.5:1 against the ground right beside them.
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "desktop/widgets/WidgetTextLine.h"

#include "DesktopLayerFakes.h"
#include "foundation/ReadableText.h"
#include "recipe/ThemeArtwork.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace brivel {
namespace {

struct Wallpaper
{
    const char *name;
    QColor colour;
};

const Wallpaper kWallpapers[] = {
    {"white", QColor(Qt::white)},
    {"black", QColor(Qt::black)},
    {"midGrey", QColor(128, 128, 128)},
    {"darkRed", QColor(110, 18, 20)},
};

// The pixel in `area` (device pixels) nearest in colour to `wanted`: a glyph's core.
QColor nearestPixel(const QImage &image, const QRect &area, const QColor &wanted)
{
    QColor best;
    int bestDistance = std::numeric_limits<int>::max();
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green())
                          + std::abs(c.blue() - wanted.blue());
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

// With BRIVEL_RENDER_DIR set, each picture is kept there to be looked at.
QImage renderedOver(QWidget &view, const QColor &wallpaper, int scale, const QString &name)
{
    QImage image(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(wallpaper);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty())
        image.save(QStringLiteral("%1/%2-%3@%4x.png").arg(dir, name, wallpaper.name()).arg(scale));
    return image;
}

QRect devicePixels(const QRectF &rect, int scale)
{
    return QRectF(rect.topLeft() * scale, rect.size() * scale).toAlignedRect();
}

struct LabelLook
{
    const char *name;
    QColor label;
    QColor shadow;
};

TEST(ReadableDesktopText, IconNamesReadOverAnyWallpaperAtEveryScale)
{
    const LabelLook looks[] = {
        {"lightNames", QColor(Qt::white), QColor(0, 0, 0, 191)},
        {"darkNames", QColor(40, 30, 30), QColor(255, 255, 255, 128)},
        {"midNames", QColor(150, 60, 60), QColor(0, 0, 0, 0)},
    };
    test::RecordingItemActions handler;
    DesktopItem item;
    item.name = item.displayName = QStringLiteral("Budget.csv");
    item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/Budget.csv"));
    for (const LabelLook &look : looks) {
        DesktopStyle style = DesktopStyle::standard();
        style.labelPlacement = LabelPlacement::Below;
        style.labelColor = ThemeColor(look.label.redF(), look.label.greenF(), look.label.blueF());
        style.labelShadowColor = ThemeColor(look.shadow.redF(), look.shadow.greenF(),
                                            look.shadow.blueF(), look.shadow.alphaF());
        DesktopIconGrid icon;
        test::showOneIcon(icon, item, ThemedIcon(), false, &handler, false, style);

        QFont font = style.labelFont;
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.labelTracking);
        const QFontMetricsF metrics(font);
        const double textWidth = metrics.horizontalAdvance(item.displayName);
        const QRectF art = icon.artworkRect(item.url);
        const double top = art.bottom() + style.labelSpacing;
        const QRectF text(art.center().x() - textWidth / 2, top, textWidth, metrics.height());
        // Beside the first letter, where nothing but what lies under the name is drawn.
        const QPointF beside(text.left() - 2.5, text.center().y());
        for (const Wallpaper &wallpaper : kWallpapers)
            for (const int scale : {1, 2}) {
                SCOPED_TRACE(std::string(look.name) + " over " + wallpaper.name + " at "
                             + std::to_string(scale) + "x");
                const QImage image = renderedOver(icon, wallpaper.colour, scale,
                                                  QLatin1String(look.name));
                const QColor ground = image.pixelColor((beside * scale).toPoint());
                const QColor glyph = nearestPixel(image, devicePixels(text, scale), look.label);
                EXPECT_LT(ReadableText::contrast(glyph, look.label), 1.2) << "no glyph core found";
                EXPECT_GE(ReadableText::contrast(glyph, ground), ReadableText::minimumContrast)
                    << qPrintable(glyph.name()) << " on " << qPrintable(ground.name());
            }
    }
}

// A face that draws one line in the text colour its surface hands it.
class LineFace final : public QWidget
{
public:
    void setStyle(const DesktopStyle &style)
    {
        handed = style;
        update();
    }
    DesktopStyle handed;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QFont font = handed.widgetTimeFont;
        WidgetTextLine{QStringLiteral("10:42"), font, handed.widgetTextColor.toQColor()}.paint(
            painter, QRectF(rect()).adjusted(width() / 3.0, 0, 0, 0));
    }
};

struct SurfaceLook
{
    const char *name;
    ThemeColor text;
    ThemeColor fill;
    WidgetMaterial material;
};

TEST(ReadableDesktopText, WidgetFacesReadOverAnyWallpaperAtEveryScale)
{
    const SurfaceLook looks[] = {
        {"lightTextOnTint", ThemeColor(1, 1, 1), ThemeColor(0, 0, 0, 0.15), WidgetMaterial::Solid},
        {"darkTextOnHaze", ThemeColor(0.2, 0.15, 0.15), ThemeColor(1, 1, 1, 0.1),
         WidgetMaterial::Solid},
        {"lightTextOnGlass", ThemeColor(1, 1, 1), ThemeColor(0, 0, 0, 0), WidgetMaterial::Glass},
        {"lightTextOnLightFill", ThemeColor(1, 1, 1), ThemeColor(0.9, 0.9, 0.9, 0.3),
         WidgetMaterial::Solid},
    };
    for (const SurfaceLook &look : looks) {
        DesktopStyle style = DesktopStyle::standard();
        style.widgetTextColor = look.text;
        style.widgetFill = look.fill;
        style.widgetMaterial = look.material;
        style.widgetBorderWidth = 0;
        auto *face = new LineFace;
        ThemedWidgetSurface surface(style.widgetSize, face);
        surface.setStyle(style);
        surface.placeBody(QRectF(QPointF(10, 10), style.widgetSize));
        const QRectF content = ThemedWidgetSurface::contentRect(style, style.widgetSize)
                                   .translated(surface.outset().left(), surface.outset().top());
        const QColor wanted = face->handed.widgetTextColor.toQColor();
        for (const Wallpaper &wallpaper : kWallpapers)
            for (const int scale : {1, 2}) {
                SCOPED_TRACE(std::string(look.name) + " over " + wallpaper.name + " at "
                             + std::to_string(scale) + "x");
                const QImage image = renderedOver(surface, wallpaper.colour, scale,
                                                  QLatin1String(look.name));
                // The face's left third holds no text: the surface alone.
                const QPointF groundPoint(content.left() + content.width() / 6,
                                          content.center().y());
                const QColor ground = image.pixelColor((groundPoint * scale).toPoint());
                const QColor glyph = nearestPixel(image, devicePixels(content, scale), wanted);
                EXPECT_LT(ReadableText::contrast(glyph, wanted), 1.2) << "no glyph core found";
                EXPECT_GE(ReadableText::contrast(glyph, ground), ReadableText::minimumContrast)
                    << qPrintable(glyph.name()) << " on " << qPrintable(ground.name());
            }
    }
}

TEST(ReadableDesktopText, AWidgetLookThatReadsEverywhereIsKeptAsTheWorldChoseIt)
{
    DesktopStyle style = DesktopStyle::standard();
    style.widgetTextColor = ThemeColor(1, 1, 1);
    style.widgetSecondaryTextColor = ThemeColor(0.85, 0.85, 0.85);
    style.widgetFill = ThemeColor(0.1, 0.1, 0.2, 0.9);
    const DesktopStyle readable = ThemedWidgetSurface::readableStyle(style, style.widgetSize);
    EXPECT_EQ(readable.widgetFill, style.widgetFill);
    EXPECT_EQ(readable.widgetTextColor, style.widgetTextColor);
    EXPECT_EQ(readable.widgetSecondaryTextColor, style.widgetSecondaryTextColor);

    // The standard light tint does not read over a white wallpaper: only its opacity grows.
    const DesktopStyle standard = DesktopStyle::standard();
    const DesktopStyle mended = ThemedWidgetSurface::readableStyle(standard, standard.widgetSize);
    EXPECT_GT(mended.widgetFill.alpha(), standard.widgetFill.alpha());
    EXPECT_EQ(mended.widgetFill.withAlpha(1), standard.widgetFill.withAlpha(1));
    EXPECT_EQ(mended.widgetTextColor, standard.widgetTextColor);
}

TEST(ReadableDesktopText, AKeptChoiceHoldsNoneOfItsWorldsPictures)
{
    // The widgets' choices outlive the world they were made for: its painting must go with it.
    DesktopStyle style = DesktopStyle::standard();
    style.widgetFill = ThemeColor(0.2, 0.3, 0.1, 0.7);
    QImage painting(64, 36, QImage::Format_RGB32);
    painting.fill(Qt::darkGreen);
    auto artwork = std::make_shared<const ThemeArtwork>(
        QStringLiteral("a1"), painting, QMap<IconCategory, QImage>(), ArtAnalysis());
    const std::weak_ptr<const ThemeArtwork> watched = artwork;
    style.artwork = std::move(artwork);
    const ThemeColor chosenFill =
        ThemedWidgetSurface::readableStyle(style, style.widgetSize).widgetFill;
    style.artwork.reset();
    EXPECT_TRUE(watched.expired());
    // The choice still serves the same look without a painting.
    EXPECT_EQ(ThemedWidgetSurface::readableStyle(style, style.widgetSize).widgetFill, chosenFill);
}

} // namespace
} // namespace brivel
