// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>

#include <compare>
#include <optional>

namespace brivel {

/// One cell of a desktop icon grid: column 0 is the first column on the grid's alignment side,
/// row 0 the top row. Ordered by column, then row. JSON: {"column": c, "row": r}.
struct GridSlot
{
    qint64 column = 0;
    qint64 row = 0;

    friend bool operator==(const GridSlot &, const GridSlot &) = default;
    friend auto operator<=>(const GridSlot &, const GridSlot &) = default;

    QJsonObject toJson() const;
    /// None unless both keys hold integers.
    static std::optional<GridSlot> fromJson(const QJsonValue &json);
};

size_t qHash(const GridSlot &slot, size_t seed = 0);

} // namespace brivel
