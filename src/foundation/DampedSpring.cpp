// SPDX-License-Identifier: MIT
#include "foundation/DampedSpring.h"

#include <cmath>
#include <numbers>

namespace brivel {

namespace {

struct SpringState
{
    double offset = 0; // from the target
    double velocity = 0;
};

// The closed form of x'' + 2ζω x' + ω² x = 0 from (x0, v0) after `t` seconds, ω = 2π / response.
SpringState springStateAt(const DampedSpring::Parameters &p, double x0, double v0, double t)
{
    const double omega = 2 * std::numbers::pi / std::max(p.response, 1e-6);
    const double zeta = std::max(p.dampingFraction, 0.0);
    if (zeta < 1) {
        const double decay = zeta * omega;
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + decay * x0) / omegaD;
        const double envelope = std::exp(-decay * t);
        const double c = std::cos(omegaD * t);
        const double s = std::sin(omegaD * t);
        const double x = envelope * (a * c + b * s);
        const double v = envelope * ((b * omegaD - decay * a) * c - (a * omegaD + decay * b) * s);
        return {x, v};
    }
    // Critically damped: no overshoot, the fastest return without one.
    const double envelope = std::exp(-omega * t);
    const double b = v0 + omega * x0;
    return {(x0 + b * t) * envelope, (b - omega * (x0 + b * t)) * envelope};
}

} // namespace

void DampedSpring::retarget(double target, Parameters parameters, const QDateTime &now)
{
    const double current = value(now);
    const double speed = velocity(now);
    m_from = current;
    m_velocity = speed;
    m_target = target;
    m_parameters = parameters;
    m_start = now;
    m_moving = !(std::abs(current - target) < restTolerance && std::abs(speed) < restTolerance);
    if (!m_moving)
        m_from = target;
}

void DampedSpring::shift(double delta, const QDateTime &now)
{
    const double current = value(now);
    const double speed = velocity(now);
    m_from = current + delta;
    m_velocity = speed;
    m_start = now;
    m_moving = true;
}

void DampedSpring::jump(double value)
{
    m_from = value;
    m_target = value;
    m_velocity = 0;
    m_moving = false;
}

double DampedSpring::seconds(const QDateTime &now) const
{
    return std::max<qint64>(0, m_start.msecsTo(now)) / 1000.0;
}

double DampedSpring::value(const QDateTime &now) const
{
    if (isSettled(now))
        return m_target;
    const SpringState state = springStateAt(m_parameters, m_from - m_target, m_velocity,
                                            seconds(now));
    return m_target + state.offset;
}

double DampedSpring::velocity(const QDateTime &now) const
{
    if (isSettled(now))
        return 0;
    return springStateAt(m_parameters, m_from - m_target, m_velocity, seconds(now)).velocity;
}

bool DampedSpring::isSettled(const QDateTime &now) const
{
    if (!m_moving)
        return true;
    const SpringState state = springStateAt(m_parameters, m_from - m_target, m_velocity,
                                            seconds(now));
    return std::abs(state.offset) < restTolerance && std::abs(state.velocity) < restTolerance;
}

bool DampedSpring::staysWithin(double tolerance, const QDateTime &now) const
{
    if (isSettled(now))
        return true;
    const SpringState state = springStateAt(m_parameters, m_from - m_target, m_velocity,
                                            seconds(now));
    const double omega = 2 * std::numbers::pi / std::max(m_parameters.response, 1e-6);
    const double zeta = std::max(m_parameters.dampingFraction, 0.0);
    double reach = 0;
    if (zeta < 1) {
        // The envelope of the oscillation from here on bounds every later value.
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        reach = std::hypot(state.offset, (state.velocity + zeta * omega * state.offset) / omegaD);
    } else {
        // (x + (v + ωx)t)e^(−ωt) never exceeds |x| + |v + ωx| / (eω).
        reach = std::abs(state.offset)
                + std::abs(state.velocity + omega * state.offset) / (std::numbers::e * omega);
    }
    return reach < tolerance;
}

} // namespace brivel
