// SPDX-License-Identifier: MIT
#include "foundation/CanonicalJson.h"

#include <QCborValue>
#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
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
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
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

// ECMAScript's Number::toString, from the shortest round-trip digits: whatever way a number was
// made, its text is one function of its double, and ordinary values (small integers, short
// decimals) read exactly as they are written.
void writeDouble(QByteArray &out, double number)
{
    if (number == 0) { // also -0
        out += '0';
        return;
    }
    char buffer[64];
    const std::to_chars_result scientific = std::to_chars(buffer, buffer + sizeof buffer, number,
                                                          std::chars_format::scientific);
    // "-d.ddde±xx": split into sign, digits and exponent.
    std::string_view text(buffer, size_t(scientific.ptr - buffer));
    if (text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string digits;
    for (const char ch : text.substr(0, e)) {
        if (ch != '.')
            digits += ch;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // In ECMAScript's terms the value is 0.digits × 10^n.
    const int k = int(digits.size());
    const int n = exponent + 1;
    if (k <= n && n <= 21) {
        out.append(digits.data(), k);
        out += QByteArray(n - k, '0');
    } else if (0 < n && n <= 21) {
        out.append(digits.data(), n);
        out += '.';
        out.append(digits.data() + n, k - n);
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out += QByteArray(-n, '0');
        out.append(digits.data(), k);
    } else {
        out += digits.front();
        if (k > 1) {
            out += '.';
            out.append(digits.data() + 1, k - 1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += QByteArray::number(std::abs(n - 1));
    }
}

void writeNumber(QByteArray &out, const QJsonValue &value)
{
    // The parser keeps a number written without fraction or exponent as a 64-bit integer. When a
    // double holds it exactly it is the same value as that double and must print the same; when
    // none does (2^53 + 1), reading it as a double would merge two ids into one hash, so every
    // digit is kept.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger()) {
        const qint64 integer = cbor.toInteger();
        constexpr double twoTo63 = 9223372036854775808.0;
        const double asDouble = double(integer);
        if (asDouble >= twoTo63 || qint64(asDouble) != integer) {
            out += QByteArray::number(integer);
            return;
        }
        writeDouble(out, asDouble);
        return;
    }
    const double number = value.toDouble();
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    writeDouble(out, number);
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
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        writeNumber(out, value);
        break;
    case QJsonValue::String:
        writeUtf8String(out, nfcUtf8(value.toString()));
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray());
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject());
        break;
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
