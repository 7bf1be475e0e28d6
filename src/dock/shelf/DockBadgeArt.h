// SPDX-License-Identifier: MIT
#pragma once

#include "art/prompts/AppSymbolWorld.h"

#include <QImage>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace brivel {

class AppNotifications;
class ImageGenerating;

/// Paints a world's badge medallion (a round object in the world's art direction with a plain
/// light centre, on which the Dock's numbers are set), trims it to its visible pixels and keeps it
/// as "<recipe id>.png" in `folder`. Only a safe recipe id (64 lowercase hex) names a file: for
/// any other world the medallion is painted and returned but not stored. "BrivelArtSaved" is
/// posted only after the file was written. A plain value; `generator` and `notifications` (may be
/// null) must outlive every painting. Main thread.
struct DockBadgeArt
{
    static constexpr int side = 1024; // pixels asked for
    static constexpr const char *model = "gpt-image-2.5-sunburst";

    ImageGenerating *generator = nullptr;
    QString folder; // the "badges" folder inside the app's support folder
    AppNotifications *notifications = nullptr;

    /// The "badges" folder in the app's support folder.
    static QString defaultFolder();
    /// The file of `recipeID`'s medallion; empty for an id that may not name a file.
    QString fileFor(const QString &recipeID) const;

    /// Paints, trims, stores and returns the medallion. Fails with the generator's
    /// ImageGenerationError unchanged, or with invalidResponse("The badge could not be read")
    /// when the answer is no image or has no visible pixel; a folder or file that cannot be
    /// written is logged and the image still returned.
    QCoro::Task<QImage> paintBadge(AppSymbolWorld world) const;

    /// The prompt for `world`'s medallion.
    static QString prompt(const AppSymbolWorld &world);
    /// `image` cropped to the box of its pixels of alpha 25 or more (at their first row and
    /// column); none when no pixel is that visible.
    static std::optional<QImage> trimmed(const QImage &image);
};

} // namespace brivel
