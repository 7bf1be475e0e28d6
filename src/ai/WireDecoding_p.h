// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Strict member readers shared by the Messages API decoders. Each answers false when the member
// has the wrong type (or, for required ones, is missing), leaving the output untouched.
namespace brivel::wire {

bool requiredString(const QJsonObject &object, const char *key, QString &out);
/// Missing or null gives none.
bool optionalString(const QJsonObject &object, const char *key, std::optional<QString> &out);
/// Whole numbers only (12 or 12.0), within the range of a 64-bit integer.
bool requiredInteger(const QJsonObject &object, const char *key, qint64 &out);
bool optionalInteger(const QJsonObject &object, const char *key, std::optional<qint64> &out);

} // namespace brivel::wire
