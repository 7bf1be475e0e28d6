// SPDX-License-Identifier: MIT
#include "living/LivingShimmer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace brivel {

LivingShimmer::LivingShimmer(bool reducesMotion, QWidget *parent)
    : QWidget(parent)
    , m_reducesMotion(reducesMotion)
    , m_sweep(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(int(sweepSeconds * 1000));
    m_sweep->setEasingCurve(QEasingCurve::InOutSine);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setPhase(value.toDouble()); });
}

void LivingShimmer::setReducesMotion(bool reduces)
{
    if (m_reducesMotion == reduces)
        return;
    m_reducesMotion = reduces;
    if (m_reducesMotion)
        m_sweep->stop();
    else if (isVisible())
        m_sweep->start();
    update();
}

void LivingShimmer::setPhase(double phase)
{
    m_phase = phase;
    update();
}

void LivingShimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_reducesMotion)
        m_sweep->start();
}

void LivingShimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_sweep->stop();
}

void LivingShimmer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_reducesMotion) {
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, float(veilAlpha)));
        return;
    }
    // The band runs along the diagonal from the top-left corner to the bottom-right one,
    // starting and ending wholly outside the display.
    const double w = width();
    const double h = height();
    const double diagonal = std::hypot(w, h);
    if (diagonal <= 0)
        return;
    const double band = bandShare * diagonal;
    const double along = -band + m_phase * (diagonal + 2 * band);
    const QPointF unit(w / diagonal, h / diagonal);
    const QPointF start = unit * (along - band / 2);
    const QPointF end = unit * (along + band / 2);
    QLinearGradient gradient(start, end);
    const QColor clear = QColor::fromRgbF(1, 1, 1, 0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, float(bandAlpha)));
    gradient.setColorAt(1, clear);
    painter.fillRect(rect(), gradient);
}

} // namespace brivel
