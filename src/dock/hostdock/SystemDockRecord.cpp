// SPDX-License-Identifier: MIT
#include "dock/hostdock/SystemDockRecord.h"

#include "foundation/FiniteJson.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"

#include <QJsonDocument>

#include <cmath>

namespace brivel {
namespace {

const QString kOriginalAutohide = QStringLiteral("originalAutohide");
const QString kOriginalAutohideDelay = QStringLiteral("originalAutohideDelay");
const QString kHost = QStringLiteral("host");
const QString kDamaged = QStringLiteral("damaged");

} // namespace

QJsonObject SystemDockRecord::toJson() const
{
    QJsonObject object;
    if (originalAutohide)
        object.insert(kOriginalAutohide, *originalAutohide);
    if (originalAutohideDelay)
        object.insert(kOriginalAutohideDelay, *originalAutohideDelay);
    if (!host.isEmpty())
        object.insert(kHost, hostSettingRecordsToJson(host));
    if (isDamaged)
        object.insert(kDamaged, true);
    return object;
}

std::optional<SystemDockRecord> SystemDockRecord::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    SystemDockRecord record;
    if (const QJsonValue autohide = object.value(kOriginalAutohide); autohide.isBool())
        record.originalAutohide = autohide.toBool();
    else if (!autohide.isUndefined() && !autohide.isNull())
        return std::nullopt;
    if (const QJsonValue delay = object.value(kOriginalAutohideDelay); delay.isDouble())
        record.originalAutohideDelay = delay.toDouble();
    else if (!delay.isUndefined() && !delay.isNull())
        return std::nullopt;
    if (const QJsonValue host = object.value(kHost); !host.isUndefined() && !host.isNull()) {
        std::optional<QList<HostSettingRecord>> records = hostSettingRecordsFromJson(host);
        if (!records)
            return std::nullopt;
        record.host = std::move(*records);
    }
    record.isDamaged = object.value(kDamaged).toBool(false);
    return record;
}

SystemDockRecordStore::SystemDockRecordStore(Preferences &defaults)
    : m_defaults(&defaults)
{
}

std::optional<SystemDockRecord> SystemDockRecordStore::load() const
{
    const std::optional<QByteArray> data = m_defaults->data(key());
    if (!data)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    std::optional<SystemDockRecord> record;
    if (parseError.error == QJsonParseError::NoError && document.isObject())
        record = SystemDockRecord::fromJson(document.object());
    if (!record) {
        qCWarning(lcDock).noquote()
            << QStringLiteral("The record of the dock's settings could not be read; what Brivel "
                              "changed will get the desktop's defaults back");
        SystemDockRecord damaged;
        damaged.isDamaged = true;
        return damaged;
    }
    return record;
}

bool SystemDockRecordStore::save(const SystemDockRecord &record)
{
    // JSON has no infinity or NaN (a text delay such as "inf" parses to one): refuse rather than
    // store a record that would not read back as what the Dock had.
    const QJsonObject json = record.toJson();
    if (nonFiniteNumberPath(json))
        return false;
    m_defaults->set(key(), QJsonDocument(json).toJson(QJsonDocument::Compact));
    // The record must be on disk before the Dock is changed: after a crash it is all that tells
    // the restore agent what to give back. The defaults keep a value that failed to write in
    // memory, so confirm the write and drop the record when it did not land.
    if (m_defaults->synchronize())
        return true;
    m_defaults->remove(key());
    return false;
}

void SystemDockRecordStore::remove()
{
    m_defaults->remove(key());
}

} // namespace brivel
