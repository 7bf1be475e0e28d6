// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// A JSON value of open shape: tool schemas sent to a language model, the tool input it answers,
/// one-field patches merged into a recipe's JSON. A plain value; safe to share between threads.
/// Numbers are doubles (0 equals -0); objects have no key order.
class JSONValue
{
public:
    enum class Kind {
        Bool,
        Number,
        String,
        Array,
        Object,
        Null
    };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    JSONValue(); // null
    JSONValue(bool value);
    JSONValue(double value);
    JSONValue(int value);
    JSONValue(const QString &value);
    JSONValue(const char *value);
    JSONValue(Array value);
    JSONValue(Object value);

    static JSONValue null() { return {}; }

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    std::optional<bool> boolValue() const;
    std::optional<double> numberValue() const;
    std::optional<QString> stringValue() const;

    // The three accessors below point into this value. They are refused on a temporary, whose
    // payload is gone by the next statement; copy the value (or the payload) to keep it.
    const Array *arrayValue() const &; // nullptr unless an array
    const Array *arrayValue() const && = delete;
    const Object *objectValue() const &; // nullptr unless an object
    const Object *objectValue() const && = delete;
    /// The member under `key` when this is an object holding it; nullptr otherwise.
    const JSONValue *member(const QString &key) const &;
    const JSONValue *member(const QString &key) const && = delete;
    /// This value with `patch` applied by the rules of JSON Merge Patch (RFC 7396).
    JSONValue merged(const JSONValue &patch) const;

    /// Schema nodes. "required" is sorted ascending; "additionalProperties" is false; the
    /// description is left out when none is given.
    static JSONValue objectSchema(const Object &properties, const QStringList &required,
                                  const std::optional<QString> &description = std::nullopt);
    static JSONValue stringEnumSchema(const QStringList &values, const QString &description);
    static JSONValue arraySchema(const JSONValue &items, const QString &description);

    /// Conversion to and from Qt's JSON (an undefined QJsonValue reads as null).
    static JSONValue fromQJson(const QJsonValue &value);
    QJsonValue toQJson() const;
    /// Parses one JSON document of any top-level kind; none when it is not JSON.
    static std::optional<JSONValue> parse(const QByteArray &json);

    friend bool operator==(const JSONValue &a, const JSONValue &b);

private:
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    double m_number = 0;
    QString m_string;
    Array m_array;
    Object m_object;
};

size_t qHash(const JSONValue &value, size_t seed = 0);

/// The value as JSON text with keys sorted and "/" unescaped, indented when `pretty`.
QString jsonString(const JSONValue &value, bool pretty);

} // namespace brivel
