// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

#include <QString>

#include <optional>

namespace brivel {

struct ThemeRecipe;

/// The compact description of a world that the account server receives with begin-world and the
/// touch-up registration: the world's identifier and its JSON ("id" and "brief" members are what
/// the server reads).
struct AppWorldBrief
{
    QString id;
    JSONValue json;

    friend bool operator==(const AppWorldBrief &, const AppWorldBrief &) = default;

    /// The brief of `recipe`: `id` is its recipe identity; `json` is {"id", "brief": {"name",
    /// "art": subject, setting, timeOfDay, weather, medium, style, iconStyle and "motifs" (an
    /// array, empty when the art has none), "palette": background, accent, surface, textPrimary
    /// as hex texts}}. Nothing else of the recipe is sent. None when the recipe has no art.
    static std::optional<AppWorldBrief> make(const ThemeRecipe &recipe);
};

} // namespace brivel
