// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Strict readers shared by the account's wire records, beside brivel::wire's scalar ones. Each
// answers false when the member has the wrong type (or, for required ones, is missing or null),
// leaving the output untouched; an optional member may be missing or null.
namespace brivel::accountjson {

/// An object whose members are all strings.
bool stringMap(const QJsonValue &value, QMap<QString, QString> &out);
bool requiredStringMap(const QJsonObject &object, const char *key, QMap<QString, QString> &out);
bool optionalStringMap(const QJsonObject &object, const char *key,
                       std::optional<QMap<QString, QString>> &out);
bool optionalStringList(const QJsonObject &object, const char *key,
                        std::optional<QStringList> &out);
/// A whole number that fits an int.
bool requiredInt(const QJsonObject &object, const char *key, int &out);

QJsonObject stringMapJson(const QMap<QString, QString> &map);

/// An array each of whose elements T::fromJson reads; `required` refuses missing and null.
template<typename T>
bool recordList(const QJsonObject &object, const char *key, bool required,
                std::optional<QList<T>> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        if (required)
            return false;
        out.reset();
        return true;
    }
    if (!value.isArray())
        return false;
    QList<T> items;
    for (const QJsonValue &element : value.toArray()) {
        std::optional<T> item = T::fromJson(element);
        if (!item)
            return false;
        items.append(std::move(*item));
    }
    out = std::move(items);
    return true;
}

template<typename T>
QJsonArray recordListJson(const QList<T> &items)
{
    QJsonArray array;
    for (const T &item : items)
        array.append(item.toJson());
    return array;
}

} // namespace brivel::accountjson
