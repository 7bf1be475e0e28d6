// SPDX-License-Identifier: MIT
#include "living/LivingLightWallpaperLayer.h"

#include "living/LivingLightSequencer.h"
#include "foundation/SplitMix64.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>

namespace brivel {

namespace {

constexpr double kSubtlePeakOpacity = 0.45;
constexpr double kLivelyPeakOpacity = 0.75;

// A flame's flicker is the same twelve steps every time: the generator's first twelve values
// from state 12, each a fraction in 0…1.
const std::array<double, 12> &flickerSteps()
{
    static const std::array<double, 12> steps = [] {
        std::array<double, 12> values{};
        SplitMix64 generator(12);
        for (double &value : values)
            value = double(generator.next() >> 11) / double(std::uint64_t(1) << 53);
        return values;
    }();
    return steps;
}

QColor glowColor(const ThemeColor &highlight, double opacity)
{
    QColor color = highlight.toQColor();
    color.setAlphaF(float(std::clamp(opacity * highlight.alpha(), 0.0, 1.0)));
    return color;
}

// A soft disc: full strength at the centre, fading to nothing at `radius`.
void paintHalo(QPainter &painter, const QPointF &centre, double radius, const ThemeColor &highlight,
               double opacity)
{
    if (radius <= 0 || opacity <= 0)
        return;
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, glowColor(highlight, opacity));
    gradient.setColorAt(0.3, glowColor(highlight, opacity * 0.6));
    gradient.setColorAt(0.65, glowColor(highlight, opacity * 0.18));
    gradient.setColorAt(1, glowColor(highlight, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

// Four long points on the axes (turned by `turn` radians), pinched to `waist` between them.
void paintStar(QPainter &painter, const QPointF &centre, double reach, double waist, double turn,
               const ThemeColor &highlight, double opacity)
{
    if (reach <= 0 || opacity <= 0)
        return;
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double angle = turn + i * std::numbers::pi / 4;
        const double distance = i % 2 == 0 ? reach : waist;
        const QPointF point = centre + QPointF(std::sin(angle), -std::cos(angle)) * distance;
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    QRadialGradient gradient(centre, reach);
    gradient.setColorAt(0, glowColor(highlight, opacity));
    gradient.setColorAt(0.4, glowColor(highlight, opacity * 0.55));
    gradient.setColorAt(1, glowColor(highlight, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(star);
}

// 0 at both ends, 1 in the middle of 0…1.
double swell(double progress)
{
    return std::sin(std::numbers::pi * std::clamp(progress, 0.0, 1.0));
}

} // namespace

LivingLightWallpaperLayer::LivingLightWallpaperLayer(LivingLightSequencer *director,
                                                     const QSize &size, const ThemeColor &highlight,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_director(director)
    , m_highlight(highlight)
{
    setObjectName(QStringLiteral("livingLight"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(size);
    // 30 frames a second keeps a slow glow smooth at a fraction of the display's refresh.
    m_timer.setInterval(std::chrono::milliseconds(1000 / 30));
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (director)
        connect(director, &LivingLightSequencer::activeGlowChanged, this,
                &LivingLightWallpaperLayer::onActiveGlowChanged);
    onActiveGlowChanged();
}

void LivingLightWallpaperLayer::onActiveGlowChanged()
{
    if (m_director && m_director->activeGlow()) {
        m_clock.start();
        m_timer.start();
    } else {
        m_timer.stop();
    }
    update();
}

void LivingLightWallpaperLayer::paintEvent(QPaintEvent *)
{
    if (!m_director || !m_director->activeGlow()) {
        m_timer.stop();
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double seconds = m_clock.isValid() ? double(m_clock.nsecsElapsed()) / 1e9 : 0;
    paintGlow(painter, QSizeF(size()), *m_director->activeGlow(), m_director->intensity(),
              m_highlight, seconds);
}

void LivingLightWallpaperLayer::paintGlow(QPainter &painter, const QSizeF &size,
                                          const LivingLightGlow &glow,
                                          LivingLightIntensity intensity,
                                          const ThemeColor &highlight, double seconds)
{
    const double peak = intensity == LivingLightIntensity::Lively ? kLivelyPeakOpacity
                                                                  : kSubtlePeakOpacity;
    const QPointF centre(glow.x * size.width(), glow.y * size.height());
    const double radius = glow.radius * size.width() * livingLightRadiusScale(glow.effect);
    const double duration = std::chrono::duration<double>(livingLightDuration(glow.effect)).count();
    const double progress = std::clamp(seconds / duration, 0.0, 1.0);

    painter.save();
    switch (glow.effect) {
    case LivingLightEffect::Flicker: {
        // The twelve steps spread over the play, eased from one to the next; the last tenth
        // dims so the flame settles instead of snapping off.
        const std::array<double, 12> &steps = flickerSteps();
        const double position = progress * (steps.size() - 1);
        const auto step = std::min(std::size_t(position), steps.size() - 2);
        const double value = std::lerp(steps[step], steps[step + 1], position - double(step));
        const double settle = std::clamp((1 - progress) / 0.1, 0.0, 1.0);
        const double strength = (0.35 + 0.65 * value) * settle;
        paintHalo(painter, centre, radius * (0.88 + 0.12 * value), highlight, peak * strength);
        break;
    }
    case LivingLightEffect::Glint: {
        // Up fast, down slower: a catch of light rather than a swell.
        const double rise = 0.25;
        const double strength = progress < rise ? progress / rise : (1 - progress) / (1 - rise);
        const double eased = strength * strength * (3 - 2 * strength);
        paintHalo(painter, centre, radius * 0.7, highlight, peak * 0.6 * eased);
        paintStar(painter, centre, radius * (0.6 + 0.9 * eased), radius * 0.09,
                  std::numbers::pi / 12 * progress, highlight, peak * eased);
        break;
    }
    case LivingLightEffect::Sparkle: {
        // Five small twinkles around the light, each in its own slice of the play.
        paintHalo(painter, centre, radius * 0.8, highlight, peak * 0.3 * swell(progress));
        static constexpr std::array<std::array<double, 3>, 5> twinkles{{
            {0.2, 0.55, 0.00}, // angle in turns, distance in radii, start in the play
            {0.47, 0.35, 0.14},
            {0.71, 0.6, 0.28},
            {0.93, 0.3, 0.42},
            {0.6, 0.05, 0.56},
        }};
        for (const auto &[turns, distance, start] : twinkles) {
            const double local = (progress - start) / 0.42;
            if (local <= 0 || local >= 1)
                continue;
            const double angle = turns * 2 * std::numbers::pi;
            const QPointF spot = centre
                                 + QPointF(std::cos(angle), std::sin(angle)) * distance * radius;
            const double strength = swell(local);
            paintHalo(painter, spot, radius * 0.22, highlight, peak * 0.8 * strength);
            paintStar(painter, spot, radius * 0.32 * strength, radius * 0.04, 0, highlight,
                      peak * strength);
        }
        break;
    }
    case LivingLightEffect::Breathe: {
        const double strength = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * progress);
        paintHalo(painter, centre, radius * (0.8 + 0.2 * strength), highlight, peak * strength);
        break;
    }
    }
    painter.restore();
}

} // namespace brivel
