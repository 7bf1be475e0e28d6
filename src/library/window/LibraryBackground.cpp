// SPDX-License-Identifier: MIT
#include "library/window/LibraryBackground.h"

#include "art/pixels/GaussianBlur.h"
#include "ui/BrivelColors.h"
#include "foundation/SplitMix64.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr std::uint64_t kBackdropSeed = 1366425617;
constexpr int kBackdropGlowCount = 9;
constexpr double kBackdropBlurPoints = 60;
// The glows are broad and blurred far beyond any detail, so they are drawn and blurred at a
// quarter of the canvas in each dimension and scaled up: the same look at a sixteenth of the work.
constexpr double kBackdropBufferFactor = 0.25;

} // namespace

LibraryBackground::LibraryBackground(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QList<LibraryBackground::Glow> LibraryBackground::glows(QSizeF size)
{
    // Recomputed from the seed on every call: nine glows cost nothing, and nothing is stored.
    SplitMix64 random(kBackdropSeed);
    const double width = size.width();
    const double height = size.height();
    const double larger = std::max(width, height);
    QList<Glow> result;
    result.reserve(kBackdropGlowCount);
    for (int i = 0; i < kBackdropGlowCount; ++i) {
        const double ux = random.uniform(0, 1);
        const double uy = random.uniform(0, 1);
        const double ur = random.uniform(0, 1);
        const double rx = larger * (0.25 + 0.45 * ur);
        QColor colour;
        if (i % 3 == 0)
            colour = BrivelColors::withOpacity(BrivelColors::gold, 0.06);
        else if (i % 2 == 1)
            colour = BrivelColors::withOpacity(BrivelColors::glowPlum, 0.32);
        else
            colour = BrivelColors::withOpacity(BrivelColors::glowWine, 0.32);
        result.append(Glow{QPointF(ux * width, uy * height), QSizeF(rx, rx * 0.5), colour});
    }
    return result;
}

QImage LibraryBackground::render(QSize size, qreal scale)
{
    if (size.isEmpty() || !(scale > 0))
        return {};
    const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
    if (pixels.isEmpty())
        return {};

    const QSize bufferSize(std::max(1, qRound(size.width() * kBackdropBufferFactor)),
                           std::max(1, qRound(size.height() * kBackdropBufferFactor)));
    QImage glowBuffer(bufferSize, QImage::Format_RGBA8888_Premultiplied);
    glowBuffer.fill(Qt::transparent);
    {
        QPainter painter(&glowBuffer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.scale(double(bufferSize.width()) / size.width(),
                      double(bufferSize.height()) / size.height());
        for (const Glow &glow : glows(QSizeF(size))) {
            painter.setBrush(glow.colour);
            painter.drawEllipse(glow.centre, glow.radii.width(), glow.radii.height());
        }
    }
    // Only the glows are blurred: the ground is one flat colour that a blur would not change.
    const QImage blurredGlows = GaussianBlur::blurred(glowBuffer,
                                                      kBackdropBlurPoints * kBackdropBufferFactor);

    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(BrivelColors::ink);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels), blurredGlows);
    }
    picture.setDevicePixelRatio(scale);
    return picture;
}

QImage LibraryBackground::picture(QSize size, qreal scale)
{
    const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
    if (m_picture.isNull() || m_picture.size() != pixels
        || !qFuzzyCompare(m_picture.devicePixelRatio(), scale))
        m_picture = render(size, scale);
    return m_picture;
}

void LibraryBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QImage backdrop = picture(size(), devicePixelRatioF());
    if (backdrop.isNull())
        painter.fillRect(rect(), BrivelColors::ink);
    else
        painter.drawImage(QPoint(0, 0), backdrop);
}

} // namespace brivel
