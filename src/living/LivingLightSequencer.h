// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"
#include "living/LivingLightGlow.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class LivingLightSettings;
class Sleeper;

/// What one world asks of living light instead of the settings; an empty field keeps the
/// setting's value.
struct LivingLightOverride
{
    std::optional<LivingLightMode> mode;
    std::optional<LivingLightIntensity> intensity;

    friend bool operator==(const LivingLightOverride &, const LivingLightOverride &) = default;
};

/// Lights up the shown world's glows one at a time, now and then. The loop runs while the mode
/// (the world override's, else the settings') is automatic, a world is shown and not among the
/// settings' worlds with lights off, it has glows and `allowsMotion` says yes. Each start draws
/// from a generator seeded with the world id's first 16 hex digits, so a world plays the same
/// sequence every time: a pause of 20…45 s (subtle) or 8…20 s (lively) on the injected sleeper,
/// then one drawn glow active for its effect's duration, then the next pause. The constructor
/// points the settings' `onChange` at `updateLoop`. `settings` and `sleeper` must outlive the
/// director. Main thread.
class LivingLightSequencer final : public QObject
{
    Q_OBJECT
public:
    LivingLightSequencer(LivingLightSettings &settings, Sleeper &sleeper,
                         QObject *parent = nullptr);
    ~LivingLightSequencer() override;

    LivingLightSettings &settings() const { return *m_settings; }

    /// Whether moving effects are welcome now (power, Reduce Motion); empty means yes. Read at
    /// each `updateLoop`, so whoever watches the system state calls `updateLoop` on a change.
    std::function<bool()> allowsMotion;
    /// The world's own choices, given the world id (none when no world is shown); empty means
    /// no override.
    std::function<LivingLightOverride(const std::optional<QString> &worldID)> worldOverride;

    /// The recipe id of the world shown; empty for none.
    const QString &worldID() const { return m_worldID; }
    void setWorldID(const QString &worldID) { m_worldID = worldID; }
    /// The shown world's glows, in the order they were added.
    const QList<LivingLightGlow> &glows() const { return m_glows; }
    void setGlows(const QList<LivingLightGlow> &glows) { m_glows = glows; }

    /// The mode and intensity in effect: the world override's, else the settings'.
    LivingLightMode mode() const;
    LivingLightIntensity intensity() const;
    /// Whether the loop may run now (see the class comment).
    bool mayRun() const;

    /// Stops the loop (the active glow goes out) and, when it may run, starts it afresh.
    void updateLoop();
    /// Restarts the loop like `updateLoop`, but lights `glow` at once for its duration before the
    /// first pause. Nothing when the loop may not run.
    void playNow(const LivingLightGlow &glow);
    /// Whether a loop is running (a pause or a play is pending).
    bool isRunning() const { return m_loop.isValid() && !m_loop.isCancelled(); }

    /// The glow lit now; none between plays and while stopped.
    const std::optional<LivingLightGlow> &activeGlow() const { return m_activeGlow; }

Q_SIGNALS:
    void activeGlowChanged(const std::optional<brivel::LivingLightGlow> &glow);

private:
    LivingLightOverride currentOverride() const;
    void restartLoop(const std::optional<LivingLightGlow> &first);
    QCoro::Task<> runLoop(CancelToken token, std::uint64_t seed, LivingLightIntensity intensity,
                          QList<LivingLightGlow> glows, std::optional<LivingLightGlow> first);
    void setActiveGlow(const std::optional<LivingLightGlow> &glow);

    LivingLightSettings *m_settings;
    Sleeper &m_sleeper;
    QString m_worldID;
    QList<LivingLightGlow> m_glows;
    std::optional<LivingLightGlow> m_activeGlow;
    TaskHandle<void> m_loop;
};

} // namespace brivel
