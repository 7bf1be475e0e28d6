// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingWorldSource.h"

namespace brivel {

class ThemeApplying;
class WorldLibrary;

/// The world on the desktop as the world engine shows it: the history's current entry, painted
/// when it has a painting and an art direction, and the saved world with its recipe identifier.
/// Both must outlive the source. Main thread.
class ThemeLivingSource final : public LivingWorldSource
{
public:
    ThemeLivingSource(const ThemeApplying &themes, const WorldLibrary &library);

    bool isShownPainted() const override;
    std::optional<World> shownWorld() const override;

private:
    const ThemeApplying &m_themes;
    const WorldLibrary &m_library;
};

} // namespace brivel
