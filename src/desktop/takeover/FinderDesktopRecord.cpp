// SPDX-License-Identifier: MIT
#include "desktop/takeover/FinderDesktopRecord.h"

#include "foundation/Logging.h"
#include "foundation/UserDefaults.h"

#include <QJsonDocument>

namespace brivel {

namespace {
const QLatin1String OriginalKey("originalCreateDesktop");
const QLatin1String HostKey("host");
}

const QString FinderDesktopRecordStore::RecordKey = QStringLiteral("finderDesktop.record");
const QString FinderDesktopRecordStore::WroteFalseKey = QStringLiteral("finderDesktop.wroteFalse");

QJsonObject FinderDesktopRecord::toJson() const
{
    QJsonObject json;
    if (originalCreateDesktop)
        json.insert(OriginalKey, *originalCreateDesktop);
    if (!host.isEmpty())
        json.insert(HostKey, hostSettingRecordsToJson(host));
    return json;
}

std::optional<FinderDesktopRecord> FinderDesktopRecord::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonValue original = json.toObject().value(OriginalKey);
    FinderDesktopRecord record;
    if (original.isBool())
        record.originalCreateDesktop = original.toBool();
    else if (!original.isUndefined() && !original.isNull())
        return std::nullopt;
    if (const QJsonValue host = json.toObject().value(HostKey); !host.isUndefined() && !host.isNull()) {
        std::optional<QList<HostSettingRecord>> records = hostSettingRecordsFromJson(host);
        if (!records)
            return std::nullopt;
        record.host = std::move(*records);
    }
    return record;
}

FinderDesktopRecordStore::FinderDesktopRecordStore(UserDefaults &defaults)
    : m_defaults(&defaults)
{
}

std::optional<FinderDesktopRecord> FinderDesktopRecordStore::load() const
{
    const std::optional<QByteArray> data = m_defaults->data(RecordKey);
    if (!data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    const std::optional<FinderDesktopRecord> record = document.isObject()
        ? FinderDesktopRecord::fromJson(document.object())
        : std::nullopt;
    if (!record) {
        qCWarning(lcDesktopLayer, "The record of the desktop icons' setting could not be read; "
                                  "what Brivel changed will get the desktop's default back");
        FinderDesktopRecord damaged;
        damaged.isDamaged = true;
        return damaged;
    }
    return record;
}

bool FinderDesktopRecordStore::save(const FinderDesktopRecord &record)
{
    m_defaults->set(RecordKey, QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
    // The record must be on disk before Finder is changed: after a crash it is all that tells
    // the restore agent what to give back. The defaults keep a value that failed to write in
    // memory, so confirm the write and drop the record when it did not land.
    if (m_defaults->synchronize())
        return true;
    m_defaults->remove(RecordKey);
    return false;
}

void FinderDesktopRecordStore::remove()
{
    m_defaults->remove(RecordKey);
}

bool FinderDesktopRecordStore::brivelWroteFalse() const
{
    const QVariant marker = m_defaults->object(WroteFalseKey);
    return marker.typeId() == QMetaType::Bool && marker.toBool();
}

void FinderDesktopRecordStore::setBrivelWroteFalse(bool wrote)
{
    if (wrote)
        m_defaults->set(WroteFalseKey, true);
    else
        m_defaults->remove(WroteFalseKey);
}

} // namespace brivel
