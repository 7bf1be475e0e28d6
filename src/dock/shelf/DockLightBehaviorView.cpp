// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightBehaviorView.h"

#include "foundation/Clock.h"
#include "foundation/Sleeper.h"
#include "foundation/SplitMix64.h"
#include "platform/living/LivingSystemState.h"

#include <QEasingCurve>
#include <QPointF>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace brivel {

namespace {

constexpr double kLightFlameCycle = 2.4;
constexpr double kLightBreathCycle = 3.0;
constexpr double kLightNeonIgnition = 0.6;
constexpr double kLightFlickerLength = 0.12;

// The system's ease-in-ease-out timing curve.
double lightEased(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// Linear keyframes at the given key times (fractions of the duration).
double lightLinearKeyframes(const QList<double> &times, const QList<double> &values, double t)
{
    if (t <= times.first())
        return values.first();
    for (qsizetype i = 1; i < times.size(); ++i) {
        if (t <= times[i]) {
            const double span = times[i] - times[i - 1];
            const double f = span > 0 ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + (values[i] - values[i - 1]) * f;
        }
    }
    return values.last();
}

// Cubic (Catmull-Rom) keyframes at equal spacing over a closed loop: the last value repeats the
// first, so neighbours wrap around and the loop has no kink where it restarts.
double lightCatmullRomLoop(const QList<double> &values, double t)
{
    const qsizetype segments = values.size() - 1;
    const double position = std::clamp(t, 0.0, 1.0) * double(segments);
    const qsizetype i = std::min<qsizetype>(qsizetype(position), segments - 1);
    const double f = position - double(i);
    const auto at = [&](qsizetype k) { return values[((k % segments) + segments) % segments]; };
    const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return 0.5
           * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f
              + (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f);
}

} // namespace

DockLightBehaviorView::DockLightBehaviorView(Clock *clock, Sleeper *sleeper, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sleeper(sleeper)
{
    if (!m_sleeper) {
        m_ownSleeper = std::make_unique<TimerSleeper>();
        m_sleeper = m_ownSleeper.get();
    }
    flickerPause = [] { return 45 + QRandomGenerator::global()->generateDouble() * 75; };
}

DockLightBehaviorView::~DockLightBehaviorView()
{
    m_flickerTask.cancel();
}

DockLightBehaviorView::Motion DockLightBehaviorView::motionFor(const LivingSystemState &system,
                                                               bool reduceMotion)
{
    if (system.isLowPowerMode)
        return Motion::None;
    return reduceMotion ? Motion::Fades : Motion::Full;
}

const QList<double> &DockLightBehaviorView::flameValues()
{
    static const QList<double> values = [] {
        SplitMix64 generator(12);
        QList<double> drawn;
        for (int i = 0; i < 12; ++i)
            drawn.append(generator.uniform(0.82, 1.0));
        drawn.append(drawn.first());
        return drawn;
    }();
    return values;
}

const QList<double> &DockLightBehaviorView::neonKeyTimes()
{
    static const QList<double> times = [] {
        QList<double> t{0};
        for (double start : {0.0, 0.2, 0.36, 0.6, 0.76})
            for (double offset : {0.0, 0.05, 0.1})
                t.append(std::min(1.0, start + offset));
        t.append(1);
        return t;
    }();
    return times;
}

const QList<double> &DockLightBehaviorView::neonValues()
{
    static const QList<double> values = [] {
        QList<double> v{0};
        for (int flash = 0; flash < 5; ++flash)
            v << 0 << 0.75 << 0;
        v.append(1);
        return v;
    }();
    return values;
}

QDateTime DockLightBehaviorView::now() const
{
    return m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc();
}

double DockLightBehaviorView::opacity() const
{
    return opacityAt(now());
}

double DockLightBehaviorView::opacityAt(const QDateTime &moment) const
{
    const Animation &a = m_animation;
    if (a.type == Animation::Type::None || !a.start.isValid())
        return m_opacity;
    const double elapsed = std::max<qint64>(0, a.start.msecsTo(moment)) / 1000.0;
    switch (a.type) {
    case Animation::Type::None:
        break;
    case Animation::Type::Fade:
        if (elapsed >= a.duration)
            return m_opacity;
        return a.from + (a.to - a.from) * lightEased(elapsed / a.duration);
    case Animation::Type::Flame:
        return lightCatmullRomLoop(flameValues(), std::fmod(elapsed, a.duration) / a.duration);
    case Animation::Type::Breathing: {
        // Autoreversing: up over one cycle, down over the next.
        const double phase = std::fmod(elapsed, 2 * a.duration);
        const double t = phase < a.duration ? phase / a.duration
                                            : (2 * a.duration - phase) / a.duration;
        return 0.8 + 0.2 * lightEased(t);
    }
    case Animation::Type::Neon:
        if (elapsed >= a.duration)
            return m_opacity;
        return lightLinearKeyframes(neonKeyTimes(), neonValues(), elapsed / a.duration);
    case Animation::Type::Flicker:
        if (elapsed >= a.duration)
            return m_opacity;
        return lightLinearKeyframes({0, 0.5, 1}, {1, 0.65, 1}, elapsed / a.duration);
    }
    return m_opacity;
}

double DockLightBehaviorView::opacityRate() const
{
    // The ease in and out climbs at most twice as steeply as a straight line.
    constexpr double easedSlope = 2;
    const Animation &a = m_animation;
    switch (a.type) {
    case Animation::Type::None:
        return 0;
    case Animation::Type::Fade:
        return a.duration > 0 ? easedSlope * std::abs(a.to - a.from) / a.duration
                              : std::numeric_limits<double>::infinity();
    case Animation::Type::Breathing:
        return easedSlope * 0.2 / a.duration;
    case Animation::Type::Flame: {
        // A Catmull-Rom curve through the keyframes climbs at most twice as steeply as its
        // steepest straight segment.
        const QList<double> values = flameValues();
        double steepest = 0;
        for (qsizetype i = 1; i < values.size(); ++i)
            steepest = std::max(steepest, std::abs(values[i] - values[i - 1]));
        return 2 * steepest * double(values.size() - 1) / a.duration;
    }
    case Animation::Type::Neon:
    case Animation::Type::Flicker:
        break;
    }
    return std::numeric_limits<double>::infinity();
}

bool DockLightBehaviorView::isMovingAt(const QDateTime &moment) const
{
    const Animation &a = m_animation;
    switch (a.type) {
    case Animation::Type::None:
        return false;
    case Animation::Type::Flame:
    case Animation::Type::Breathing:
        return true;
    case Animation::Type::Fade:
    case Animation::Type::Neon:
    case Animation::Type::Flicker:
        return a.start.isValid() && a.start.msecsTo(moment) < qint64(std::ceil(a.duration * 1000));
    }
    return false;
}

void DockLightBehaviorView::setAnimation(Animation animation)
{
    m_animation = std::move(animation);
    Q_EMIT animationChanged();
}

void DockLightBehaviorView::update(bool isOn, DockLightKind kind, Motion motion)
{
    const State state{isOn, kind, motion};
    if (m_shown && *m_shown == state)
        return; // a running flicker or breath goes on undisturbed
    // What is on screen now, before the old animation goes: a fade starts from there.
    const double onScreen = opacity();
    m_shown = state;
    m_flickerTask.cancel();
    m_flickerTask = {};
    m_animation = {};
    m_opacity = onScreen;

    if (motion == Motion::None) {
        m_opacity = isOn ? 1 : 0;
        Q_EMIT animationChanged();
        return;
    }
    if (!isOn) {
        fade(0, motion == Motion::Fades ? 0.25 : 0.35);
        return;
    }
    if (motion == Motion::Fades) {
        fade(1, 0.25);
        return;
    }
    switch (kind) {
    case DockLightKind::Bulb:
        fade(1, 0.9);
        return;
    case DockLightKind::Flame:
        m_opacity = 1;
        setAnimation({Animation::Type::Flame, 0, 0, now(), kLightFlameCycle});
        return;
    case DockLightKind::Glow:
        m_opacity = 1;
        setAnimation({Animation::Type::Breathing, 0.8, 1, now(), kLightBreathCycle});
        return;
    case DockLightKind::Neon:
        startNeon();
        return;
    }
}

void DockLightBehaviorView::fade(double target, double seconds)
{
    const double from = opacity();
    m_opacity = target;
    // A light already where the fade would take it (one first shown off, say) has nothing to
    // show: a fade would only have its Dock draw it anew, unchanged, at every frame.
    if (from == target) {
        setAnimation({});
        return;
    }
    setAnimation({Animation::Type::Fade, from, target, now(), seconds});
}

void DockLightBehaviorView::startNeon()
{
    m_opacity = 1;
    setAnimation({Animation::Type::Neon, 0, 1, now(), kLightNeonIgnition});
    if (!flickersRarely)
        return;
    QPointer<DockLightBehaviorView> self = this;
    m_flickerTask = TaskHandle<void>::start(
        [self](CancelToken token) { return runFlickers(self, std::move(token)); });
}

QCoro::Task<> DockLightBehaviorView::runFlickers(QPointer<DockLightBehaviorView> self,
                                                 CancelToken token)
{
    using namespace std::chrono;
    for (;;) {
        if (!self || token.isCancelled())
            co_return;
        const double pause = self->flickerPause ? self->flickerPause() : 45;
        Sleeper *sleeper = self->m_sleeper;
        try {
            co_await sleeper->sleep(duration_cast<milliseconds>(duration<double>(pause)), token);
        } catch (const Error &) {
            co_return; // cancelled by a new state or the view's end
        }
        if (!self || token.isCancelled())
            co_return;
        self->setAnimation({Animation::Type::Flicker, 1, 1, self->now(), kLightFlickerLength});
    }
}

} // namespace brivel
