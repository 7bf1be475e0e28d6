// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtStats.h"
#include "art/prompts/ArtPromptBuilder.h"
#include "art/prompts/PersonPortrait.h"
#include "recipe/ThemeArt.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/ThemeGrid.h"
#include "recipe/ThemePalette.h"

#include <memory>
#include <optional>

namespace brivel {

/// What a world's art must look like; the art pipeline derives its prompts and its cache key from
/// every field. Equal when all fields are equal (portraits: same JPEG bytes and same role).
struct ArtRequest
{
    ThemeArt art;
    ThemePalette palette;
    GridAlignment alignment = GridAlignment::Right;
    ArtPromptBuilder::IconZone iconZone = ArtPromptBuilder::IconZone::Quarter;
    bool lanes = false; // true: the painted-stage composition; false: three plain areas
    std::optional<PersonPortrait> portrait; // present: the user is painted into the wallpaper

    friend bool operator==(const ArtRequest &, const ArtRequest &) = default;
};

/// What one art run produced: the shared, never-changing artwork (its id is the art identifier)
/// and the run's figures.
struct ArtResult
{
    std::shared_ptr<const ThemeArtwork> artwork;
    ArtStats stats;
    /// Why the paintings could not be kept on disk (a full disk); empty when they were.
    QString notKept = {};
};

} // namespace brivel
