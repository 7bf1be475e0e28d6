// SPDX-License-Identifier: MIT
#include "look/BrushWipe.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(BrushWipe, EdgeRunsAheadOfTheShownPart)
{
    EXPECT_DOUBLE_EQ(BrushWipe::trailAt(0.5), 0.325);
    EXPECT_DOUBLE_EQ(BrushWipe::headAt(0.5), 0.675);
    EXPECT_DOUBLE_EQ(BrushWipe::trailAt(0), 0);
    EXPECT_DOUBLE_EQ(BrushWipe::headAt(0), 0);
    EXPECT_DOUBLE_EQ(BrushWipe::trailAt(1), 1);
    EXPECT_DOUBLE_EQ(BrushWipe::headAt(1), 1);
}

class WipedSquare final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::blue); }
};

// Alpha of the wiped square at its bottom-left corner, centre and top-right corner.
struct WipeAlphas
{
    int bottomLeft, centre, topRight;
};

WipeAlphas wipedAlphas(double progress, double pixelRatio)
{
    QWidget host;
    host.resize(60, 60);
    auto *square = new WipedSquare;
    square->setParent(&host);
    square->setGeometry(10, 10, 40, 40);
    square->setGraphicsEffect(new BrushWipe(progress));
    QPixmap canvas(host.size() * pixelRatio);
    canvas.setDevicePixelRatio(pixelRatio);
    canvas.fill(Qt::transparent);
    host.render(&canvas, {}, {}, QWidget::DrawChildren);
    const QImage image = canvas.toImage();
    const auto alpha = [&](int x, int y) {
        return image.pixelColor(int(x * pixelRatio), int(y * pixelRatio)).alpha();
    };
    return {alpha(10, 49), alpha(30, 30), alpha(49, 10)};
}

TEST(BrushWipe, RevealsTheWidgetFromTheBottomLeftCorner)
{
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(::testing::Message() << "pixel ratio " << ratio);
        const WipeAlphas none = wipedAlphas(0, ratio);
        EXPECT_EQ(none.bottomLeft + none.centre + none.topRight, 0);
        const WipeAlphas all = wipedAlphas(1, ratio);
        EXPECT_EQ(all.bottomLeft, 255);
        EXPECT_EQ(all.centre, 255);
        EXPECT_EQ(all.topRight, 255);
        // Halfway the soft edge spans the whole square:
        // location 0.4 → alpha 0.79, 0.5 → 0.5, 0.6 → 0.21.
        const WipeAlphas half = wipedAlphas(0.5, ratio);
        EXPECT_NEAR(half.bottomLeft, 0.79 * 255, 8);
        EXPECT_NEAR(half.centre, 0.5 * 255, 8);
        EXPECT_NEAR(half.topRight, 0.21 * 255, 8);
    }
}

} // namespace
} // namespace brivel
