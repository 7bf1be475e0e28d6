// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"

#include <QString>

#include <optional>

namespace brivel {

struct FolderFrameMaterial;
struct ThemePalette;

/// The colours of a scene-folder frame: the folder silhouette's material gradient, its rims and
/// sheens, the ground shadow and the thin line inside the painting window. A plain value, equal
/// field by field.
struct SceneFolderTokens
{
    ThemeColor frameLight;    // lit crest of the frame material
    ThemeColor frame;         // body of the frame material
    ThemeColor frameDark;     // shaded valley of the frame material
    ThemeColor highlight;     // rims and sheens
    ThemeColor shadow;        // ground shadow under the folder
    ThemeColor lip;           // line drawn just inside the painting window
    bool isFrameless = false; // the painting fills the whole front panel

    friend bool operator==(const SceneFolderTokens &, const SceneFolderTokens &) = default;

    /// The tokens a palette alone gives: the accent, made opaque and pulled 0.75 toward warm
    /// brass, as the body; lighter (0.5 toward white) and darker (0.35 toward black) versions as
    /// crest and valley; opaque white highlight; the palette's shadow at alpha 0.55; the body
    /// 0.25 toward white as lip.
    static SceneFolderTokens fromPalette(const ThemePalette &palette, bool isFrameless = false);

    /// The tokens used before any world is known: `fromPalette` of the default recipe's palette,
    /// not frameless. Built once on first use (thread-safe) and shared.
    static const SceneFolderTokens &standard();

    /// A world's tokens from the frame-material option (`frameMaterialKey`, empty when unset),
    /// the world's own painted material (if any) and its palette. A preset name picks that
    /// preset's colours; "none" makes the folders frameless (keeping the world's material or the
    /// palette rule for the colours); anything else uses the world's material or the palette
    /// rule. Material colours that are nearly grey are pulled halfway to brass unless the
    /// material is metallic or glassy.
    static SceneFolderTokens resolved(const QString &frameMaterialKey,
                                      const std::optional<FolderFrameMaterial> &worldMaterial,
                                      const ThemePalette &palette);
};

} // namespace brivel
