// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>
#include <QVariantMap>

#include <optional>

/// A typed QVariant ⇄ JSON codec for key–value stores whose values must keep their kind: bool,
/// qint64, double, QString, QByteArray (data), QDateTime (date, UTC, millisecond precision), and
/// QVariantList / QVariantMap nesting those. Data is written `{"$data": "<base64>"}` and a date
/// `{"$date": "<ISO-8601 UTC with ms>"}`, at any depth; so a dictionary whose only key is "$data"
/// or "$date" and holds a well-formed value reads back as data or a date.
namespace brivel::TypedJson {

/// `value` brought to one of the stored kinds (integers of any width → qint64, float → double,
/// QStringList / QVariantHash → list / map, dates → UTC). std::nullopt when the value, or anything
/// inside it, cannot be kept: another type, a non-finite number (JSON has none), an invalid date or
/// one outside the years 1–9999 (ISO 8601 text has no other), an unsigned number above qint64's
/// range, or an invalid QVariant inside a list or map. `whyNot`, when given, then receives a short
/// reason for a log line.
std::optional<QVariant> normalized(const QVariant &value, QString *whyNot = nullptr);

/// Equality of normalized values that also tells the kinds apart at every depth (QVariant's own ==
/// finds true equal to 1).
bool sameValue(const QVariant &a, const QVariant &b);

/// The JSON form of a normalized value (asserts on anything normalized() would refuse).
QJsonValue toJson(const QVariant &value);
/// Every entry of a map of normalized values.
QJsonObject toJsonObject(const QVariantMap &values);

/// The stored kind back from JSON: a number without fraction or exponent is a qint64, any other a
/// double. Nulls have no kind: std::nullopt for a null, and nulls inside lists and objects are
/// skipped. A malformed tagged object stays a plain dictionary.
std::optional<QVariant> fromJson(const QJsonValue &json);
/// Every non-null entry of `object`.
QVariantMap fromJsonObject(const QJsonObject &object);

} // namespace brivel::TypedJson
