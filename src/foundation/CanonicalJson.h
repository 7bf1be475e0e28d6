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
/// escaped, non-ASCII written raw. Equal values always give equal bytes, whatever order keys were
/// added and whether a number was parsed from text or built in code.
///
/// Numbers: a double is written the way ECMAScript's Number::toString writes it (as JSON.stringify
/// does): the shortest digits that read back to the same double; plain notation when the decimal
/// exponent is within [-6, 21), e.g. "10000000000000000", "0.000001", "100000000000000020000";
/// otherwise "d.ddde±x" with no padding, e.g. "1e-7", "1.5e+300", "1e+21"; "-0" as "0". A value
/// holding a 64-bit integer that a double holds exactly is written as that double; one that no
/// double holds (2^53 + 1) keeps every digit. Non-finite numbers, which JSON lacks, are "null".
QByteArray canonicalJson(const QJsonValue &value);
QByteArray canonicalJson(const QJsonObject &object);
QByteArray canonicalJson(const QJsonArray &array);

/// SHA-256 of `bytes` as 64 lowercase hex characters.
QString sha256Hex(const QByteArray &bytes);

/// sha256Hex(canonicalJson(value)): the identity of a JSON value.
QString canonicalSha256(const QJsonValue &value);

} // namespace brivel
