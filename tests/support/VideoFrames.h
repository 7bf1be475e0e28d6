// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

namespace brivel::test {

/// `image` as a camera would hand it over: a BGRA video frame in memory. (Needs Qt Multimedia.)
inline QVideoFrame videoFrameOf(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(argb.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y),
                    size_t(argb.width()) * 4);
    frame.unmap();
    return frame;
}

/// A frame-sized picture, red on its left half and blue on its right.
inline QImage redLeftBlueRight(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

} // namespace brivel::test
