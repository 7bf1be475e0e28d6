// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPainter>

namespace brivel::test {

/// A colourful painting: red across, green down, with a dark disc so it has a clear subject.
/// `flip` mirrors the red ramp, which makes a painting unlike the unflipped one.
inline QImage vignettePainting(int side, bool flip = false)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int across = flip ? side - 1 - x : x;
            image.setPixelColor(x, y, QColor(255 * across / side, 255 * y / side, 128));
        }
    }
    QPainter painter(&image);
    painter.setBrush(QColor(20, 20, 60));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(side / 4, side / 3, side / 3, side / 3));
    return image;
}

} // namespace brivel::test
