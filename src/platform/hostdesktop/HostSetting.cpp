// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostSetting.h"

#include <QJsonArray>

namespace brivel {
namespace {

const QLatin1String kBackend("backend");
const QLatin1String kSchema("schema");
const QLatin1String kPath("path");
const QLatin1String kKey("key");
const QLatin1String kSet("set");
const QLatin1String kValue("value");
const QLatin1String kListKeys("listKeys");

QString backendName(HostBackend backend)
{
    switch (backend) {
    case HostBackend::GSettings:
        return QStringLiteral("gsettings");
    case HostBackend::Xfconf:
        return QStringLiteral("xfconf");
    case HostBackend::RunningProgram:
        return QStringLiteral("program");
    }
    return {};
}

} // namespace

QString HostSettingAddress::describe() const
{
    const QString place = path.isEmpty() ? schema : schema + QLatin1Char(':') + path;
    QString text = backendName(backend) + QLatin1Char(' ') + place + QLatin1Char(' ') + key;
    // A name read from a record may hold a NUL, which would cut the log line short.
    return text.replace(QChar(0), QLatin1String("\\0"));
}

QJsonObject HostSettingRecord::toJson() const
{
    QJsonObject json{{kBackend, backendName(address.backend)},
                     {kSchema, address.schema},
                     {kKey, address.key},
                     {kSet, original.isSet}};
    if (!address.path.isEmpty())
        json.insert(kPath, address.path);
    if (original.isSet || !original.value.isEmpty())
        json.insert(kValue, original.value);
    if (!listKeys.isEmpty())
        json.insert(kListKeys, QJsonArray::fromStringList(listKeys));
    return json;
}

std::optional<HostSettingRecord> HostSettingRecord::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    HostSettingRecord record;
    const QString backend = object.value(kBackend).toString();
    if (backend == QLatin1String("gsettings"))
        record.address.backend = HostBackend::GSettings;
    else if (backend == QLatin1String("xfconf"))
        record.address.backend = HostBackend::Xfconf;
    else if (backend == QLatin1String("program"))
        record.address.backend = HostBackend::RunningProgram;
    else
        return std::nullopt;
    const QJsonValue schema = object.value(kSchema);
    const QJsonValue key = object.value(kKey);
    const QJsonValue path = object.value(kPath);
    const QJsonValue set = object.value(kSet);
    const QJsonValue value = object.value(kValue);
    if (!schema.isString() || schema.toString().isEmpty() || !key.isString()
        || key.toString().isEmpty() || !set.isBool() || !(path.isUndefined() || path.isString())
        || !(value.isUndefined() || value.isString()))
        return std::nullopt;
    // A set value must be there to give back; without it the record could only guess.
    if (set.toBool() && !value.isString())
        return std::nullopt;
    record.address.schema = schema.toString();
    record.address.key = key.toString();
    record.address.path = path.toString();
    record.original.isSet = set.toBool();
    record.original.value = value.toString();
    if (const QJsonValue keys = object.value(kListKeys); !keys.isUndefined()) {
        if (!keys.isArray())
            return std::nullopt;
        for (const QJsonValue &entry : keys.toArray()) {
            if (!entry.isString())
                return std::nullopt;
            record.listKeys.append(entry.toString());
        }
    }
    return record;
}

QJsonArray hostSettingRecordsToJson(const QList<HostSettingRecord> &records)
{
    QJsonArray array;
    for (const HostSettingRecord &record : records)
        array.append(record.toJson());
    return array;
}

std::optional<QList<HostSettingRecord>> hostSettingRecordsFromJson(const QJsonValue &json)
{
    if (!json.isArray())
        return std::nullopt;
    QList<HostSettingRecord> records;
    for (const QJsonValue &element : json.toArray()) {
        std::optional<HostSettingRecord> record = HostSettingRecord::fromJson(element);
        if (!record)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

} // namespace brivel
