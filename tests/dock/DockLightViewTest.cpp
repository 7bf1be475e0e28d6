// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightView.h"

#include "dock/shelf/DockLightBands.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

PaintedImage lightViewPicture(QColor color, QRect area)
{
    QImage image(16, 16, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter(&image).fillRect(area, color);
    return PaintedImage(image);
}

TEST(DockLightViewTest, DrawsTheLitPictureAndBloomOnlyWhileOn)
{
    DockLightLook look;
    look.unlit = lightViewPicture(Qt::darkGray, QRect(0, 0, 16, 16));
    look.lit = lightViewPicture(Qt::yellow, QRect(0, 0, 16, 16));
    look.bloom = lightViewPicture(Qt::white, QRect(0, 0, 8, 8));

    for (const bool on : {true, false}) {
        for (const int scale : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "on " << on << ", scale " << scale);
            look.isOn = on;
            QImage canvas(40 * scale, 40 * scale, QImage::Format_RGBA8888_Premultiplied);
            canvas.setDevicePixelRatio(scale);
            canvas.fill(Qt::transparent);
            {
                QPainter painter(&canvas);
                DockLightView{look, false, std::nullopt}.paint(painter, QRectF(4, 4, 32, 32));
            }
            canvas.save(QStringLiteral("/tmp/tile-tilemenu-light-%1-%2x.png")
                            .arg(on ? QStringLiteral("on") : QStringLiteral("off"))
                            .arg(scale));
            const auto at = [&](double x, double y) {
                return canvas.pixelColor(int(x * scale), int(y * scale));
            };
            // The bloom adds to the top-left quarter of the frame at 0.35, the lit picture
            // covers the rest.
            EXPECT_EQ(at(10, 10), on ? QColor(255, 255, 88) : QColor(Qt::transparent));
            EXPECT_EQ(at(30, 30), on ? QColor(Qt::yellow) : QColor(Qt::transparent));
            EXPECT_EQ(at(2, 2).alpha(), 0);
        }
    }
}

TEST(DockLightViewTest, TheBehavioursOpacityDimsTheLightAndALookWithoutBloomDrawsNone)
{
    DockLightLook look;
    look.lit = lightViewPicture(Qt::yellow, QRect(0, 0, 16, 16));
    look.isOn = false; // the fading opacity decides, not the state
    QImage canvas(32, 32, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        DockLightView{look, false, 0.5}.paint(painter, QRectF(0, 0, 32, 32));
    }
    EXPECT_NEAR(canvas.pixelColor(4, 4).alphaF(), 0.5, 0.01);
    EXPECT_NEAR(canvas.pixelColor(4, 4).redF(), 1.0, 0.01);
}

TEST(DockLightViewTest, BandsDrawExactlyWhatOneDrawWouldWithoutSeams)
{
    // A picture taller than several bands, with a different colour on every row.
    QImage picture(90, 3 * DockLightBands::bandRows + 13, QImage::Format_ARGB32_Premultiplied);
    QLinearGradient ramp(0, 0, 0, picture.height());
    ramp.setColorAt(0, QColor(250, 10, 40, 200));
    ramp.setColorAt(1, QColor(20, 240, 90, 60));
    QPainter(&picture).fillRect(picture.rect(), ramp);
    for (const double ratio : {1.0, 2.0}) {
        QImage once(300, 300, QImage::Format_RGBA8888_Premultiplied);
        once.setDevicePixelRatio(ratio);
        once.fill(QColor(40, 30, 25));
        QImage banded = once.copy();
        // A rectangle off the pixel grid is first put on it.
        const std::optional<DockLightBands::Snapped> snapped = [&] {
            QPainter painter(&banded);
            return DockLightBands::snapped(painter,
                                           QRectF(10.3, 7.8, 45, picture.height() / ratio));
        }();
        ASSERT_TRUE(snapped);
        EXPECT_EQ(snapped->pixels, QSize(int(std::lround(45 * ratio)), picture.height()));
        const QImage sized = picture.scaled(snapped->pixels);
        for (QImage *canvas : {&once, &banded}) {
            QPainter painter(canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(0.8);
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            if (canvas == &once)
                painter.drawImage(snapped->rect, sized);
            else
                DockLightBands::draw(painter, snapped->rect, sized);
        }
        EXPECT_EQ(banded, once) << ratio;
    }
}

} // namespace
} // namespace brivel
