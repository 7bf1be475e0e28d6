// SPDX-License-Identifier: MIT
#include "foundation/CanonicalJson.h"

#include <QCborValue>
#include <QCryptographicHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brivel {
namespace {

void writeValue(QByteArray &out, const QJsonValue &value);

// Works on UTF-8 bytes: every byte of a multi-byte sequence is >= 0x80, so escaping byte by byte
// can never cut into a non-ASCII character, and those are written raw.
void writeUtf8String(QByteArray &out, const QByteArray &utf8)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    out += '"';
    for (const char ch : utf8) {
        const auto byte = static_cast<uchar>(ch);
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hexDigits[byte >> 4];
                out += hexDigits[byte & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Canonical text means canonical characters too: "é" typed as one code point or as "e" + U+0301
// must hash the same.
QByteArray nfcUtf8(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

void writeNumber(QByteArray &out, const QJsonValue &value)
{
    // A value that holds a 64-bit integer is written exactly: read as a double, 2^53 + 1 would
    // become 2^53 and two different ids would share one hash.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        out += QByteArray::number(cbor.toInteger());
        return;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    constexpr double maxExactInteger = 9007199254740992.0; // 2^53
    if (std::trunc(number) == number && std::abs(number) <= maxExactInteger) {
        // The cast also turns -0.0 into 0.
        out += QByteArray::number(static_cast<qint64>(number));
        return;
    }
    // QString::number is locale-independent; 'g' already writes a lowercase exponent ("1e+21").
    out += QString::number(number, 'g', QLocale::FloatingPointShortest).toLatin1();
}

void writeObject(QByteArray &out, const QJsonObject &object)
{
    struct Member
    {
        QByteArray key; // NFC, UTF-8
        QString rawKey;
        QJsonValue value;
    };
    std::vector<Member> members;
    members.reserve(static_cast<size_t>(object.size()));
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        members.push_back({nfcUtf8(it.key()), it.key(), it.value()});

    // Byte order of UTF-8 is code-point order; QString's own operator< compares UTF-16 units and
    // would put U+10000 and above before U+E000–U+FFFF. Two keys that differ only in normalisation
    // fall back to their raw form so the output never depends on insertion order.
    std::sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        if (a.key != b.key)
            return a.key < b.key;
        return a.rawKey.toUtf8() < b.rawKey.toUtf8();
    });

    out += '{';
    bool first = true;
    for (const Member &member : members) {
        if (!first)
            out += ',';
        first = false;
        writeUtf8String(out, member.key);
        out += ':';
        writeValue(out, member.value);
    }
    out += '}';
}

void writeArray(QByteArray &out, const QJsonArray &array)
{
    out += '[';
    bool first = true;
    for (const QJsonValue &element : array) {
        if (!first)
            out += ',';
        first = false;
        writeValue(out, element);
    }
    out += ']';
}

void writeValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out += "null"; break;
    case QJsonValue::Bool: out += value.toBool() ? "true" : "false"; break;
    case QJsonValue::Double: writeNumber(out, value); break;
    case QJsonValue::String: writeUtf8String(out, nfcUtf8(value.toString())); break;
    case QJsonValue::Array: writeArray(out, value.toArray()); break;
    case QJsonValue::Object: writeObject(out, value.toObject()); break;
    }
}

} // namespace

QByteArray canonicalJson(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

QByteArray canonicalJson(const QJsonObject &object)
{
    QByteArray out;
    writeObject(out, object);
    return out;
}

QByteArray canonicalJson(const QJsonArray &array)
{
    QByteArray out;
    writeArray(out, array);
    return out;
}

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString canonicalSha256(const QJsonValue &value)
{
    return sha256Hex(canonicalJson(value));
}

} // namespace brivel
