// SPDX-License-Identifier: MIT
#include "worlds/ThemeLivingSource.h"

#include "look/ThemeApplying.h"
#include "worlds/WorldLibrary.h"

namespace brivel {

ThemeLivingSource::ThemeLivingSource(const ThemeApplying &themes, const WorldLibrary &library)
    : m_themes(themes)
    , m_library(library)
{
}

bool ThemeLivingSource::isShownPainted() const
{
    const ThemeHistory &history = m_themes.history();
    if (history.entries.isEmpty())
        return false;
    const ThemeHistoryEntry &entry = history.currentEntry();
    return entry.recipe.art.has_value() && entry.artID.has_value();
}

std::optional<World> ThemeLivingSource::shownWorld() const
{
    const ThemeHistory &history = m_themes.history();
    if (history.entries.isEmpty())
        return std::nullopt;
    return m_library.worldForRecipeID(World::computeRecipeID(history.currentRecipe()));
}

} // namespace brivel
