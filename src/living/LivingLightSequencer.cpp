// SPDX-License-Identifier: MIT
#include "living/LivingLightSequencer.h"

#include "foundation/Sleeper.h"
#include "living/LivingLightSettings.h"
#include "foundation/SplitMix64.h"

#include <QPointer>

#include <cmath>

namespace brivel {

namespace {

std::chrono::milliseconds livingLightPause(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

// The world id's first 16 hex digits; a world without them (no recipe id) still gets a fixed
// sequence rather than none.
std::uint64_t livingLightSeed(const QString &worldID)
{
    bool ok = false;
    const std::uint64_t seed = worldID.left(16).toULongLong(&ok, 16);
    return ok ? seed : 0;
}

} // namespace

LivingLightSequencer::LivingLightSequencer(LivingLightSettings &settings, Sleeper &sleeper,
                                           QObject *parent)
    : QObject(parent)
    , m_settings(&settings)
    , m_sleeper(sleeper)
{
    settings.onChange = [self = QPointer<LivingLightSequencer>(this)] {
        if (self)
            self->updateLoop();
    };
}

LivingLightSequencer::~LivingLightSequencer()
{
    m_loop.cancel();
}

LivingLightOverride LivingLightSequencer::currentOverride() const
{
    if (!worldOverride)
        return {};
    return worldOverride(m_worldID.isEmpty() ? std::nullopt : std::optional<QString>(m_worldID));
}

LivingLightMode LivingLightSequencer::mode() const
{
    return currentOverride().mode.value_or(m_settings->mode());
}

LivingLightIntensity LivingLightSequencer::intensity() const
{
    return currentOverride().intensity.value_or(m_settings->intensity());
}

bool LivingLightSequencer::mayRun() const
{
    return mode() == LivingLightMode::Automatic && !m_worldID.isEmpty()
           && !m_settings->isWorldOff(m_worldID) && !m_glows.isEmpty()
           && (!allowsMotion || allowsMotion());
}

void LivingLightSequencer::updateLoop()
{
    restartLoop(std::nullopt);
}

void LivingLightSequencer::playNow(const LivingLightGlow &glow)
{
    if (mayRun())
        restartLoop(glow);
}

void LivingLightSequencer::restartLoop(const std::optional<LivingLightGlow> &first)
{
    m_loop.cancel();
    m_loop = {};
    setActiveGlow(std::nullopt);
    if (!mayRun())
        return;
    const std::uint64_t seed = livingLightSeed(m_worldID);
    const LivingLightIntensity loopIntensity = intensity();
    const QList<LivingLightGlow> glows = m_glows;
    m_loop = TaskHandle<void>::start([this, seed, loopIntensity, glows, first](CancelToken token) {
        return runLoop(token, seed, loopIntensity, glows, first);
    });
}

QCoro::Task<> LivingLightSequencer::runLoop(CancelToken token, std::uint64_t seed,
                                            LivingLightIntensity intensity,
                                            QList<LivingLightGlow> glows,
                                            std::optional<LivingLightGlow> first)
{
    const QPointer<LivingLightSequencer> self(this);
    SplitMix64 generator(seed);
    const bool lively = intensity == LivingLightIntensity::Lively;
    try {
        if (first) {
            setActiveGlow(first);
            co_await m_sleeper.sleep(livingLightDuration(first->effect), token);
            if (!self || token.isCancelled())
                co_return;
            setActiveGlow(std::nullopt);
        }
        for (;;) {
            const double pause = lively ? generator.uniform(8, 20) : generator.uniform(20, 45);
            co_await m_sleeper.sleep(livingLightPause(pause), token);
            if (!self || token.isCancelled())
                co_return;
            const LivingLightGlow glow = glows.at(qsizetype(generator.next(glows.size())));
            setActiveGlow(glow);
            co_await m_sleeper.sleep(livingLightDuration(glow.effect), token);
            if (!self || token.isCancelled())
                co_return;
            setActiveGlow(std::nullopt);
        }
    } catch (const Error &error) {
        // A cancelled pause is the loop being stopped or replaced; whoever did it has already
        // put the light out.
        if (!error.isCancellation())
            throw;
    }
}

void LivingLightSequencer::setActiveGlow(const std::optional<LivingLightGlow> &glow)
{
    if (m_activeGlow == glow)
        return;
    m_activeGlow = glow;
    Q_EMIT activeGlowChanged(m_activeGlow);
}

} // namespace brivel
