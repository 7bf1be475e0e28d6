// SPDX-License-Identifier: MIT
#include "userfiles/GridSlot.h"

#include <cmath>

namespace brivel {

namespace {

// A JSON number is a double; only a whole number that fits 64 bits names a slot.
std::optional<qint64> gridSlotInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9.223372036854775808e18
        || number >= 9.223372036854775808e18)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QJsonObject GridSlot::toJson() const
{
    return QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}};
}

std::optional<GridSlot> GridSlot::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const std::optional<qint64> column = gridSlotInteger(object.value(QStringLiteral("column")));
    const std::optional<qint64> row = gridSlotInteger(object.value(QStringLiteral("row")));
    if (!column || !row)
        return std::nullopt;
    return GridSlot{*column, *row};
}

size_t qHash(const GridSlot &slot, size_t seed)
{
    return qHashMulti(seed, slot.column, slot.row);
}

} // namespace brivel
