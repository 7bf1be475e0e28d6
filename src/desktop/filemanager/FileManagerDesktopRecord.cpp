// SPDX-License-Identifier: MIT
#include "desktop/filemanager/FileManagerDesktopRecord.h"

#include "foundation/Logging.h"
#include "foundation/Preferences.h"

#include <QJsonDocument>

namespace brivel {

namespace {
const QLatin1String OriginalKey("originalCreateDesktop");
const QLatin1String HostKey("host");
const QLatin1String DamagedKey("damaged");
} // namespace

const QString FileManagerDesktopRecordStore::RecordKey = QStringLiteral("finderDesktop.record");

QJsonObject FileManagerDesktopRecord::toJson() const
{
    QJsonObject json;
    if (originalCreateDesktop)
        json.insert(OriginalKey, *originalCreateDesktop);
    if (!host.isEmpty())
        json.insert(HostKey, hostSettingRecordsToJson(host));
    if (isDamaged)
        json.insert(DamagedKey, true);
    return json;
}

std::optional<FileManagerDesktopRecord> FileManagerDesktopRecord::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonValue original = json.toObject().value(OriginalKey);
    FileManagerDesktopRecord record;
    if (original.isBool())
        record.originalCreateDesktop = original.toBool();
    else if (!original.isUndefined() && !original.isNull())
        return std::nullopt;
    if (const QJsonValue host = json.toObject().value(HostKey);
        !host.isUndefined() && !host.isNull()) {
        std::optional<QList<HostSettingRecord>> records = hostSettingRecordsFromJson(host);
        if (!records)
            return std::nullopt;
        record.host = std::move(*records);
    }
    record.isDamaged = json.toObject().value(DamagedKey).toBool(false);
    return record;
}

FileManagerDesktopRecordStore::FileManagerDesktopRecordStore(Preferences &defaults)
    : m_defaults(&defaults)
{
}

std::optional<FileManagerDesktopRecord> FileManagerDesktopRecordStore::load() const
{
    const std::optional<QByteArray> data = m_defaults->data(RecordKey);
    if (!data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    const std::optional<FileManagerDesktopRecord> record =
        document.isObject() ? FileManagerDesktopRecord::fromJson(document.object()) : std::nullopt;
    if (!record) {
        qCWarning(lcDesktopLayer, "The record of the desktop icons' setting could not be read; "
                                  "what Brivel changed will get the desktop's default back");
        FileManagerDesktopRecord damaged;
        damaged.isDamaged = true;
        return damaged;
    }
    return record;
}

bool FileManagerDesktopRecordStore::save(const FileManagerDesktopRecord &record)
{
    m_defaults->set(RecordKey, QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
    // The record must be on disk before the file manager is changed: after a crash it is all that
    // tells the restore agent what to give back. The defaults keep a value that failed to write in
    // memory, so confirm the write and drop the record when it did not land.
    if (m_defaults->synchronize())
        return true;
    m_defaults->remove(RecordKey);
    return false;
}

void FileManagerDesktopRecordStore::remove()
{
    m_defaults->remove(RecordKey);
}

} // namespace brivel
