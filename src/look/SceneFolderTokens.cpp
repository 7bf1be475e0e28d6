// SPDX-License-Identifier: MIT
#include "look/SceneFolderTokens.h"

#include "look/FolderFrameMaterial.h"
#include "recipe/ThemePalette.h"
#include "recipe/ThemeRecipe.h"

#include <algorithm>

namespace brivel {

namespace {

// Warm brass: what a frame falls back to, so a frame never reads as flat grey plastic.
const ThemeColor kBrass{0.85, 0.68, 0.36, 1};
const ThemeColor kWhite{1, 1, 1, 1};
const ThemeColor kBlack{0, 0, 0, 1};

// The shared last step: opaque frame colours, white highlight, the palette's shadow, the lip.
SceneFolderTokens finished(const ThemeColor &light, const ThemeColor &body, const ThemeColor &dark,
                           const ThemePalette &palette, bool isFrameless)
{
    SceneFolderTokens tokens;
    tokens.frameLight = light.withAlpha(1);
    tokens.frame = body.withAlpha(1);
    tokens.frameDark = dark.withAlpha(1);
    tokens.highlight = kWhite;
    tokens.shadow = palette.shadow.withAlpha(0.55);
    // The lip is taken from the already opaque body, so it is opaque too.
    tokens.lip = tokens.frame.mixed(kWhite, 0.25);
    tokens.isFrameless = isFrameless;
    return tokens;
}

} // namespace

SceneFolderTokens SceneFolderTokens::fromPalette(const ThemePalette &palette, bool isFrameless)
{
    const ThemeColor base = palette.accent.withAlpha(1).mixed(kBrass, 0.75);
    return finished(base.mixed(kWhite, 0.5), base, base.mixed(kBlack, 0.35), palette, isFrameless);
}

const SceneFolderTokens &SceneFolderTokens::standard()
{
    static const SceneFolderTokens tokens = fromPalette(ThemeRecipe::defaultRecipe().palette);
    return tokens;
}

SceneFolderTokens
SceneFolderTokens::resolved(const QString &frameMaterialKey,
                            const std::optional<FolderFrameMaterial> &worldMaterial,
                            const ThemePalette &palette)
{
    const std::optional<FolderFramePreset> preset = FolderFramePresets::named(frameMaterialKey);
    const bool isFrameless = preset == FolderFramePreset::None;
    std::optional<FolderFrameMaterial> material = worldMaterial;
    if (preset && !isFrameless)
        material = FolderFramePresets::material(*preset);
    if (!material)
        return fromPalette(palette, isFrameless);

    // A greyish frame reads as plastic; pull it toward brass, unless grey is the point (metal, glass).
    const bool keepColors = material->isMetallicOrGlassy();
    const auto corrected = [keepColors](const ThemeColor &color) {
        if (keepColors)
            return color;
        const double high = std::max({color.red(), color.green(), color.blue()});
        const double low = std::min({color.red(), color.green(), color.blue()});
        return high <= 0 || (high - low) / high < 0.18 ? color.mixed(kBrass, 0.5) : color;
    };
    return finished(corrected(material->light), corrected(material->body),
                    corrected(material->dark), palette, isFrameless);
}

} // namespace brivel
