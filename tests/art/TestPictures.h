// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace brivel::test {

/// Small picture builders for the pixel tools' tests and benchmarks. Every picture is
/// Format_RGBA8888_Premultiplied in sRGB.

/// A picture of `width` × `height` filled with `color` (transparent by default).
QImage canvas(int width, int height, const QColor &color = Qt::transparent);
/// Paints an antialiased disc; `antialiased` false gives hard edges (exact pixel counts).
void paintDisc(QImage &picture, QPointF centre, double radius, const QColor &color,
               bool antialiased = true);
/// Fills `rect` with `color`, replacing what was there (alpha included).
void paintRect(QImage &picture, const QRect &rect, const QColor &color);
/// The raw bytes (red, green, blue, alpha) of pixel (x, y).
struct Rgba
{
    int red, green, blue, alpha;
    friend bool operator==(const Rgba &, const Rgba &) = default;
};
Rgba pixelAt(const QImage &picture, int x, int y);
/// `picture` encoded as a file of `format` ("PNG", "JPEG"), as an image model would send it.
QByteArray encoded(const QImage &picture, const char *format);

/// The warm paper backdrop the sheet and isolation tests paint their shapes on.
inline const QColor kCream(240, 230, 200);

} // namespace brivel::test
