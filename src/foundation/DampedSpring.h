// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>

namespace brivel {

/// A value that follows its target like a unit mass on a damped spring, timed on an injected
/// clock: `response` is the undamped period in seconds, `dampingFraction` the share of critical
/// damping (below 1 it overshoots a little; 1 and above are treated as critically damped).
/// Retargeting keeps the current value and velocity, so an interrupted motion stays smooth.
/// A plain value; starts at rest.
class DampedSpring
{
public:
    struct Parameters
    {
        double response = 0.5;
        double dampingFraction = 0.85;
    };

    /// Closer than this to the target, and slower than this per second, the spring is at rest.
    static constexpr double restTolerance = 1e-3;

    DampedSpring() = default;
    explicit DampedSpring(double value)
        : m_from(value)
        , m_target(value)
    {
    }

    /// Moves toward `target` from the value and velocity at `now`.
    void retarget(double target, Parameters parameters, const QDateTime &now);
    /// Moves the value by `delta` at `now`, keeping the velocity and the target (a moving thing
    /// seen from a new origin).
    void shift(double delta, const QDateTime &now);
    /// Puts the spring at `value` at once, at rest.
    void jump(double value);

    double target() const { return m_target; }
    /// The value at `now`; the target once at rest.
    double value(const QDateTime &now) const;
    /// The velocity at `now`, per second.
    double velocity(const QDateTime &now) const;
    bool isSettled(const QDateTime &now) const;
    /// Whether, from `now` on, the value never again strays more than `tolerance` from its
    /// target: what is left of the motion is too small to be seen, though not yet at rest.
    bool staysWithin(double tolerance, const QDateTime &now) const;

private:
    double seconds(const QDateTime &now) const;

    QDateTime m_start;
    Parameters m_parameters;
    double m_from = 0;
    double m_velocity = 0; // at the start
    double m_target = 0;
    bool m_moving = false;
};

} // namespace brivel
