// SPDX-License-Identifier: MIT
#include "style/JSONValue.h"

#include "foundation/CanonicalJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

namespace brivel {

JSONValue::JSONValue() = default;
JSONValue::JSONValue(bool value)
    : m_kind(Kind::Bool)
    , m_bool(value)
{
}
JSONValue::JSONValue(double value)
    : m_kind(Kind::Number)
    , m_number(value)
{
}
JSONValue::JSONValue(int value)
    : m_kind(Kind::Number)
    , m_number(value)
{
}
JSONValue::JSONValue(const QString &value)
    : m_kind(Kind::String)
    , m_string(value)
{
}
JSONValue::JSONValue(const char *value)
    : m_kind(Kind::String)
    , m_string(QString::fromUtf8(value))
{
}
JSONValue::JSONValue(Array value)
    : m_kind(Kind::Array)
    , m_array(std::move(value))
{
}
JSONValue::JSONValue(Object value)
    : m_kind(Kind::Object)
    , m_object(std::move(value))
{
}

std::optional<bool> JSONValue::boolValue() const
{
    return m_kind == Kind::Bool ? std::optional<bool>(m_bool) : std::nullopt;
}

std::optional<double> JSONValue::numberValue() const
{
    return m_kind == Kind::Number ? std::optional<double>(m_number) : std::nullopt;
}

std::optional<QString> JSONValue::stringValue() const
{
    return m_kind == Kind::String ? std::optional<QString>(m_string) : std::nullopt;
}

const JSONValue::Array *JSONValue::arrayValue() const &
{
    return m_kind == Kind::Array ? &m_array : nullptr;
}

const JSONValue::Object *JSONValue::objectValue() const &
{
    return m_kind == Kind::Object ? &m_object : nullptr;
}

const JSONValue *JSONValue::member(const QString &key) const &
{
    if (m_kind != Kind::Object)
        return nullptr;
    const auto it = m_object.constFind(key);
    return it == m_object.cend() ? nullptr : &*it;
}

JSONValue JSONValue::merged(const JSONValue &patch) const
{
    if (patch.m_kind != Kind::Object)
        return patch;
    Object result = m_kind == Kind::Object ? m_object : Object();
    for (auto it = patch.m_object.cbegin(); it != patch.m_object.cend(); ++it) {
        if (it->isNull())
            result.remove(it.key());
        else
            result.insert(it.key(), result.value(it.key()).merged(*it));
    }
    return JSONValue(std::move(result));
}

JSONValue JSONValue::objectSchema(const Object &properties, const QStringList &required,
                                  const std::optional<QString> &description)
{
    QStringList sorted = required;
    std::sort(sorted.begin(), sorted.end());
    Array requiredValues;
    for (const QString &name : std::as_const(sorted))
        requiredValues.append(name);
    Object node{{QStringLiteral("type"), QStringLiteral("object")},
                {QStringLiteral("properties"), properties},
                {QStringLiteral("required"), requiredValues},
                {QStringLiteral("additionalProperties"), false}};
    if (description)
        node.insert(QStringLiteral("description"), *description);
    return node;
}

JSONValue JSONValue::stringEnumSchema(const QStringList &values, const QString &description)
{
    Array allowed;
    for (const QString &value : values)
        allowed.append(value);
    return Object{{QStringLiteral("type"), QStringLiteral("string")},
                  {QStringLiteral("enum"), allowed},
                  {QStringLiteral("description"), description}};
}

JSONValue JSONValue::arraySchema(const JSONValue &items, const QString &description)
{
    return Object{{QStringLiteral("type"), QStringLiteral("array")},
                  {QStringLiteral("items"), items},
                  {QStringLiteral("description"), description}};
}

JSONValue JSONValue::fromQJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        Array array;
        const QJsonArray source = value.toArray();
        array.reserve(source.size());
        for (const QJsonValue &element : source)
            array.append(fromQJson(element));
        return array;
    }
    case QJsonValue::Object: {
        Object object;
        const QJsonObject source = value.toObject();
        for (auto it = source.begin(); it != source.end(); ++it)
            object.insert(it.key(), fromQJson(it.value()));
        return object;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return {};
}

