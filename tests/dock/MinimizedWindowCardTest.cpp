// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedWindowCard.h"

#include "ViewPixels.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

PaintedImage cardPicture(const QColor &color, const QSize &size = QSize(64, 64))
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return PaintedImage(image);
}

MinimizedWindowCard cardWith(std::optional<PaintedImage> thumbnail, double size = 58.88)
{
    DockStyle style = DockStyle::standard();
    style.frameColor = ThemeColor(0, 0, 1, 0.3);
    style.trimColor = ThemeColor(1, 1, 1, 0.5);
    style.shadowColor = ThemeColor(0, 0, 0, 1);
    return MinimizedWindowCard{std::move(thumbnail), cardPicture(Qt::red), style, size};
}

TEST(MinimizedWindowCard, LayoutOfATileOfSixtyFour)
{
    const QRectF slot(0, 0, 64, 64);
    const MinimizedWindowCard::Layout at = cardWith(std::nullopt).layout(slot);
    const QPointF centre(32, 32);
    EXPECT_EQ(at.plate.center(), centre);
    EXPECT_DOUBLE_EQ(at.plate.width(), 58.88);
    EXPECT_DOUBLE_EQ(at.radius, 8.2432);
    EXPECT_DOUBLE_EQ(at.thumbnailRadius, 4.1216);
    EXPECT_NEAR(at.thumbnail.left() - at.plate.left(), 4.1216, 1e-9);
    EXPECT_NEAR(at.plate.bottom() - at.thumbnail.bottom(), 4.1216, 1e-9);
    EXPECT_DOUBLE_EQ(at.centredIcon.width(), 0.72 * 58.88);
    EXPECT_EQ(at.centredIcon.center(), centre);
    EXPECT_DOUBLE_EQ(at.cornerIcon.width(), 24.7296);
    EXPECT_DOUBLE_EQ(at.cornerIcon.height(), 24.7296);
    // Hanging past the bottom-right corner by 4.1216 each way.
    EXPECT_NEAR(at.cornerIcon.right() - at.plate.right(), 4.1216, 1e-9);
    EXPECT_NEAR(at.cornerIcon.bottom() - at.plate.bottom(), 4.1216, 1e-9);
}

// With a thumbnail: the window fills the plate inside its inset and the app's icon hangs over the
// corner. Without: one large centred icon, nothing past the corner.
TEST(MinimizedWindowCard, ThumbnailWithCornerIconOrTheIconAlone)
{
    const QRectF slot(0, 0, 80, 80); // the card of 58.88 sits from 10.56 to 69.44
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage withThumbnail = paintedView(slot.size(), ratio, [&](QPainter &painter) {
            cardWith(cardPicture(Qt::green, QSize(200, 120))).paint(painter, slot);
        });
        EXPECT_EQ(viewPixel(withThumbnail, 30, 30), QColor(Qt::green));
        EXPECT_EQ(viewPixel(withThumbnail, 70, 70), QColor(Qt::red)); // corner icon, past the plate
        EXPECT_GT(viewPixel(withThumbnail, 74.5, 60).alpha(), 0);     // its shadow

        const QImage alone = paintedView(slot.size(), ratio, [&](QPainter &painter) {
            cardWith(std::nullopt).paint(painter, slot);
        });
        EXPECT_EQ(viewPixel(alone, 30, 30), QColor(Qt::red));
        EXPECT_EQ(viewPixel(alone, 71, 71).alpha(), 0);
        EXPECT_EQ(viewPixel(alone, 40, 66.5).red(), 0); // below the centred icon: plate only
    }
}

// A frame colour at alpha 0.3 still fills the plate at 0.85; the trim keeps its own alpha.
TEST(MinimizedWindowCard, PlateAtEightyFiveHundredthsBorderAtTheTrimsAlpha)
{
    const QRectF slot(0, 0, 80, 80);
    const QImage image = paintedView(
        slot.size(), 1, [&](QPainter &painter) { cardWith(std::nullopt).paint(painter, slot); });
    const QColor plate = viewPixel(image, 40, 66.5);
    EXPECT_NEAR(plate.alphaF(), 0.85, 1.5 / 255);
    EXPECT_EQ(plate.blue(), 255);
    // The border's pixel: white at 0.5 over the plate.
    const QColor border = viewPixel(image, 40, 11.5);
    EXPECT_GT(border.red(), 100);
}

TEST(MinimizedWindowCard, ASizeThatIsNotPositiveDrawsNothing)
{
    const QImage image = paintedView(QSizeF(40, 40), 1, [&](QPainter &painter) {
        cardWith(cardPicture(Qt::green), 0).paint(painter, QRectF(0, 0, 40, 40));
        cardWith(cardPicture(Qt::green), -10).paint(painter, QRectF(0, 0, 40, 40));
    });
    QImage clear(image.size(), image.format());
    clear.fill(Qt::transparent);
    clear.setDevicePixelRatio(image.devicePixelRatio());
    EXPECT_EQ(image, clear);
}

} // namespace
} // namespace brivel::test
