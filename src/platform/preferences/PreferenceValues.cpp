// SPDX-License-Identifier: MIT
#include "platform/preferences/PreferenceValues.h"

#include "platform/json/VariantKinds.h"

#include <charconv>

namespace brivel::PreferenceValues {

bool textBool(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    if (i >= text.size())
        return false;
    const QChar first = text.at(i);
    return first == QLatin1Char('Y') || first == QLatin1Char('y') || first == QLatin1Char('T')
           || first == QLatin1Char('t') || (first >= QLatin1Char('1') && first <= QLatin1Char('9'));
}

std::optional<double> textDouble(const QString &text)
{
    if (text.isEmpty() || text.at(0).isSpace())
        return std::nullopt;
    // from_chars is locale-independent, unlike strtod once the app has set the user's locale.
    QByteArray bytes = text.toUtf8();
    if (bytes.startsWith('+') && bytes.size() > 1 && bytes.at(1) != '-')
        bytes.remove(0, 1);
    double value = 0;
    const char *end = bytes.constData() + bytes.size();
    const auto [ptr, error] = std::from_chars(bytes.constData(), end, value);
    if (error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// A stored Boolean is a number too, as the preference files' number type includes them.
bool isNumber(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool || isNumberVariant(value);
}

std::optional<bool> toBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString)
        return textBool(value.toString());
    return std::nullopt;
}

std::optional<double> toDouble(const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString)
        return textDouble(value.toString());
    return std::nullopt;
}

std::optional<double> numberOnly(const QVariant &value)
{
    if (isNumber(value))
        return value.toDouble();
    return std::nullopt;
}

} // namespace brivel::PreferenceValues
