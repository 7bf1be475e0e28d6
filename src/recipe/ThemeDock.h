// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/DockAppIcons.h"
#include "style/RecipeCoding.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeTypography.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace brivel {

/// The material of the Dock shelf that carries the tiles. "concrete" is no case: the model is
/// told it is a kind of stone.
enum class DockShelf {
    Glass,
    Wood,
    Stone,
    Parchment,
    Paper,
    Metal,
    Neon,
    Pixel,
    Bevel
};

/// The frame drawn around each app icon. `Freestanding` stands painted objects directly on the
/// shelf, larger and without a tile; real icons keep a plate.
enum class DockIconFrame {
    None,
    Plate,
    Circle,
    Gilded,
    Pixel,
    Neon,
    Carved,
    Freestanding
};

/// The mark drawn under the tile of a running app.
enum class DockIndicator {
    Dot,
    Bar,
    Glow,
    Diamond,
    Pixel
};

template<>
struct EnumRawValues<DockShelf>
{
    static constexpr std::array values{
        std::pair{DockShelf::Glass, "glass"}, std::pair{DockShelf::Wood, "wood"},
        std::pair{DockShelf::Stone, "stone"}, std::pair{DockShelf::Parchment, "parchment"},
        std::pair{DockShelf::Paper, "paper"}, std::pair{DockShelf::Metal, "metal"},
        std::pair{DockShelf::Neon, "neon"},   std::pair{DockShelf::Pixel, "pixel"},
        std::pair{DockShelf::Bevel, "bevel"}};
};

template<>
struct EnumRawValues<DockIconFrame>
{
    static constexpr std::array values{std::pair{DockIconFrame::None, "none"},
                                       std::pair{DockIconFrame::Plate, "plate"},
                                       std::pair{DockIconFrame::Circle, "circle"},
                                       std::pair{DockIconFrame::Gilded, "gilded"},
                                       std::pair{DockIconFrame::Pixel, "pixel"},
                                       std::pair{DockIconFrame::Neon, "neon"},
                                       std::pair{DockIconFrame::Carved, "carved"},
                                       std::pair{DockIconFrame::Freestanding, "freestanding"}};
};

template<>
struct EnumRawValues<DockIndicator>
{
    static constexpr std::array values{
        std::pair{DockIndicator::Dot, "dot"}, std::pair{DockIndicator::Bar, "bar"},
        std::pair{DockIndicator::Glow, "glow"}, std::pair{DockIndicator::Diamond, "diamond"},
        std::pair{DockIndicator::Pixel, "pixel"}};
};

/// The dock part of a world recipe: how the Brivel Dock looks in that world. Equality covers
/// every field; two docks differing only in whether `appIcons` is present are unequal.
struct ThemeDock
{
    DockShelf shelf = DockShelf::Glass;
    ThemeColor shelfColor; // translucent for glass
    ThemeColor trimColor;  // shelf edge, highlight or glowing tube
    DockIconFrame iconFrame = DockIconFrame::None;
    ThemeColor frameColor;
    DockIndicator indicator = DockIndicator::Dot;
    ThemeColor indicatorColor;            // must stand out on the shelf
    ThemeFont labelFont;                  // the tile labels
    std::optional<DockAppIcons> appIcons; // absent: the user's default applies

    friend bool operator==(const ThemeDock &, const ThemeDock &) = default;

    /// Every field under its own name; "appIcons" is left out (never null) when absent.
    QJsonObject toJson() const;
    /// Strict: the first eight fields are required (null counts as missing), each of its JSON
    /// type, enum strings raw values and colours hex; "appIcons" is read only when present and
    /// not null. Unknown keys are ignored. Throws DecodingError naming the field under `path`
    /// ("dock.shelf").
    static ThemeDock fromJson(const QJsonValue &json, const QString &path = {});

    /// The dock node a language model fills, in the whole-recipe schema and the dock designer's
    /// tool; "labelFont" offers exactly the families of `catalog`, in its order.
    static JSONValue schema(const QList<FontFamily> &catalog);
};

/// Feeds the fields in declaration order (enums as raw strings, `appIcons` as a presence flag
/// followed by its value), so equal docks hash alike.
size_t qHash(const ThemeDock &dock, size_t seed = 0);

/// A dock tool call's input read as a ThemeDock (`decodeToolInput`); throws DecodingError.
ThemeDock decodeThemeDock(const JSONValue &input);

} // namespace brivel
