// SPDX-License-Identifier: MIT
#include "foundation/ReadableText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// What `scrim`, then `cover`, show over a flat `ground`, as the raster engine blends them.
QColor shownOver(const QColor &ground, const QColor &scrim, const QColor &cover)
{
    QImage pixel(1, 1, QImage::Format_RGBA8888_Premultiplied);
    pixel.fill(ground);
    QPainter painter(&pixel);
    painter.fillRect(pixel.rect(), scrim);
    painter.fillRect(pixel.rect(), cover);
    painter.end();
    return pixel.pixelColor(0, 0);
}

TEST(ReadableText, TheScrimLetsTextReadOnWhiteAndOnBlack)
{
    const struct
    {
        const char *name;
        QColor text;
        QColor cover;
    } cases[] = {
        {"white text", Qt::white, Qt::transparent},
        {"near-black text", QColor(0x1D, 0x1D, 0x1F), Qt::transparent},
        {"middle grey", QColor(0x80, 0x80, 0x80), Qt::transparent},
        {"the Library's ivory", QColor(246, 239, 230), Qt::transparent},
        {"yellow", QColor(0xFF, 0xCC, 0x00), Qt::transparent},
        {"light text on a faint light fill", Qt::white, QColor(255, 255, 255, 40)},
        {"dark text on a faint tint", QColor(0x20, 0x20, 0x40), QColor(80, 40, 120, 60)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor scrim = ReadableText::scrimFor(c.text, ReadableText::minimumContrast, c.cover);
        for (const QColor ground : {QColor(Qt::white), QColor(Qt::black), QColor(0x77, 0x77, 0x77)})
            EXPECT_GE(ReadableText::contrast(c.text, shownOver(ground, scrim, c.cover)),
                      ReadableText::minimumContrast)
                << qPrintable(ground.name());
    }
}

TEST(ReadableText, AFillThatReadsAloneNeedsNoScrimAndTheTextColourFollowsTheGround)
{
    EXPECT_EQ(ReadableText::scrimFor(Qt::white, ReadableText::minimumContrast, QColor(20, 20, 60))
                  .alpha(),
              0);
    // Only as strong as it must be: white text asks for a black scrim about half opaque.
    const QColor scrim = ReadableText::scrimFor(Qt::white);
    EXPECT_EQ(scrim.rgb() & 0xFFFFFF, 0u);
    EXPECT_GT(scrim.alphaF(), 0.4);
    EXPECT_LT(scrim.alphaF(), 0.7);

    const QColor palette(0x1D, 0x1D, 0x1F);
    EXPECT_EQ(ReadableText::textColourOn(Qt::white, palette), palette);
    EXPECT_EQ(ReadableText::textColourOn(QColor(18, 6, 15), palette), QColor(Qt::white));
    EXPECT_NEAR(ReadableText::contrast(Qt::white, Qt::black), 21, 1e-9);
}

} // namespace
} // namespace brivel
