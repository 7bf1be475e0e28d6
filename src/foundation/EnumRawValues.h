// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// The raw values of a stored enum, in declaration order. Each enum specialises it:
///   template<> struct EnumRawValues<GridDensity> {
///       static constexpr std::array values{std::pair{GridDensity::Compact, "compact"}, …};
///   };
template<typename E>
struct EnumRawValues;

template<typename E>
QString rawValue(E value)
{
    for (const auto &[item, raw] : EnumRawValues<E>::values) {
        if (item == value)
            return QString::fromUtf8(raw);
    }
    return {};
}

template<typename E>
std::optional<E> enumFromRawValue(const QString &raw)
{
    for (const auto &[item, text] : EnumRawValues<E>::values) {
        if (raw == QLatin1String(text))
            return item;
    }
    return std::nullopt;
}

template<typename E>
QStringList allRawValues()
{
    QStringList values;
    for (const auto &[item, raw] : EnumRawValues<E>::values)
        values.append(QString::fromUtf8(raw));
    return values;
}

template<typename E>
concept RecipeEnum = requires
{
    EnumRawValues<E>::values;
};

/// Recipe enums hash by raw value, so a hash does not depend on the enum's numbering.
template<RecipeEnum E>
size_t qHash(E value, size_t seed = 0)
{
    return ::qHash(rawValue(value), seed);
}

} // namespace brivel
