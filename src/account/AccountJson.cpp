// SPDX-License-Identifier: MIT
#include "account/AccountJson_p.h"

#include "ai/WireDecoding_p.h"

#include <limits>

namespace brivel::accountjson {

bool stringMap(const QJsonValue &value, QMap<QString, QString> &out)
{
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return false;
        map.insert(it.key(), it.value().toString());
    }
    out = std::move(map);
    return true;
}

bool requiredStringMap(const QJsonObject &object, const char *key, QMap<QString, QString> &out)
{
    return stringMap(object.value(QLatin1String(key)), out);
}

bool optionalStringMap(const QJsonObject &object, const char *key,
                       std::optional<QMap<QString, QString>> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    QMap<QString, QString> map;
    if (!stringMap(value, map))
        return false;
    out = std::move(map);
    return true;
}

bool optionalStringList(const QJsonObject &object, const char *key, std::optional<QStringList> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isArray())
        return false;
    QStringList list;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return false;
        list.append(element.toString());
    }
    out = std::move(list);
    return true;
}

bool requiredInt(const QJsonObject &object, const char *key, int &out)
{
    qint64 number = 0;
    if (!wire::requiredInteger(object, key, number) || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return false;
    out = int(number);
    return true;
}

QJsonObject stringMapJson(const QMap<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

} // namespace brivel::accountjson
