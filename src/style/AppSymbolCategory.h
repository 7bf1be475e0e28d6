// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace brivel {

/// The kinds of app that get a category object and a drawn fallback glyph. Raw values are the
/// case names; JSON writes the raw string (`rawValue`) and reads it strictly
/// (`RecipeJson::enumValue`); `enumFromRawValue` gives none for any other text. Declaration order
/// is the order of `allAppSymbolCategories()` and of the cells of a category sheet.
enum class AppSymbolCategory {
    Browser,
    Mail,
    Messages,
    Music,
    Video,
    Photos,
    Notes,
    Calendar,
    Code,
    Terminal,
    Design,
    Files,
    Settings,
    Store,
    Maps,
    Games,
    Assistant,
    Generic,
};

template<>
struct EnumRawValues<AppSymbolCategory>
{
    static constexpr std::array values{
        std::pair{AppSymbolCategory::Browser, "browser"},
        std::pair{AppSymbolCategory::Mail, "mail"},
        std::pair{AppSymbolCategory::Messages, "messages"},
        std::pair{AppSymbolCategory::Music, "music"},
        std::pair{AppSymbolCategory::Video, "video"},
        std::pair{AppSymbolCategory::Photos, "photos"},
        std::pair{AppSymbolCategory::Notes, "notes"},
        std::pair{AppSymbolCategory::Calendar, "calendar"},
        std::pair{AppSymbolCategory::Code, "code"},
        std::pair{AppSymbolCategory::Terminal, "terminal"},
        std::pair{AppSymbolCategory::Design, "design"},
        std::pair{AppSymbolCategory::Files, "files"},
        std::pair{AppSymbolCategory::Settings, "settings"},
        std::pair{AppSymbolCategory::Store, "store"},
        std::pair{AppSymbolCategory::Maps, "maps"},
        std::pair{AppSymbolCategory::Games, "games"},
        std::pair{AppSymbolCategory::Assistant, "assistant"},
        std::pair{AppSymbolCategory::Generic, "generic"},
    };
};

/// Every category, in declaration order.
constexpr std::array<AppSymbolCategory, EnumRawValues<AppSymbolCategory>::values.size()>
allAppSymbolCategories()
{
    std::array<AppSymbolCategory, EnumRawValues<AppSymbolCategory>::values.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = EnumRawValues<AppSymbolCategory>::values[i].first;
    return all;
}

/// The category of an app from its bundle identifier (desktop-file id) and its category type
/// ("public.app-category.music"), either absent. First match wins: the identifier in the table of
/// known apps (exact, case-sensitive); generic without a category type; the lower-cased type in
/// the category-type table; games for any "public.app-category." type containing "games";
/// otherwise generic. Pure; any thread.
AppSymbolCategory resolveAppSymbolCategory(const std::optional<QString> &bundleIdentifier,
                                           const std::optional<QString> &categoryType);

/// True for a lower-cased category type that starts with "public.app-category." and contains
/// "games" anywhere ("public.app-category.puzzle-games"): a game, whatever the tables say.
bool isGamesCategoryType(const QString &lowerCategoryType);

/// The name of the drawn fallback symbol of `category` ("globe" for browser, "app" for generic):
/// the file resources/glyphs/{name}.svg.
QString categoryGlyphName(AppSymbolCategory category);

} // namespace brivel
