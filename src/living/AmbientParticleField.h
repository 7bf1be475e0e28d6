// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeAmbient.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>

class QPainter;

namespace brivel {

/// The ambient particles of a world, drawn one frame at a time: snow sways down, rain slants,
/// leaves and petals tumble, fireflies wander and pulse, stars twinkle, embers rise, bubbles rise
/// as rings. Where each particle starts comes from a fixed seed, so a given ambient, size and time
/// always give the same picture (the frame at 0 s is the still frame). Sizes and speeds are in
/// logical pixels and seconds. A plain value; paint() keeps each round particle's picture for the
/// painter's pixel ratio, so one field is painted from one thread at a time.
class AmbientParticleField
{
public:
    explicit AmbientParticleField(const ThemeAmbient &ambient);

    /// 18, 40 or 80 particles for low, medium and high.
    static int particleCount(AmbientIntensity intensity);

    const ThemeAmbient &ambient() const { return m_ambient; }
    /// The particles this field draws: none for AmbientEffect::None.
    int count() const { return int(m_particles.size()); }

    /// Draws the frame at `seconds` over the rectangle (0, 0, size) of `painter`, leaving what is
    /// already there between the particles. Draws nothing for AmbientEffect::None.
    void paint(QPainter &painter, const QSizeF &size, double seconds) const;
    /// The frame at `seconds` on a transparent image of `logicalSize` × `devicePixelRatio` pixels.
    QImage frame(const QSize &logicalSize, double seconds, qreal devicePixelRatio = 1) const;

private:
    // Each field is a draw in 0…1 from the seeded generator; what it means depends on the effect.
    struct Particle
    {
        double x = 0;
        double y = 0;
        double size = 0;
        double speed = 0;
        double phase = 0;
        double drift = 0;
        QColor color;
    };

    void paintParticle(QPainter &painter, int index, const QSizeF &size, double seconds) const;
    QImage sprite(const Particle &p, qreal devicePixelRatio) const;

    ThemeAmbient m_ambient;
    QList<Particle> m_particles;
    // The look of each particle that only moves and fades (no turning), drawn once: blitting it
    // is far cheaper than rasterising the same antialiased shapes 30 times a second.
    mutable QList<QImage> m_sprites;
    mutable qreal m_spriteRatio = 0;
};

} // namespace brivel
