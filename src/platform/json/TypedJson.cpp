// SPDX-License-Identifier: MIT
#include "platform/json/TypedJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace brivel::TypedJson {

namespace {

const QLatin1String DataTag("$data");
const QLatin1String DateTag("$date");

// A tagged object that does not hold a well-formed value stays a plain dictionary: reading must
// never drop what a person wrote into the file.
std::optional<QVariant> taggedValue(const QJsonObject &object)
{
    if (object.size() != 1)
        return std::nullopt;
    if (const QJsonValue data = object.value(DataTag); data.isString()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return QVariant(decoded.decoded);
    }
    if (const QJsonValue date = object.value(DateTag); date.isString()) {
        const QDateTime parsed = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
        if (parsed.isValid())
            return QVariant(parsed.toUTC());
    }
    return std::nullopt;
}

std::optional<QVariant> refused(QString *whyNot, const QString &reason)
{
    if (whyNot)
        *whyNot = reason;
    return std::nullopt;
}

QString dateText(const QDateTime &utc)
{
    return utc.toString(Qt::ISODateWithMs);
}

} // namespace

// One representation per kind, so that reads, comparisons and the file all agree.
std::optional<QVariant> normalized(const QVariant &value, QString *whyNot)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return refused(whyNot,
                           QStringLiteral("an unsigned number above the signed 64-bit range"));
        return QVariant(qint64(number));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return refused(whyNot, QStringLiteral("NaN or infinity, which JSON cannot hold"));
        return QVariant(number);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime().toUTC();
        if (!date.isValid())
            return refused(whyNot, QStringLiteral("an invalid date"));
        // Qt's ISO text is empty outside the years 1–9999, and {"$date": ""} would come back as a
        // dictionary: a date whose text does not read back as itself is refused at the write.
        if (QDateTime::fromString(dateText(date), Qt::ISODateWithMs) != date)
            return refused(whyNot, QStringLiteral("a date outside the years 1 to 9999"));
        return QVariant(date);
    }
    case QMetaType::QStringList: {
        QVariantList list;
        const QStringList strings = value.toStringList();
        for (const QString &string : strings)
            list.append(string);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        const QVariantList source = value.toList();
        for (const QVariant &element : source) {
            std::optional<QVariant> kept = normalized(element, whyNot);
            if (!kept)
                return std::nullopt;
            list.append(*kept);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            std::optional<QVariant> kept = normalized(it.value(), whyNot);
            if (!kept)
                return std::nullopt;
            map.insert(it.key(), *kept);
        }
        return QVariant(map);
    }
    default:
        if (!value.isValid())
            return refused(whyNot, QStringLiteral("an empty value"));
        return refused(whyNot,
                       QStringLiteral("a %1 value").arg(QString::fromLatin1(value.typeName())));
    }
}

// A change of kind is a change of the stored value, so the kinds are compared first.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!sameValue(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!sameValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::Double:
        return a.toDouble() == b.toDouble();
    default:
        return a == b;
    }
}

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{DataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        return QJsonObject{{DateTag, dateText(value.toDateTime().toUTC())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap:
        return toJsonObject(value.toMap());
    default:
        Q_ASSERT_X(false, "TypedJson", "a value that normalized() should have refused");
        return {};
    }
}

QJsonObject toJsonObject(const QVariantMap &values)
{
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return object;
}

// Nulls are skipped rather than failing a whole file over one entry.
std::optional<QVariant> fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return QVariant(json.toBool());
    case QJsonValue::Double: {
        // The parser keeps a number written without fraction or exponent as an integer.
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return QVariant(qint64(number.toLongLong()));
        return QVariant(json.toDouble());
    }
    case QJsonValue::String:
        return QVariant(json.toString());
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = json.toArray();
        for (const QJsonValue &element : array) {
            if (std::optional<QVariant> value = fromJson(element))
                list.append(*value);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (std::optional<QVariant> tagged = taggedValue(object))
            return tagged;
        return QVariant(fromJsonObject(object));
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

QVariantMap fromJsonObject(const QJsonObject &object)
{
    QVariantMap values;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (std::optional<QVariant> value = fromJson(it.value()))
            values.insert(it.key(), *value);
    }
    return values;
}

} // namespace brivel::TypedJson
