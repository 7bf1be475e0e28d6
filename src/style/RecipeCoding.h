// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "foundation/EnumRawValues.h"
#include "foundation/Error.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// Decoding a recipe part failed. `path` names the field ("dock.shelf"), `detail` says what was
/// wrong; the user-facing message joins them ("dock.shelf: “concrete” is not one of …").
class DecodingError : public Error
{
public:
    DecodingError(const QString &path, const QString &detail);

    const QString &path() const { return m_path; }
    const QString &detail() const { return m_detail; }

private:
    QString m_path;
    QString m_detail;
};

/// The string-enum schema node of a recipe enum: every raw value in declaration order.
template<typename E>
JSONValue enumSchema(const QString &description)
{
    return JSONValue::stringEnumSchema(allRawValues<E>(), description);
}

/// A schema node of one JSON type with a description: {"type": type, "description": description}.
JSONValue schemaLeaf(const QString &type, const QString &description);

/// Numbers in schema descriptions: the user's current locale, 0 to 2 fraction digits
/// (1 → "1", 0.75 → "0.75", 1.234 → "1.23"; a decimal comma where the locale has one).
QString schemaNumberText(double value);

/// Strict readers for recipe JSON: every failure throws DecodingError naming the field.
/// `path` is the dotted path of the value being read ("" for the top level).
namespace RecipeJson {

QString joined(const QString &path, const QString &key);
/// `value` in curly quotes for an error message, cut to its first 60 characters ("…" marks
/// a cut): the value may come from a model or a file and be of any length.
QString quotedValue(const QString &value);
[[noreturn]] void fail(const QString &path, const QString &detail);

QJsonObject object(const QJsonValue &value, const QString &path);
/// The member `key`; fails when it is missing (or null, unless `allowNull`).
QJsonValue required(const QJsonObject &object, const QString &key, const QString &path);
/// The member `key`, or none when it is missing or null.
std::optional<QJsonValue> optional(const QJsonObject &object, const QString &key);

double number(const QJsonValue &value, const QString &path);
bool boolean(const QJsonValue &value, const QString &path);
QString string(const QJsonValue &value, const QString &path);

template<typename E>
E enumValue(const QJsonValue &value, const QString &path)
{
    const QString raw = string(value, path);
    if (const std::optional<E> item = enumFromRawValue<E>(raw))
        return *item;
    fail(path, QStringLiteral("%1 is not one of %2")
                   .arg(quotedValue(raw), allRawValues<E>().join(QStringLiteral(", "))));
}

// Shorthands reading a required member.
inline double numberAt(const QJsonObject &o, const QString &key, const QString &path)
{
    return number(required(o, key, path), joined(path, key));
}
inline bool boolAt(const QJsonObject &o, const QString &key, const QString &path)
{
    return boolean(required(o, key, path), joined(path, key));
}
inline QString stringAt(const QJsonObject &o, const QString &key, const QString &path)
{
    return string(required(o, key, path), joined(path, key));
}
template<typename E>
E enumAt(const QJsonObject &o, const QString &key, const QString &path)
{
    return enumValue<E>(required(o, key, path), joined(path, key));
}

} // namespace RecipeJson
} // namespace brivel
