// SPDX-License-Identifier: MIT
#include "desktop/layer/WorldReveal.h"

#include "art/pixels/GaussianBlur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    const QSize small((image.width() + factor - 1) / factor,
                      (image.height() + factor - 1) / factor);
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

namespace {

// The part of the bloomed scene that can show (the mask's disc within the scene), in the
// scene's pixels, and where it sits in them. Only that disc and the blur's reach around it are
// worked on: early in a reveal the blur is wide but the disc tiny, late the disc is wide but the
// blur nearly gone.
struct BloomPart
{
    QImage pixels;
    QRect place;
};

BloomPart bloomVisiblePart(const Bloom &bloom, const QImage &scene)
{
    const double ratio = scene.devicePixelRatio();
    const QImage source = scene.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QPointF centre(source.width() / 2.0, source.height() / 2.0); // pixels
    const double radius = bloom.maskRadius(QSizeF(source.width(), source.height()) / ratio) * ratio;
    // A view's blur radius is the Gaussian's standard deviation, as for the Dock objects' glow.
    const double sigma = bloom.blurRadius() * ratio;

    const QRect visible = QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
                              .toAlignedRect()
                              .intersected(source.rect());
    const int reach = sigma > 0 ? int(std::ceil(3 * sigma)) + 1 : 0;
    const QRect worked = visible.adjusted(-reach, -reach, reach, reach).intersected(source.rect());

    // At the end of a reveal (and while its final state stays on) nothing is brightened or
    // blurred, so the scene is read as it is instead of copied.
    const bool untouched = bloom.brightness() == 0 && !(sigma > 0.25);
    QImage region = untouched ? source : source.copy(worked);
    const QPoint regionOrigin = untouched ? QPoint(0, 0) : worked.topLeft();
    brightenPremultiplied(region, bloom.brightness());
    region = bloomBlurred(region, sigma);

    QImage part(visible.size(), QImage::Format_RGBA8888_Premultiplied);
    part.fill(Qt::transparent);
    const double opaqueRadius = kBloomOpaqueStop * radius;
    const int dx = visible.left() - regionOrigin.x();
    for (int row = 0; row < visible.height(); ++row) {
        const uchar *from = region.constScanLine(visible.top() + row - regionOrigin.y()) + 4 * dx;
        uchar *to = part.scanLine(row);
        const double dy = visible.top() + row + 0.5 - centre.y();
        // Inside the opaque stop a row is a plain copy; only the fading ring is weighed pixel
        // by pixel, which keeps the late, nearly full-screen frames cheap.
        int innerBegin = visible.width();
        int innerEnd = innerBegin;
        if (std::abs(dy) < opaqueRadius) {
            const double half = std::sqrt(opaqueRadius * opaqueRadius - dy * dy);
            const double middle = centre.x() - visible.left();
            innerBegin = std::max(0, int(std::ceil(middle - half - 0.5)));
            innerEnd = std::min(visible.width(), int(std::floor(middle + half - 0.5)) + 1);
            if (innerEnd > innerBegin)
                std::memcpy(to + 4 * innerBegin, from + 4 * innerBegin,
                            4 * size_t(innerEnd - innerBegin));
            else
                innerBegin = innerEnd = visible.width();
        }
        for (int x = 0; x < visible.width(); ++x) {
            if (x == innerBegin) {
                x = innerEnd - 1;
                continue;
            }
            const double distance = std::hypot(visible.left() + x + 0.5 - centre.x(), dy);
            if (distance >= radius)
                continue;
            const double coverage = distance <= opaqueRadius
                                        ? 1.0
                                        : (radius - distance) / (radius - opaqueRadius);
            // Fixed point with rounding: the ring can be millions of pixels late in a reveal.
            const unsigned weight = unsigned(coverage * 65536 + 0.5);
            for (int c = 0; c < 4; ++c)
                to[4 * x + c] = uchar((from[4 * x + c] * weight + 32768) >> 16);
        }
    }
    return {part, visible};
}

} // namespace

QRadialGradient Bloom::maskGradient(const QRectF &rect) const
{
    QRadialGradient gradient(rect.center(), maskRadius(rect.size()));
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(kBloomOpaqueStop, Qt::black);
    gradient.setColorAt(1, Qt::transparent);
    return gradient;
}

QImage Bloom::applied(const QImage &scene) const
{
    if (scene.isNull())
        return {};
    const BloomPart part = bloomVisiblePart(*this, scene);
    QImage result(scene.size(), QImage::Format_RGBA8888_Premultiplied);
    result.fill(Qt::transparent);
    for (int row = 0; row < part.place.height(); ++row)
        std::memcpy(result.scanLine(part.place.top() + row) + 4 * part.place.left(),
                    part.pixels.constScanLine(row), 4 * size_t(part.place.width()));
    result.setDevicePixelRatio(scene.devicePixelRatio());
    return result;
}

void Bloom::paint(QPainter &painter, const QRectF &rect, const QImage &scene) const
{
    if (scene.isNull())
        return;
    // Only the visible part is drawn, at its place in `rect`: no full-size picture is made.
    const BloomPart part = bloomVisiblePart(*this, scene);
    const double sx = rect.width() / scene.width();
    const double sy = rect.height() / scene.height();
    painter.drawImage(QRectF(rect.x() + part.place.x() * sx, rect.y() + part.place.y() * sy,
                             part.place.width() * sx, part.place.height() * sy),
                      part.pixels);
}

void Hold::paint(QPainter &painter, const QRectF &rect, const QImage &scene) const
{
    if (!scene.isNull())
        painter.drawImage(rect, scene);
}

} // namespace brivel::WorldReveal
