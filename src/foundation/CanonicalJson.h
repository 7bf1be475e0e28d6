// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace brivel {

/// The one serialiser behind every identity hash. Compact UTF-8 JSON: object keys sorted by Unicode
/// code point, keys and strings NFC-normalised, "/" not escaped, only `"`, `\` and U+0000–U+001F
/// escaped, non-ASCII written raw. Integral numbers within ±2^53 (and whole-number integers of any
/// size) are written as integers ("-0" as "0"); other numbers take the shortest text that reads
/// back to the same double. Equal values always give equal bytes, whatever order keys were added.
QByteArray canonicalJson(const QJsonValue &value);
QByteArray canonicalJson(const QJsonObject &object);
QByteArray canonicalJson(const QJsonArray &array);

/// SHA-256 of `bytes` as 64 lowercase hex characters.
QString sha256Hex(const QByteArray &bytes);

/// sha256Hex(canonicalJson(value)): the identity of a JSON value.
QString canonicalSha256(const QJsonValue &value);

} // namespace brivel
