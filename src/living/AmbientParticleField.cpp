// SPDX-License-Identifier: MIT
#include "living/AmbientParticleField.h"

#include "foundation/SplitMix64.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// Fixed for good: changing it would change every world's still frame.
constexpr std::uint64_t kAmbientSeed = 0x416D6269656E74ULL;
constexpr double kAmbientTau = 6.283185307179586;

// `value` brought into 0…<period, also for negative values.
double ambientWrap(double value, double period)
{
    const double wrapped = std::fmod(value, period);
    return wrapped < 0 ? wrapped + period : wrapped;
}

double ambientWave(double cyclesPerSecond, double seconds, double phase)
{
    return std::sin(kAmbientTau * (cyclesPerSecond * seconds + phase));
}

QColor ambientWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(alpha * color.alphaF(), 0.0, 1.0)));
    return color;
}

// A soft round glow: full colour in the middle, gone at `radius`.
void paintAmbientGlow(QPainter &painter, const QPointF &centre, double radius, const QColor &color)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, color);
    gradient.setColorAt(0.35, ambientWithAlpha(color, 0.45));
    gradient.setColorAt(1, ambientWithAlpha(color, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

AmbientParticleField::AmbientParticleField(const ThemeAmbient &ambient)
    : m_ambient(ambient)
{
    if (ambient.effect == AmbientEffect::None)
        return;
    const QList<ThemeColor> colors = ThemeAmbient::sanitizedColors(ambient.colors);
    SplitMix64 generator(kAmbientSeed);
    const int count = particleCount(ambient.intensity);
    m_particles.reserve(count);
    for (int i = 0; i < count; ++i) {
        Particle p;
        // One fixed order of draws per particle: reordering them would move every particle.
        p.x = generator.uniform(0, 1);
        p.y = generator.uniform(0, 1);
        p.size = generator.uniform(0, 1);
        p.speed = generator.uniform(0, 1);
        p.phase = generator.uniform(0, 1);
        p.drift = generator.uniform(0, 1);
        const ThemeColor &c = colors.at(i % colors.size());
        p.color = c.toQColor();
        m_particles.append(p);
    }
}

int AmbientParticleField::particleCount(AmbientIntensity intensity)
{
    switch (intensity) {
    case AmbientIntensity::Low:
        return 18;
    case AmbientIntensity::Medium:
        return 40;
    case AmbientIntensity::High:
        return 80;
    }
    return 18;
}

void AmbientParticleField::paint(QPainter &painter, const QSizeF &size, double seconds) const
{
    if (m_particles.isEmpty() || size.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1;
    if (ratio != m_spriteRatio) {
        m_sprites.clear();
        for (const Particle &p : m_particles)
            m_sprites.append(sprite(p, ratio));
        m_spriteRatio = ratio;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_particles.size(); ++i)
        paintParticle(painter, i, size, seconds);
    painter.restore();
}

QImage AmbientParticleField::frame(const QSize &logicalSize, double seconds,
                                   qreal devicePixelRatio) const
{
    QImage image(logicalSize * devicePixelRatio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(logicalSize), seconds);
    return image;
}

QImage AmbientParticleField::sprite(const Particle &p, qreal devicePixelRatio) const
{
    // How far the particle's picture reaches from its centre.
    double reach = 0;
    switch (m_ambient.effect) {
    case AmbientEffect::Snow:
        reach = 1.5 + 2.5 * p.size;
        break;
    case AmbientEffect::Fireflies:
        reach = 6 + 6 * p.size;
        break;
    case AmbientEffect::Stars:
        reach = 3 * (0.7 + 1.3 * p.size);
        break;
    case AmbientEffect::Embers:
        reach = 3.5 * (1.4 + 2 * p.size);
        break;
    case AmbientEffect::Bubbles:
        reach = 4 + 10 * p.size + 1;
        break;
    case AmbientEffect::None:
    case AmbientEffect::Rain:
    case AmbientEffect::Leaves:
    case AmbientEffect::Petals:
        return {};
    }
    const int side = 2 * int(std::ceil(reach + 1));
    QImage image(QSize(side, side) * devicePixelRatio, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(side / 2.0, side / 2.0);

    switch (m_ambient.effect) {
    case AmbientEffect::Snow: {
        // Bigger flakes are nearer, so they show more.
        painter.setBrush(ambientWithAlpha(p.color, 0.55 + 0.4 * p.size));
        painter.drawEllipse(centre, reach, reach);
        break;
    }
    case AmbientEffect::Fireflies:
        paintAmbientGlow(painter, centre, reach, ambientWithAlpha(p.color, 0.8));
        painter.setBrush(p.color);
        painter.drawEllipse(centre, 1.4, 1.4);
        break;
    case AmbientEffect::Stars: {
        const double radius = 0.7 + 1.3 * p.size;
        painter.setBrush(p.color);
        painter.drawEllipse(centre, radius, radius);
        // The brightest stars get four thin rays.
        if (p.size > 0.7) {
            painter.setPen(QPen(ambientWithAlpha(p.color, 0.6), 0.7));
            painter.drawLine(centre - QPointF(reach, 0), centre + QPointF(reach, 0));
            painter.drawLine(centre - QPointF(0, reach), centre + QPointF(0, reach));
        }
        break;
    }
    case AmbientEffect::Embers: {
        // A hot, paler centre inside the ember's own colour, in a wide soft glow.
        const double radius = 1.4 + 2 * p.size;
        paintAmbientGlow(painter, centre, reach, ambientWithAlpha(p.color, 0.7));
        painter.setBrush(p.color);
        painter.drawEllipse(centre, radius * 0.75, radius * 0.75);
        painter.setBrush(p.color.lighter(160));
        painter.drawEllipse(centre, radius * 0.35, radius * 0.35);
        break;
    }
    case AmbientEffect::Bubbles: {
        const double radius = 4 + 10 * p.size;
        painter.setPen(QPen(ambientWithAlpha(p.color, 0.6), 1.2));
        painter.setBrush(ambientWithAlpha(p.color, 0.06));
        painter.drawEllipse(centre, radius, radius);
        // A glint on the upper left sells the ring as a bubble.
        painter.setPen(QPen(ambientWithAlpha(p.color, 0.85), 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const double inner = radius * 0.62;
        painter.drawArc(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner),
                        100 * 16, 50 * 16);
        break;
    }
    case AmbientEffect::None:
    case AmbientEffect::Rain:
    case AmbientEffect::Leaves:
    case AmbientEffect::Petals:
        break;
    }
    return image;
}

void AmbientParticleField::paintParticle(QPainter &painter, int index, const QSizeF &size,
                                         double t) const
{
    const Particle &p = m_particles.at(index);
    const double width = size.width();
    const double height = size.height();

    // Falling and rising particles travel a loop a little taller than the area, so that they
    // enter and leave out of sight; each starts somewhere along it.
    const auto fallen = [&](double speed, double margin) {
        const double span = height + 2 * margin;
        return ambientWrap(p.y * span + speed * t, span) - margin;
    };
    const auto risen = [&](double speed, double margin) {
        const double span = height + 2 * margin;
        return height + margin - ambientWrap((1 - p.y) * span + speed * t, span);
    };
    const auto blit = [&](double x, double y, double opacity) {
        const QImage &image = m_sprites.at(index);
        const QSizeF half = image.deviceIndependentSize() / 2;
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        painter.drawImage(QPointF(x - half.width(), y - half.height()), image);
        painter.setOpacity(1);
    };

    switch (m_ambient.effect) {
    case AmbientEffect::None:
        return;

    case AmbientEffect::Snow: {
        // Nearer (bigger) flakes fall faster.
        const double y = fallen(14 + 22 * p.size + 10 * p.speed, 8);
        const double x = p.x * width
                         + (8 + 16 * p.drift) * ambientWave(0.12 + 0.1 * p.speed, t, p.phase);
        blit(x, y, 1);
        return;
    }

    case AmbientEffect::Rain: {
        // All drops share one wind, so the streaks stay parallel.
        constexpr double slant = 0.22;
        const double length = 14 + 14 * p.size;
        const double span = height + 2 * length;
        const double travelled = ambientWrap(p.y * span + (520 + 280 * p.speed) * t, span);
        const double y = travelled - length;
        const double x = p.x * (width + slant * span) - slant * span + slant * travelled;
        QPen pen(ambientWithAlpha(p.color, 0.3 + 0.35 * p.size), 1 + 0.6 * p.size);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y), QPointF(x - slant * length, y - length));
        return;
    }

    case AmbientEffect::Leaves:
    case AmbientEffect::Petals: {
        const bool leaf = m_ambient.effect == AmbientEffect::Leaves;
        const double length = leaf ? 7 + 7 * p.size : 4 + 4 * p.size;
        const double y = fallen(leaf ? 26 + 24 * p.speed : 16 + 18 * p.speed, 2 * length);
        const double x = p.x * width
                         + (24 + 30 * p.drift) * ambientWave(0.08 + 0.08 * p.speed, t, p.phase);
        const double turn = (p.drift < 0.5 ? -1 : 1) * (30 + 60 * p.speed);
        // Tumbling: a turn in the plane plus a flip about the long axis, seen as a narrowing.
        const double flip = ambientWave(0.2 + 0.25 * p.speed, t, p.phase + 0.25);
        painter.save();
        painter.translate(x, y);
        painter.rotate(360 * p.phase + turn * t);
        painter.scale(std::max(0.15, std::abs(flip)), 1);
        QPainterPath shape;
        if (leaf) {
            // An almond with a pointed tip and stem end.
            shape.moveTo(0, -length);
            shape.quadTo(length * 0.75, 0, 0, length);
            shape.quadTo(-length * 0.75, 0, 0, -length);
        } else {
            // A rounded petal, wider towards its outer end.
            shape.moveTo(0, length);
            shape.cubicTo(length * 0.9, length * 0.2, length * 0.7, -length, 0, -length * 0.8);
            shape.cubicTo(-length * 0.7, -length, -length * 0.9, length * 0.2, 0, length);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(ambientWithAlpha(p.color, 0.85));
        painter.drawPath(shape);
        if (leaf) {
            painter.setPen(QPen(ambientWithAlpha(p.color.darker(140), 0.7), 0.8));
            painter.drawLine(QPointF(0, -length * 0.8), QPointF(0, length));
        }
        painter.restore();
        return;
    }

    case AmbientEffect::Fireflies: {
        // Two slow waves per axis make a path that does not visibly repeat.
        const double x = p.x * width + 40 * ambientWave(0.05 + 0.05 * p.speed, t, p.phase)
                         + 18 * ambientWave(0.13, t, p.drift);
        const double y = p.y * height + 30 * ambientWave(0.04 + 0.05 * p.speed, t, p.drift + 0.25)
                         + 14 * ambientWave(0.11, t, p.phase);
        const double pulse = 0.5 + 0.5 * ambientWave(0.25 + 0.3 * p.speed, t, p.phase);
        blit(x, y, 0.12 + 0.88 * pulse * pulse);
        return;
    }

    case AmbientEffect::Stars: {
        const double twinkle = 0.5 + 0.5 * ambientWave(0.15 + 0.45 * p.speed, t, p.phase);
        blit(p.x * width, p.y * height, 0.25 + 0.75 * twinkle);
        return;
    }

    case AmbientEffect::Embers: {
        const double y = risen(22 + 34 * p.speed, 12);
        const double x = p.x * width
                         + (8 + 14 * p.drift) * ambientWave(0.3 + 0.2 * p.speed, t, p.phase);
        const double flicker = 0.55 + 0.45 * ambientWave(1.2 + 1.3 * p.speed, t, p.drift);
        // Embers cool as they rise: fainter towards the top.
        const double height01 = std::clamp(y / height, 0.0, 1.0);
        blit(x, y, flicker * (0.45 + 0.55 * height01));
        return;
    }

    case AmbientEffect::Bubbles: {
        const double radius = 4 + 10 * p.size;
        const double y = risen(18 + 24 * p.speed + 8 * p.size, radius + 2);
        const double x = p.x * width
                         + (4 + 6 * p.drift) * ambientWave(0.4 + 0.3 * p.speed, t, p.phase);
        blit(x, y, 1);
        return;
    }
    }
}

} // namespace brivel
