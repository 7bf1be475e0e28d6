// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/RecipeCoding.h"

#include <array>
#include <cstddef>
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

} // namespace brivel
