// SPDX-License-Identifier: MIT
#include "living/AmbientEffectView.h"

#include <QPainter>

#include <chrono>

namespace brivel {

AmbientEffectView::AmbientEffectView(const ThemeAmbient &ambient, bool isActive, QWidget *parent)
    : QWidget(parent)
    , m_field(ambient)
    , m_isActive(isActive)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // 30 frames a second is smooth for slow particles at a fraction of a display's refresh.
    m_timer.setInterval(std::chrono::milliseconds(1000 / 30));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AmbientEffectView::onFrame);
    restart();
}

void AmbientEffectView::setAmbient(const ThemeAmbient &ambient)
{
    if (ambient == m_field.ambient())
        return;
    m_field = AmbientParticleField(ambient);
    restart();
}

void AmbientEffectView::setActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    restart();
}

void AmbientEffectView::restart()
{
    m_seconds = 0;
    if (m_isActive && m_field.count() > 0) {
        m_clock.start();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    update();
}

void AmbientEffectView::onFrame()
{
    // Time comes from the clock rather than from counting ticks, so a late tick does not slow
    // the particles down.
    m_seconds = double(m_clock.nsecsElapsed()) / 1e9;
    update();
}

void AmbientEffectView::paintEvent(QPaintEvent *)
{
    if (m_field.count() == 0)
        return;
    QPainter painter(this);
    m_field.paint(painter, QSizeF(size()), m_seconds);
}

} // namespace brivel
