// SPDX-License-Identifier: MIT
#pragma once

#include "look/SceneFolderTokens.h"
#include "foundation/PaintedImage.h"
#include "recipe/ThemeIcons.h"

#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class AppSymbolActivity;

/// The resolved picture of one item (an app, the Trash, the Minimized Windows tile, a desktop
/// item): what is drawn and what steers its frame and label. The plain icon is `image` alone,
/// every other member absent or false.
struct ThemedIcon
{
    PaintedImage image;
    bool isPainted = false;   // a painted object of the world (or the drawn placeholder)
    bool isOwnSymbol = false; // painted for this very item; true exactly when objectKey is set
    /// The shared painting activity while this item's object is being painted.
    std::shared_ptr<AppSymbolActivity> painting;
    std::optional<PaintedImage> sceneVignette;
    bool sceneFrame = false;
    std::optional<PaintedImage> sceneStandIn;
    std::optional<SceneFolderTokens> frameTokens;
    std::optional<LabelPlacement> labelPlacement; // none: the style's own
    std::optional<QString> objectKey; // an app key, "brivel.trash" or "brivel.minimized"

    static ThemedIcon plain(const PaintedImage &image)
    {
        ThemedIcon icon;
        icon.image = image;
        return icon;
    }

    friend bool operator==(const ThemedIcon &, const ThemedIcon &) = default;
};

} // namespace brivel
