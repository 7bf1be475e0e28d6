// SPDX-License-Identifier: MIT
#include "folders/SceneFolderTokens.h"

#include "recipe/ThemePalette.h"
#include "recipe/ThemeRecipe.h"

namespace brivel {

namespace {

// Warm brass: what a frame falls back to, so a frame never reads as flat grey plastic.
const ThemeColor kBrass{0.85, 0.68, 0.36, 1};
const ThemeColor kWhite{1, 1, 1, 1};
const ThemeColor kBlack{0, 0, 0, 1};

} // namespace

SceneFolderTokens SceneFolderTokens::fromPalette(const ThemePalette &palette, bool isFrameless)
{
    const ThemeColor base = palette.accent.withAlpha(1).mixed(kBrass, 0.75);
    SceneFolderTokens tokens;
    tokens.frameLight = base.mixed(kWhite, 0.5).withAlpha(1);
    tokens.frame = base.withAlpha(1);
    tokens.frameDark = base.mixed(kBlack, 0.35).withAlpha(1);
    tokens.highlight = kWhite;
    tokens.shadow = palette.shadow.withAlpha(0.55);
    // The lip is taken from the already opaque body, so it is opaque too.
    tokens.lip = tokens.frame.mixed(kWhite, 0.25);
    tokens.isFrameless = isFrameless;
    return tokens;
}

const SceneFolderTokens &SceneFolderTokens::standard()
{
    static const SceneFolderTokens tokens = fromPalette(ThemeRecipe::defaultRecipe().palette);
    return tokens;
}

} // namespace brivel
