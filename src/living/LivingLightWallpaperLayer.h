// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLightGlow.h"
#include "style/ThemeColor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace brivel {

class LivingLightSequencer;

/// The living-light effects over the wallpaper of one display of `size`: only the director's
/// active glow, a radial glow in `highlight` at (x·w, y·h) whose radius is the glow's radius × w
/// × the effect's scale, at most 45 % opaque when subtle and 75 % when lively. It redraws 30
/// times a second while a glow is active and runs no timer otherwise. Paints no background and
/// lets every mouse event through. `director` may die first: the layer then stays clear.
class LivingLightWallpaperLayer final : public QWidget
{
    Q_OBJECT
public:
    LivingLightWallpaperLayer(LivingLightSequencer *director, const QSize &size,
                              const ThemeColor &highlight, QWidget *parent = nullptr);

    const ThemeColor &highlight() const { return m_highlight; }
    /// Whether the frame timer runs (only while a glow is active).
    bool isAnimating() const { return m_timer.isActive(); }

    /// Paints `glow` as it looks `seconds` into its play over a display of `size`. Shared by the
    /// layer and by whatever renders a glow elsewhere.
    static void paintGlow(QPainter &painter, const QSizeF &size, const LivingLightGlow &glow,
                          LivingLightIntensity intensity, const ThemeColor &highlight,
                          double seconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onActiveGlowChanged();

    QPointer<LivingLightSequencer> m_director;
    ThemeColor m_highlight;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace brivel
