// SPDX-License-Identifier: MIT
#include "dock/shelf/LauncherEntryBadges.h"

#include "dock/shelf/DockBadgeBoard.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "platform/badges/LauncherEntrySignals.h"

#include <QCoroTask>
#include <QPointer>

#include <limits>

using namespace Qt::StringLiterals;

namespace brivel {

namespace {

// The poll holds the reader weakly: it ends when the reader goes (its token is cancelled then)
// and never keeps it alive.
QCoro::Task<> pollLauncherEntries(QPointer<LauncherEntryBadges> reader,
                                  LauncherEntryBadges::Power power, Sleeper *sleeper,
                                  CancelToken token)
{
    while (!token.isCancelled() && reader) {
        const LauncherEntryBadges::PowerState state = power ? power()
                                                            : LauncherEntryBadges::PowerState{};
        // While the displays sleep nobody sees a badge; announcements still cause reads.
        if (!state.displaysAsleep)
            reader->refresh();
        if (!reader->needsPolling())
            co_return;
        const bool saving = state.displaysAsleep || state.onBattery || state.lowPowerMode;
        try {
            co_await sleeper->sleep(saving ? LauncherEntryBadges::savingPollInterval
                                           : LauncherEntryBadges::pollInterval,
                                    token);
        } catch (const Error &) {
            // Cancelled: the loop's check ends it.
        }
    }
}

// The count an app shows: an integer of any width; a Boolean or a fraction is none.
std::optional<qint64> launcherEntryCount(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong count = value.toULongLong();
        if (count > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(count);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

LauncherEntryBadges::LauncherEntryBadges(DockBadgeBoard &board, const QDBusConnection &bus,
                                         Power power, Sleeper &sleeper, QObject *parent)
    : QObject(parent)
    , m_board(board)
    , m_signals(new LauncherEntrySignals(bus, this))
    , m_power(std::move(power))
    , m_sleeper(sleeper)
{
    // Every announcement causes one full read, as a change in the system's Dock would.
    connect(m_signals, &LauncherEntrySignals::updated, this, &LauncherEntryBadges::refresh);
}

LauncherEntryBadges::~LauncherEntryBadges()
{
    m_poll.cancel();
}

void LauncherEntryBadges::start()
{
    if (std::exchange(m_polling, true))
        return;
    pollLauncherEntries(QPointer<LauncherEntryBadges>(this), m_power, &m_sleeper, m_poll);
}

bool LauncherEntryBadges::needsPolling() const
{
    // Following the bus, every announcement and every departure reads at once, so a round of the
    // poll would only read again what is known, and wake the app every 3 s for nothing. A bus
    // that is not connected never connects later (Qt does not reconnect a bus).
    return m_signals->isConnected() && !m_signals->isSubscribed();
}

void LauncherEntryBadges::refresh()
{
    // Without a session bus nobody can announce anything: the board keeps what it holds.
    if (!m_signals->isConnected())
        return;
    if (!m_signals->isSubscribed()) {
        if (!m_signals->subscribe())
            return;
        qCInfo(lcDock, "Dock badges: following the Dock");
    }

    DockBadgeBoard::Labels labels;
    const QMap<QString, LauncherEntrySignals::Entry> &entries = m_signals->entries();
    for (const LauncherEntrySignals::Entry &entry : entries) {
        const QString key = DockBadgeBoard::keyForPath(entry.entryPath);
        QString bundleID = entry.desktopId;
        bundleID.chop(int(qstrlen(".desktop")));
        m_board.setBundleID(key, bundleID);

        if (!entry.properties.value(u"count-visible"_s).toBool()
            || entry.properties.value(u"count-visible"_s).typeId() != QMetaType::Bool)
            continue;
        const std::optional<qint64> count = launcherEntryCount(entry.properties.value(u"count"_s));
        // A count below one means nothing to announce; drawn, it would read "0" or "-3".
        if (!count || *count < 1)
            continue;
        labels.insert(key, DockBadge{QString::number(*count)});
    }
    if (labels.size() != m_board.badges().size())
        qCInfo(lcDock, "Dock badges: %ld apps badged", long(labels.size()));
    m_board.update(labels);
}

} // namespace brivel
