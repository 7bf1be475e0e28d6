// SPDX-License-Identifier: MIT
#pragma once

#include "living/AmbientParticleField.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace brivel {

/// The world's ambient particles over whatever lies beneath (the view paints no background and
/// lets every mouse event through). While active it redraws 30 times a second from the moment it
/// became active; while inactive it shows exactly the still frame (AmbientStaticFrameView). With
/// AmbientEffect::None it draws nothing and runs no timer.
class AmbientEffectView final : public QWidget
{
    Q_OBJECT
public:
    AmbientEffectView(const ThemeAmbient &ambient, bool isActive, QWidget *parent = nullptr);

    const ThemeAmbient &ambient() const { return m_field.ambient(); }
    void setAmbient(const ThemeAmbient &ambient);
    bool isActive() const { return m_isActive; }
    /// Going active starts the motion over from the still frame.
    void setActive(bool active);

    /// Whether the frame timer runs (only while active with particles to move).
    bool isAnimating() const { return m_timer.isActive(); }
    /// The time of the frame shown, in seconds: 0 while inactive.
    double seconds() const { return m_seconds; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restart();
    void onFrame();

    AmbientParticleField m_field;
    bool m_isActive = false;
    double m_seconds = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

} // namespace brivel
