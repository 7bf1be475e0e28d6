// SPDX-License-Identifier: MIT
#include "folders/FolderWash.h"

#include "folders/SceneFolderIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace brivel {

namespace {

constexpr double kWashTowardBackground = 0.35;
constexpr int kWashDriftMs = 9000;

double washComponent(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

ThemeColor opaqueWashColor(const ThemeColor &color)
{
    return ThemeColor{washComponent(color.red()), washComponent(color.green()), washComponent(color.blue()), 1.0};
}

} // namespace

FolderWash::FolderWash(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<ThemeColor> FolderWash::colors(const ThemePalette &palette)
{
    const ThemeColor base = opaqueWashColor(palette.background);
    QList<ThemeColor> result;
    for (const ThemeColor &color : {palette.accent, palette.surface, palette.background, palette.accent})
        result.append(opaqueWashColor(color).mixed(base, kWashTowardBackground));
    return result;
}

void FolderWash::setColors(const QList<ThemeColor> &colors)
{
    // The desktop updates often; unchanged colours must not restart the motion.
    if (colors == m_colors)
        return;
    m_colors = colors;
    restartDrift();
    update();
}

void FolderWash::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    restartDrift();
    update();
}

void FolderWash::setCornerRadius(double radius)
{
    radius = std::isfinite(radius) ? std::max(radius, 0.0) : 0.0;
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    update();
}

void FolderWash::restartDrift()
{
    delete m_drift;
    if (m_reduceMotion || m_colors.isEmpty())
        return;
    auto *drift = new QVariantAnimation(this);
    drift->setStartValue(0.0);
    drift->setEndValue(1.0);
    drift->setDuration(kWashDriftMs);
    drift->setEasingCurve(QEasingCurve::InOutQuad);
    connect(drift, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Back and forth for as long as the wash lives: each leg reverses the previous one.
    connect(drift, &QAbstractAnimation::finished, drift, [drift] {
        drift->setDirection(drift->direction() == QAbstractAnimation::Forward ? QAbstractAnimation::Backward
                                                                              : QAbstractAnimation::Forward);
        drift->start();
    });
    m_drift = drift;
    drift->start();
}

void FolderWash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(corners);
    }
    const double phase = m_drift ? m_drift->currentValue().toDouble() : 0.0;
    SceneFolderIcon::paintWash(painter, rect(), m_colors, phase);
}

} // namespace brivel
