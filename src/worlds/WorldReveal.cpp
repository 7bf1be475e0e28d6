// SPDX-License-Identifier: MIT
#include "worlds/WorldReveal.h"

#include "art/pixels/GaussianBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel::WorldReveal {

namespace {

// The mask's stops: opaque up to this fraction of its radius, then a linear fade to clear.
constexpr double kBloomOpaqueStop = 0.65;

// SwiftUI-style premultiplied brightness: `amount` of full white is added to every colour
// channel, in proportion to the pixel's own coverage so transparent pixels stay transparent.
void brightenPremultiplied(QImage &image, double amount)
{
    if (amount == 0)
        return;
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            uchar *px = line + 4 * x;
            const double alpha = px[3];
            for (int c = 0; c < 3; ++c)
                px[c] = uchar(std::clamp(std::lround(px[c] + amount * alpha), 0L, long(px[3])));
        }
    }
}

// A Gaussian blur of `sigma` pixels. A wide blur is run on a smaller copy: the picture it
// yields has no detail finer than the kernel, so little is lost, and a full-screen reveal at
// 2x stays affordable frame by frame.
QImage bloomBlurred(const QImage &image, double sigma)
{
    if (!(sigma > 0.25))
        return image;
    const int factor = sigma >= 4 ? int(sigma / 2) : 1;
    if (factor == 1) {
        const QImage blurred = GaussianBlur::blurred(image, sigma);
        return blurred.isNull() ? image : blurred;
    }
    const QSize small((image.width() + factor - 1) / factor, (image.height() + factor - 1) / factor);
    const QImage reduced = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage blurred = GaussianBlur::blurred(reduced, sigma / factor);
    if (blurred.isNull())
        return image;
    return blurred.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

Transition transition(bool reduceMotion)
{
    return reduceMotion ? Transition::Opacity : Transition::Bloom;
}

double Bloom::maskRadius(QSizeF size) const
{
    const double halfDiagonal = std::hypot(size.width(), size.height()) / 2;
    return std::max(1.0, progress * halfDiagonal * 1.35);
}

QImage Bloom::applied(const QImage &scene) const
{
    if (scene.isNull())
        return {};
    const double ratio = scene.devicePixelRatio();
    const QImage source = scene.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QPointF centre(source.width() / 2.0, source.height() / 2.0); // pixels
    const double radius = maskRadius(QSizeF(source.width(), source.height()) / ratio) * ratio;
    const double sigma = blurRadius() / 2 * ratio; // a blur radius is two standard deviations

    // Only the mask's disc can show, so only it (and the blur's reach around it) is worked on:
    // early in a reveal the blur is wide but the disc tiny, late the disc is wide but the blur
    // gone.
    const QRect visible = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
                              .toAlignedRect()
                              .intersected(source.rect());
    const int reach = sigma > 0 ? int(std::ceil(3 * sigma)) + 1 : 0;
    const QRect worked = visible.adjusted(-reach, -reach, reach, reach).intersected(source.rect());

    QImage region = source.copy(worked);
    brightenPremultiplied(region, brightness());
    region = bloomBlurred(region, sigma);

    QImage result(source.size(), QImage::Format_RGBA8888_Premultiplied);
    result.fill(Qt::transparent);
    const double opaqueRadius = kBloomOpaqueStop * radius;
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const uchar *from = region.constScanLine(y - worked.top());
        uchar *to = result.scanLine(y);
        const double dy = y + 0.5 - centre.y();
        for (int x = visible.left(); x <= visible.right(); ++x) {
            const double distance = std::hypot(x + 0.5 - centre.x(), dy);
            const double coverage = distance <= opaqueRadius ? 1.0
                : distance >= radius                         ? 0.0
                                     : (radius - distance) / (radius - opaqueRadius);
            if (coverage == 0)
                continue;
            const uchar *in = from + 4 * (x - worked.left());
            uchar *out = to + 4 * x;
            for (int c = 0; c < 4; ++c)
                out[c] = coverage == 1 ? in[c] : uchar(std::lround(in[c] * coverage));
        }
    }
    result.setDevicePixelRatio(ratio);
    return result;
}

void Bloom::paint(QPainter &painter, const QRectF &rect, const QImage &scene) const
{
    const QImage bloomed = applied(scene);
    if (!bloomed.isNull())
        painter.drawImage(rect, bloomed);
}

void Hold::paint(QPainter &painter, const QRectF &rect, const QImage &scene) const
{
    if (!scene.isNull())
        painter.drawImage(rect, scene);
}

} // namespace brivel::WorldReveal
