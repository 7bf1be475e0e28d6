// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostTakeover.h"

#include "platform/PlatformLogging.h"

namespace brivel {

QStringList HostListEdit::appliedTo(const QStringList &list) const
{
    QStringList result;
    for (const QString &entry : list) {
        const QString key = entry.section(QLatin1Char(':'), 0, 0);
        if (!keys.contains(key))
            result.append(entry);
    }
    result.append(added);
    return result;
}

QString hostStringListText(const QStringList &list)
{
    // An empty list has no type of its own in GVariant text; the annotation gives it one.
    if (list.isEmpty())
        return QStringLiteral("@as []");
    QStringList quoted;
    for (QString entry : list) {
        entry.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        entry.replace(QLatin1Char('\''), QLatin1String("\\'"));
        quoted.append(QLatin1Char('\'') + entry + QLatin1Char('\''));
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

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
        QString value = item.takenValue;
        if (item.listEdit) {
            const std::optional<QStringList> now = m_settings.readStringList(item.address);
            if (!now) {
                qCWarning(lcPlatform).noquote()
                    << QStringLiteral("Could not read %1").arg(item.address.describe());
                all = false;
                continue;
            }
            value = hostStringListText(item.listEdit->appliedTo(*now));
        }
        if (!m_settings.write(item.address, value)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not set %1 to %2").arg(item.address.describe(), value);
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
        if (!current && settings.hasEnded(record.address)) {
            qCInfo(lcPlatform).noquote()
                << QStringLiteral("%1 has ended since; nothing to give back")
                       .arg(record.address.describe());
            continue;
        }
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
