// SPDX-License-Identifier: MIT
#include "folders/FolderWash.h"
#include "folders/SceneFolderIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace brivel {
namespace {

void expectWashColor(const ThemeColor &color, double red, double green, double blue)
{
    EXPECT_NEAR(color.red(), red, 1e-9);
    EXPECT_NEAR(color.green(), green, 1e-9);
    EXPECT_NEAR(color.blue(), blue, 1e-9);
    EXPECT_DOUBLE_EQ(color.alpha(), 1.0);
}

TEST(FolderWash, ColoursLeanTowardTheOpaqueBackground)
{
    ThemePalette palette;
    palette.accent = ThemeColor(1, 0, 0, 0.5);
    palette.background = ThemeColor(0, 0, 1, 1);
    palette.surface = ThemeColor(1.5, -0.2, 0, 1);
    const QList<ThemeColor> wash = FolderWash::colors(palette);
    ASSERT_EQ(wash.size(), 4);
    expectWashColor(wash[0], 0.65, 0, 0.35);
    expectWashColor(wash[1], 0.65, 0, 0.35); // 1.5 and −0.2 clamp to 1 and 0 before mixing
    expectWashColor(wash[2], 0, 0, 1);
    expectWashColor(wash[3], 0.65, 0, 0.35);
}

TEST(FolderWash, DriftsUntilColoursChangeAndNeverWithReduceMotion)
{
    FolderWash wash;
    EXPECT_TRUE(wash.testAttribute(Qt::WA_TransparentForMouseEvents));
    const QList<ThemeColor> colors{ThemeColor(1, 0, 0), ThemeColor(0, 0, 1)};
    wash.setColors(colors);
    const QVariantAnimation *drift = wash.drift();
    ASSERT_TRUE(drift);
    EXPECT_EQ(drift->duration(), 9000);
    wash.setColors(colors);
    EXPECT_EQ(wash.drift(), drift); // equal colours keep the running drift
    wash.setColors({ThemeColor(0, 1, 0), ThemeColor(0, 0, 1)});
    EXPECT_NE(wash.drift(), nullptr);

    wash.setReduceMotion(true);
    EXPECT_EQ(wash.drift(), nullptr);
    wash.setColors(colors);
    EXPECT_EQ(wash.drift(), nullptr);
}

TEST(FolderWash, RendersForReview)
{
    ThemePalette palette;
    palette.accent = ThemeColor(0.9, 0.45, 0.2);
    palette.surface = ThemeColor(0.95, 0.85, 0.6);
    palette.background = ThemeColor(0.15, 0.3, 0.45);
    for (int scale : {1, 2}) {
        QImage image(128 * scale, 96 * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        QPainter painter(&image);
        SceneFolderIcon::paintWash(painter, QRectF(0, 0, 60, 96), FolderWash::colors(palette), 0.0);
        SceneFolderIcon::paintWash(painter, QRectF(68, 0, 60, 96), FolderWash::colors(palette), 1.0);
        painter.end();
        const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR");
        if (!dir.isEmpty())
            image.save(dir + QStringLiteral("/wash@%1x.png").arg(scale));
        // The first diagonal starts in the top-left corner with the accent wash.
        EXPECT_GT(image.pixelColor(scale, scale).red(), image.pixelColor(scale, 94 * scale).red());
    }
}

} // namespace
} // namespace brivel