QJsonValue JSONValue::toQJson() const
{
    switch (m_kind) {
    case Kind::Bool:
        return m_bool;
    case Kind::Number:
        return m_number;
    case Kind::String:
        return m_string;
    case Kind::Array: {
        QJsonArray array;
        for (const JSONValue &element : m_array)
            array.append(element.toQJson());
        return array;
    }
    case Kind::Object: {
        QJsonObject object;
        for (auto it = m_object.cbegin(); it != m_object.cend(); ++it)
            object.insert(it.key(), it->toQJson());
        return object;
    }
    case Kind::Null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

std::optional<JSONValue> JSONValue::parse(const QByteArray &json)
{
    // Wrapping lets one parser accept a top-level scalar ("1", "null") as well as a container.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()
        || document.array().size() != 1)
        return std::nullopt;
    return fromQJson(document.array().first());
}

bool operator==(const JSONValue &a, const JSONValue &b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case JSONValue::Kind::Bool:
        return a.m_bool == b.m_bool;
    case JSONValue::Kind::Number:
        return a.m_number == b.m_number;
    case JSONValue::Kind::String:
        return a.m_string == b.m_string;
    case JSONValue::Kind::Array:
        return a.m_array == b.m_array;
    case JSONValue::Kind::Object:
        return a.m_object == b.m_object;
    case JSONValue::Kind::Null:
        return true;
    }
    return false;
}

size_t qHash(const JSONValue &value, size_t seed)
{
    switch (value.kind()) {
    case JSONValue::Kind::Bool:
        return ::qHash(*value.boolValue(), seed ^ 1);
    case JSONValue::Kind::Number: {
        const double number = *value.numberValue();
        return ::qHash(number == 0 ? 0.0 : number, seed ^ 2); // 0 and -0 hash alike
    }
    case JSONValue::Kind::String:
        return ::qHash(*value.stringValue(), seed ^ 3);
    case JSONValue::Kind::Array: {
        size_t hash = seed ^ 4;
        for (const JSONValue &element : *value.arrayValue())
            hash = qHash(element, hash * 31);
        return hash;
    }
    case JSONValue::Kind::Object: {
        // QMap iterates in key order, so the hash does not depend on insertion order.
        size_t hash = seed ^ 5;
        const JSONValue::Object &object = *value.objectValue();
        for (auto it = object.cbegin(); it != object.cend(); ++it)
            hash = qHash(*it, ::qHash(it.key(), hash * 31));
        return hash;
    }
    case JSONValue::Kind::Null:
        break;
    }
    return seed ^ 6;
}

namespace {

void writePretty(const JSONValue &value, int depth, QString &out)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString inner((depth + 1) * 2, QLatin1Char(' '));
    if (const auto *array = value.arrayValue(); array && !array->isEmpty()) {
        out += QLatin1String("[\n");
        for (qsizetype i = 0; i < array->size(); ++i) {
            out += inner;
            writePretty(array->at(i), depth + 1, out);
            out += i + 1 < array->size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += indent + QLatin1Char(']');
    } else if (const auto *object = value.objectValue(); object && !object->isEmpty()) {
        out += QLatin1String("{\n");
        // Keys in code-point order, as the canonical writer sorts them.
        QStringList keys = object->keys();
        std::sort(keys.begin(), keys.end(),
                  [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += inner + QString::fromUtf8(canonicalJson(QJsonValue(keys.at(i))))
                   + QLatin1String(" : ");
            writePretty(object->value(keys.at(i)), depth + 1, out);
            out += i + 1 < keys.size() ? QLatin1String(",\n") : QLatin1String("\n");
        }
        out += indent + QLatin1Char('}');
    } else {
        out += QString::fromUtf8(canonicalJson(value.toQJson()));
    }
}

} // namespace

QString jsonString(const JSONValue &value, bool pretty)
{
    if (!pretty)
        return QString::fromUtf8(canonicalJson(value.toQJson()));
    QString out;
    writePretty(value, 0, out);
    return out;
}

} // namespace brivel
