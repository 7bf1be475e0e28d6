// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/CancelToken.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace brivel {

class DockBadgeBoard;
class LauncherEntrySignals;
class Sleeper;

/// Mirrors the badge counters that apps announce on the session bus (LauncherEntrySignals) onto
/// the badge board. Every read builds the labels of all apps whose "count-visible" is true with
/// an integer "count" (its decimal text), keyed by the standardised path of the app's desktop
/// entry, records each app's bundle identifier (the desktop-file id without ".desktop") on the
/// board, and hands the whole set to DockBadgeBoard::update. It reads on every announcement and
/// on a poll that slows down while the machine saves power and ends once the reader follows the
/// bus (from then on the announcements tell every change); without a session bus a read does
/// nothing and the board keeps what it holds. Main thread.
class LauncherEntryBadges final : public QObject
{
    Q_OBJECT
public:
    /// What the poll asks before every round.
    struct PowerState
    {
        bool onBattery = false;
        bool lowPowerMode = false;
        bool displaysAsleep = false;

        friend bool operator==(const PowerState &, const PowerState &) = default;
    };
    using Power = std::function<PowerState()>;

    static constexpr std::chrono::seconds pollInterval{3};
    static constexpr std::chrono::seconds savingPollInterval{15};

    /// Reads from `bus` into `board`; `board` and `sleeper` must outlive the reader (the board
    /// usually keeps it as its reader). Starts nothing.
    LauncherEntryBadges(DockBadgeBoard &board, const QDBusConnection &bus, Power power,
                        Sleeper &sleeper, QObject *parent = nullptr);
    ~LauncherEntryBadges() override;

    /// Starts the poll unless it runs: a read at once, then every 3 s, every 15 s on battery, in
    /// low-power mode or while the displays sleep (when no read is made), for as long as
    /// needsPolling holds after a round.
    void start();
    /// One full read.
    void refresh();
    /// Whether a round of the poll could still learn anything: only on a connected bus that the
    /// reader does not follow yet. Following it, each announcement and departure reads at once;
    /// a bus that is not connected never will be.
    bool needsPolling() const;
    /// What the poll asks before every round.
    const Power &power() const { return m_power; }

private:
    DockBadgeBoard &m_board;
    LauncherEntrySignals *m_signals; // a child
    Power m_power;
    Sleeper &m_sleeper;
    CancelToken m_poll;
    bool m_polling = false;
};

} // namespace brivel
