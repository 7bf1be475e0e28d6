// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/RecipeCoding.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>

namespace brivel {

/// Spacing between the desktop's icons.
enum class GridDensity {
    Compact,
    Regular,
    Airy
};

/// The screen edge the icon columns line up against; the clock widget takes the top corner on
/// the opposite side.
enum class GridAlignment {
    Right,
    Left
};

template<>
struct EnumRawValues<GridDensity>
{
    static constexpr std::array values{std::pair{GridDensity::Compact, "compact"},
                                       std::pair{GridDensity::Regular, "regular"},
                                       std::pair{GridDensity::Airy, "airy"}};
};

template<>
struct EnumRawValues<GridAlignment>
{
    static constexpr std::array values{std::pair{GridAlignment::Right, "right"},
                                       std::pair{GridAlignment::Left, "left"}};
};

/// The grid part of a world recipe: how densely the desktop lays out its icons and against which
/// edge they line up. JSON: {"density": "regular", "alignment": "right"}.
struct ThemeGrid
{
    GridDensity density = GridDensity::Regular;
    GridAlignment alignment = GridAlignment::Right;

    friend bool operator==(const ThemeGrid &, const ThemeGrid &) = default;

    /// Both keys, as raw strings.
    QJsonObject toJson() const;
    /// Strict: both keys required, unknown raw values fail, unknown keys are ignored. Throws
    /// DecodingError naming the field under `path` ("grid.alignment").
    static ThemeGrid fromJson(const QJsonValue &json, const QString &path = {});
    /// The grid's schema node (no description of its own).
    static JSONValue schema();
};

/// Feeds the density's raw string, then the alignment's, so equal grids hash alike.
size_t qHash(const ThemeGrid &grid, size_t seed = 0);

} // namespace brivel
