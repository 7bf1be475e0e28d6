// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLightKind.h"
#include "foundation/TaskHandle.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace brivel {

class Clock;
class Sleeper;
struct LivingSystemState;

/// The on/off behaviour of one Dock light: the brightness (0…1) that its lit picture, bloom or
/// spill is drawn at. The opacity is a pure function of the state last applied and the moment
/// read from the injected clock: fades, the flame's flicker loop, the glow's breathing and the
/// neon sign's ignition. A lit neon light may also flicker rarely, from a task that sleeps on the
/// injected sleeper; every new state and the destructor cancel it. Main thread only.
class DockLightBehaviorView : public QObject
{
    Q_OBJECT
public:
    enum class Motion {
        Full,
        Fades,
        None
    };

    struct State
    {
        bool isOn = false;
        DockLightKind kind = DockLightKind::Glow;
        Motion motion = Motion::Full;
        friend bool operator==(const State &, const State &) = default;
    };

    /// One running animation of the opacity; `None` holds the opacity still.
    struct Animation
    {
        enum class Type {
            None,
            Fade,
            Flame,
            Breathing,
            Neon,
            Flicker
        };
        Type type = Type::None;
        double from = 0;
        double to = 0;
        QDateTime start;
        double duration = 0; // seconds; one cycle for the endless ones
    };

    /// `clock` and `sleeper` must outlive the view; null: the system clock, real pauses.
    explicit DockLightBehaviorView(Clock *clock = nullptr, Sleeper *sleeper = nullptr,
                                   QObject *parent = nullptr);
    ~DockLightBehaviorView() override;

    /// `None` in Low Power Mode, else `Fades` when motion is reduced, else `Full`.
    static Motion motionFor(const LivingSystemState &system, bool reduceMotion);

    /// How a spill behaves: a flame whose spill does not flicker warms up like a bulb.
    static DockLightKind spillBehaviorKind(DockLightKind kind, bool spillFlickers)
    {
        return kind == DockLightKind::Flame && !spillFlickers ? DockLightKind::Bulb : kind;
    }

    /// Applies a state; the same state as the last one changes nothing.
    void update(bool isOn, DockLightKind kind, Motion motion);
    /// An eased fade from the opacity on screen now to `target` over `seconds`.
    void fade(double target, double seconds);
    /// Full on with the ignition; starts the rare flickers when `flickersRarely`.
    void startNeon();

    /// The opacity at the clock's present moment, or at `moment`.
    double opacity() const;
    double opacityAt(const QDateTime &moment) const;
    /// Whether the opacity still changes after `moment`: a fade, ignition or flicker not yet
    /// over, or an endless flicker or breath.
    bool isMovingAt(const QDateTime &moment) const;
    /// The most the opacity can change in a second of the running animation: a bound, not the
    /// rate of the moment; 0 for none, infinity for the ignition and flickers, which jump.
    double opacityRate() const;

    const std::optional<State> &shown() const { return m_shown; }
    const Animation &animation() const { return m_animation; }
    bool isFlickering() const
    {
        return m_flickerTask.isValid() && !m_flickerTask.isFinished()
               && !m_flickerTask.isCancelled();
    }

    /// Whether a lit neon light flickers now and then; spills turn it off.
    bool flickersRarely = true;
    /// The pause before each rare flicker, in seconds; default: uniform in 45…120.
    std::function<double()> flickerPause;

    /// The flame's 13 keyframe values: twelve drawn from SplitMix64 seeded 12, then the first.
    static const QList<double> &flameValues();
    /// The neon ignition's 17 key times (fractions of 0.6 s) and values.
    static const QList<double> &neonKeyTimes();
    static const QList<double> &neonValues();

Q_SIGNALS:
    /// The opacity started to change (a new state or a rare flicker): draw again.
    void animationChanged();

private:
    QDateTime now() const;
    void setAnimation(Animation animation);
    static QCoro::Task<> runFlickers(QPointer<DockLightBehaviorView> self, CancelToken token);

    Clock *m_clock = nullptr;
    Sleeper *m_sleeper = nullptr;
    std::unique_ptr<Sleeper> m_ownSleeper;
    std::optional<State> m_shown;
    double m_opacity = 0; // the model value, reached when the animation ends
    Animation m_animation;
    TaskHandle<void> m_flickerTask;
};

} // namespace brivel
