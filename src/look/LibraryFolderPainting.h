// SPDX-License-Identifier: MIT
#pragma once

#include "look/AppearanceSettings.h"
#include "look/FolderFrameMaterial.h"

#include <QImage>
#include <QString>

#include <optional>

namespace brivel {

/// What the Library asks of the painter of the folders' pictures: its pictures and frame
/// swatches put into the world on screen, and what was there before. Recipe identifiers handed
/// in are 64 lowercase hex. Main thread.
class LibraryFolderPainting
{
public:
    virtual ~LibraryFolderPainting() = default;

    /// Pins a picture to one desktop item of `world`: the world's own picture `pool` when given,
    /// else the file at `path`.
    virtual void useLibraryPainting(const QString &path, std::optional<int> pool,
                                    const QString &itemKey, const QString &world) = 0;
    /// Where the world's own picture `index` is stored, whether or not it exists.
    virtual std::optional<QString> picturePath(const QString &recipeID, int index) const = 0;
    /// Writes `image` as the world's frame swatch; false when that fails.
    virtual bool saveFrameSwatch(const QImage &image, const QString &recipeID) = 0;
    /// The frame material the world's pictures were painted with; none when they have none.
    virtual std::optional<FolderFrameMaterial> recordedFrame(const QString &recipeID) const = 0;
    /// Stores `frame` as the world's frame material; false when that fails.
    virtual bool setFrame(const FolderFrameMaterial &frame, const QString &recipeID) = 0;
    /// Shows the world's stored pictures again, placed anew (after their frame changed); nothing
    /// without stored pictures.
    virtual void showStoredPictures(const QString &recipeID) = 0;
    /// Forgets where the pictures were placed, so they are placed anew.
    virtual void dropPlacements() = 0;
    /// The picture last placed on the desktop item at `url`; none without one.
    virtual std::optional<QImage> placedImage(const QString &url) const = 0;
    /// The appearance overrides that hold the items' picture choices; may be null.
    virtual AppearanceSettings *appearance() const = 0;
};

} // namespace brivel
