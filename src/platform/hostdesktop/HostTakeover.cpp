// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostTakeover.h"

#include "platform/PlatformLogging.h"

namespace brivel {

HostTakeover::HostTakeover(HostSettings &settings, HostTakeoverPlan plan)
    : m_settings(settings)
    , m_plan(std::move(plan))
{}

std::optional<QList<HostSettingRecord>> HostTakeover::record() const
{
    QList<HostSettingRecord> records;
    for (const HostTakeoverItem &item : m_plan.items) {
        const std::optional<HostSettingValue> value = m_settings.read(item.address);
        if (!value) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not read %1").arg(item.address.describe());
            return std::nullopt;
        }
        records.append(HostSettingRecord{item.address, *value});
    }
    return records;
}

bool HostTakeover::apply()
{
    bool all = true;
    for (const HostTakeoverItem &item : m_plan.items) {
        if (!m_settings.write(item.address, item.takenValue)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not set %1 to %2")
                       .arg(item.address.describe(), item.takenValue);
            all = false;
        }
    }
    return all;
}

QList<HostSettingRecord> HostTakeover::giveBack(HostSettings &settings,
                                                const QList<HostSettingRecord> &records)
{
    QList<HostSettingRecord> left;
    for (const HostSettingRecord &record : records) {
        // The read tells whether the setting's home is still there: a desktop that has gone
        // since keeps its record until it is back, rather than have it written somewhere else.
        const std::optional<HostSettingValue> current = settings.read(record.address);
        if (!current) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 is not there now; keeping its record to give back later")
                       .arg(record.address.describe());
            left.append(record);
            continue;
        }
        // Already as it was (a write that never took, or the user put it back): nothing to write.
        if (*current == record.original)
            continue;
        const std::optional<QString> value
            = record.original.isSet ? std::optional<QString>(record.original.value) : std::nullopt;
        if (!settings.write(record.address, value)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not give back %1").arg(record.address.describe());
            left.append(record);
        }
    }
    return left;
}

} // namespace brivel
