// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostTakeover.h"

#include "platform/PlatformLogging.h"
#include "platform/hostdesktop/HostDesktop.h"

#include <gio/gio.h>

#include <algorithm>

namespace brivel {

namespace {

bool isEntryFor(const QStringList &keys, const QString &entry)
{
    return keys.contains(entry.section(QLatin1Char(':'), 0, 0));
}

} // namespace

QStringList HostListEdit::appliedTo(const QStringList &list) const
{
    QStringList result;
    for (const QString &entry : list) {
        if (!isEntryFor(keys, entry))
            result.append(entry);
    }
    result.append(added);
    return result;
}

bool HostListEdit::isAppliedIn(const QStringList &list) const
{
    QStringList entries;
    for (const QString &entry : list) {
        if (isEntryFor(keys, entry))
            entries.append(entry);
    }
    QStringList wanted = added;
    entries.sort();
    wanted.sort();
    return entries == wanted;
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

std::optional<QStringList> hostStringListFromText(const QString &text)
{
    GVariant *value = g_variant_parse(G_VARIANT_TYPE_STRING_ARRAY, text.toUtf8().constData(),
                                      nullptr, nullptr, nullptr);
    if (!value)
        return std::nullopt;
    g_variant_ref_sink(value);
    QStringList list;
    gsize count = 0;
    const gchar **strings = g_variant_get_strv(value, &count);
    for (gsize i = 0; i < count; ++i)
        list.append(QString::fromUtf8(strings[i]));
    g_free(strings);
    g_variant_unref(value);
    return list;
}

HostTakeover::HostTakeover(HostSettings &settings, HostTakeoverPlan plan,
                           std::optional<HostTakeoverPlan> lostRecordPlan)
    : m_settings(settings)
    , m_plan(std::move(plan))
    , m_lostRecordPlan(lostRecordPlan ? std::move(*lostRecordPlan) : m_plan)
{
}

HostTakeover HostTakeover::beyond(const QList<HostSettingRecord> &records) const
{
    HostTakeoverPlan rest{m_plan.name, {}};
    for (const HostTakeoverItem &item : m_plan.items) {
        const auto names = [&item](const HostSettingRecord &r) {
            return r.address == item.address;
        };
        if (std::none_of(records.cbegin(), records.cend(), names))
            rest.items.append(item);
    }
    if (rest.isEmpty())
        rest.name.clear();
    return HostTakeover(m_settings, std::move(rest), m_lostRecordPlan);
}

std::optional<QList<HostSettingRecord>> HostTakeover::record() const
{
    // Every value already as Brivel leaves it (Plank on auto-hide with a 1000 s delay): a run
    // whose record was lost left it so, and it is not the user's to keep.
    bool leftTaken = false;
    for (const HostTakeoverItem &item : m_plan.items) {
        if (item.listEdit)
            continue;
        if (!m_settings.holds(item.address, item.takenValue)) {
            leftTaken = false;
            break;
        }
        leftTaken = true;
    }
    QList<HostSettingRecord> records;
    for (const HostTakeoverItem &item : m_plan.items) {
        std::optional<HostSettingValue> value = m_settings.read(item.address);
        if (!value) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not read %1").arg(item.address.describe());
            return std::nullopt;
        }
        HostSettingRecord record{item.address, *value};
        if (item.listEdit) {
            record.listKeys = item.listEdit->keys;
        } else if (leftTaken && value->isSet) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 already holds what Brivel writes; its default is what will "
                                  "be given back")
                       .arg(item.address.describe());
            record.original = HostSettingValue{false, QString()};
        }
        records.append(std::move(record));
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

QList<HostTakeoverItem> HostTakeover::leftTaken() const
{
    QList<HostTakeoverItem> taken;
    QList<HostTakeoverItem> lists;
    bool everyListTaken = true;
    for (const HostTakeoverItem &item : m_lostRecordPlan.items) {
        if (!item.listEdit) {
            if (m_settings.holds(item.address, item.takenValue))
                taken.append(item);
            continue;
        }
        // A list's entries alone cannot be told from the user's: only all of a plan's lists
        // holding Brivel's entries together (the icons extension out of the enabled list and
        // in the disabled one) are its doing.
        const std::optional<QStringList> now = m_settings.readStringList(item.address);
        everyListTaken = everyListTaken && now && item.shownEdit
                         && item.listEdit->isAppliedIn(*now);
        lists.append(item);
    }
    if (everyListTaken)
        taken.append(lists);
    return taken;
}

bool HostTakeover::giveBackDefaults()
{
    bool all = true;
    for (const HostTakeoverItem &item : leftTaken()) {
        std::optional<QString> value;
        if (item.listEdit) {
            const std::optional<QStringList> now = m_settings.readStringList(item.address);
            value = now ? std::optional<QString>(
                        hostStringListText(item.shownEdit->appliedTo(*now)))
                        : std::nullopt;
            if (!value) {
                all = false;
                continue;
            }
        } else if (item.address.backend == HostBackend::RunningProgram) {
            // A running program's mode has no unset state: its default is on.
            value = QStringLiteral("true");
        }
        if (m_settings.write(item.address, value)) {
            qCInfo(lcPlatform).noquote()
                << QStringLiteral("Gave %1 its default back").arg(item.address.describe());
        } else {
            qCWarning(lcPlatform).noquote() << QStringLiteral("Could not give %1 its default back")
                                                   .arg(item.address.describe());
            all = false;
        }
    }
    return all;
}

namespace {

// The list `record` gives back, made from the list as it stands now: every entry for one of its
// keys taken out, the recorded ones put back where they stood: after the entry they followed
// then, or before the one they preceded, where it is still there (an extension list comes back
// in its order). None when the record's value is not a list.
std::optional<QStringList> listGivenBack(const HostSettingRecord &record, const QStringList &now)
{
    const std::optional<QStringList> original = hostStringListFromText(record.original.value);
    if (!original)
        return std::nullopt;
    QStringList result = HostListEdit{record.listKeys, {}}.appliedTo(now);
    for (qsizetype i = 0; i < original->size(); ++i) {
        const QString &entry = original->at(i);
        if (!isEntryFor(record.listKeys, entry))
            continue;
        qsizetype at = -1;
        for (qsizetype before = i - 1; before >= 0 && at < 0; --before) {
            if (const qsizetype found = result.indexOf(original->at(before)); found >= 0)
                at = found + 1;
        }
        for (qsizetype after = i + 1; after < original->size() && at < 0; ++after) {
            if (const qsizetype found = result.indexOf(original->at(after)); found >= 0)
                at = found;
        }
        result.insert(at < 0 ? result.size() : at, entry);
    }
    return result;
}

} // namespace

QList<HostSettingRecord> HostTakeover::giveBack(HostSettings &settings,
                                                const QList<HostSettingRecord> &records)
{
    QList<HostSettingRecord> left;
    for (const HostSettingRecord &record : records) {
        if (!HostDesktop::isTakenOver(record)
            || (record.original.isSet
                && !settings.fitsType(record.address, record.original.value))) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral(
                       "Refused to give back %1: not a setting or value Brivel takes over")
                       .arg(record.address.describe());
            continue;
        }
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
        std::optional<QString> value = record.original.isSet
                                           ? std::optional<QString>(record.original.value)
                                           : std::nullopt;
        if (!record.listKeys.isEmpty()) {
            const std::optional<QStringList> now = settings.readStringList(record.address);
            const std::optional<QStringList> edited = now ? listGivenBack(record, *now)
                                                          : std::nullopt;
            if (!edited) {
                qCWarning(lcPlatform).noquote()
                    << QStringLiteral("Could not read %1 as a list; keeping its record")
                           .arg(record.address.describe());
                left.append(record);
                continue;
            }
            if (!record.original.isSet && edited == hostStringListFromText(record.original.value))
                value = std::nullopt; // the very list the user had: unset again, as it was
            else if (edited == now)
                continue; // the edit changes nothing
            else
                value = hostStringListText(*edited);
        }
        if (!settings.write(record.address, value)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not give back %1").arg(record.address.describe());
            left.append(record);
        }
    }
    return left;
}

} // namespace brivel
