// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightView.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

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
                DockLightView{look, false}.paint(painter, QRectF(4, 4, 32, 32));
            }
            canvas.save(QStringLiteral("/tmp/tile-tilemenu-light-%1-%2x.png")
                            .arg(on ? QStringLiteral("on") : QStringLiteral("off"))
                            .arg(scale));
            const auto at = [&](double x, double y) {
                return canvas.pixelColor(int(x * scale), int(y * scale));
            };
            // The bloom covers the top-left quarter of the frame, the lit picture the rest.
            EXPECT_EQ(at(10, 10), on ? QColor(Qt::white) : QColor(Qt::transparent));
            EXPECT_EQ(at(30, 30), on ? QColor(Qt::yellow) : QColor(Qt::transparent));
            EXPECT_EQ(at(2, 2).alpha(), 0);
        }
    }
}

} // namespace
} // namespace brivel
