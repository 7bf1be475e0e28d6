// SPDX-License-Identifier: MIT
#include "style/RecipeCoding.h"

#include "foundation/Graphemes.h"

#include <QLocale>

#include <cmath>

namespace brivel {

DecodingError::DecodingError(const QString &path, const QString &detail)
    : Error(Kind::Invalid, path.isEmpty() ? detail : path + QStringLiteral(": ") + detail)
    , m_path(path)
    , m_detail(detail)
{
}

JSONValue schemaLeaf(const QString &type, const QString &description)
{
    return JSONValue::Object{{QStringLiteral("type"), type},
                             {QStringLiteral("description"), description}};
}

QString schemaNumberText(double value)
{
    // QLocale() follows the application's default locale, which tracks the system's.
    const QLocale locale;
    const double rounded = std::round(value * 100.0) / 100.0;
    QString text = locale.toString(rounded, 'f', 2);
    const QString decimal = locale.decimalPoint();
    if (text.contains(decimal)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(decimal))
            text.chop(decimal.size());
    }
    return text;
}

namespace RecipeJson {

QString joined(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString quotedValue(const QString &value)
{
    constexpr qsizetype kQuotedLength = 60;
    const QString cut = truncatedToGraphemes(value, kQuotedLength);
    return QStringLiteral("\u201C%1%2\u201D")
        .arg(cut, cut.size() < value.size() ? QStringLiteral("\u2026") : QString());
}

void fail(const QString &path, const QString &detail)
{
    throw DecodingError(path, detail);
}

namespace {

QString kindName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}

} // namespace

QJsonObject object(const QJsonValue &value, const QString &path)
{
    if (!value.isObject())
        fail(path, QStringLiteral("expected an object, found %1").arg(kindName(value)));
    return value.toObject();
}

QJsonValue required(const QJsonObject &object, const QString &key, const QString &path)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        fail(joined(path, key), QStringLiteral("is missing"));
    return value;
}

std::optional<QJsonValue> optional(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

double number(const QJsonValue &value, const QString &path)
{
    if (!value.isDouble())
        fail(path, QStringLiteral("expected a number, found %1").arg(kindName(value)));
    return value.toDouble();
}

bool boolean(const QJsonValue &value, const QString &path)
{
    if (!value.isBool())
        fail(path, QStringLiteral("expected a Boolean, found %1").arg(kindName(value)));
    return value.toBool();
}

QString string(const QJsonValue &value, const QString &path)
{
    if (!value.isString())
        fail(path, QStringLiteral("expected a string, found %1").arg(kindName(value)));
    return value.toString();
}

} // namespace RecipeJson
} // namespace brivel
