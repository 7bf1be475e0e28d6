// SPDX-License-Identifier: MIT
#include "symbols/CategoryGlyph.h"

#include "foundation/Luminance.h"

#include <QColor>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

ThemePalette glyphPalette(const ThemeColor &surface, const ThemeColor &accent)
{
    ThemePalette palette;
    palette.surface = surface;
    palette.accent = accent;
    return palette;
}

// The pixel of the symbol farthest in colour from the disc: the symbol's own colour.
QColor strongestSymbolPixel(const QImage &glyph, const QColor &disc)
{
    QColor strongest = disc;
    int bestDistance = -1;
    for (int y = 70; y < 186; ++y) {
        for (int x = 70; x < 186; ++x) {
            const QColor pixel = glyph.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - disc.red())
                                 + std::abs(pixel.green() - disc.green())
                                 + std::abs(pixel.blue() - disc.blue());
            if (distance > bestDistance) {
                bestDistance = distance;
                strongest = pixel;
            }
        }
    }
    return strongest;
}

TEST(CategoryGlyph, EveryCategoryIsADiscWithItsSymbol)
{
    const ThemePalette palette = glyphPalette(ThemeColor(0.95, 0.92, 0.85),
                                              ThemeColor(0.2, 0.35, 0.6));
    const QColor disc = palette.surface.toQColor();
    for (const AppSymbolCategory category : allAppSymbolCategories()) {
        SCOPED_TRACE(rawValue(category).toStdString());
        const QImage glyph = drawCategoryGlyph(category, palette);
        ASSERT_EQ(glyph.size(), QSize(256, 256));
        EXPECT_EQ(qAlpha(glyph.pixel(2, 2)), 0);
        EXPECT_EQ(qAlpha(glyph.pixel(128, 128)), 255);
        // The symbol file is there and drawn: something inside differs clearly from the disc.
        const QColor symbol = strongestSymbolPixel(glyph, disc);
        EXPECT_GT(std::abs(symbol.red() - disc.red()) + std::abs(symbol.blue() - disc.blue()), 200);
    }
}

TEST(CategoryGlyph, AnAccentLikeTheSurfaceStillGivesALegibleSymbol)
{
    const ThemeColor same(0.5, 0.45, 0.4);
    const QImage glyph = drawCategoryGlyph(AppSymbolCategory::Music, glyphPalette(same, same));
    const QColor symbol = strongestSymbolPixel(glyph, same.toQColor());
    const double ratio = contrastRatio(
        relativeLuminance(symbol.redF(), symbol.greenF(), symbol.blueF()), relativeLuminance(same));
    EXPECT_GE(ratio, 4.5);
}

} // namespace
} // namespace brivel::test
