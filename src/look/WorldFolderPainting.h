// SPDX-License-Identifier: MIT
#pragma once

#include "look/AppearanceSettings.h"
#include "look/FolderFrameMaterial.h"
#include "look/SceneFolderPaintOutcome.h"
#include "look/SceneFolderWorld.h"
#include "look/SceneVignetteSet.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// What the world engine asks of the painter of the folders' pictures: the pictures of the world
/// on screen, painting them and more of them, and the Library's pictures and frames put in.
/// Recipe identifiers handed in are 64 lowercase hex. Main thread.
class WorldFolderPainting : public QObject
{
    Q_OBJECT
public:
    /// How a request for more pictures ended. `summary` is the one-line summary of a painted
    /// run ("Painted 1 more folder picture."); `message` says why painting failed, in words for
    /// the user; a painted run also gives how many pictures it added and what they cost.
    /// Nothing when a full painting found the world's record complete after all.
    struct MoreScenesOutcome
    {
        enum class Kind {
            Painted,
            Failed,
            AlreadyPainting,
            Nothing
        };
        Kind kind = Kind::Nothing;
        QString summary;
        QString message;
        int count = 0;
        double costUSD = 0;

        friend bool operator==(const MoreScenesOutcome &, const MoreScenesOutcome &) = default;
    };

    using QObject::QObject;

    /// Whether folders show scene paintings in world `world` (for one item when `item` is set).
    virtual bool showsSceneFolders(const std::optional<QString> &world,
                                   const std::optional<QString> &item = std::nullopt) const = 0;
    /// Worlds being painted now.
    virtual QSet<QString> paintingRecipeIDs() const = 0;
    /// True when the world's stored pictures are complete.
    virtual bool loadRecord(const QString &recipeID) const = 0;
    /// The world's stored pictures, or null (also without a world); `mayPaint` lets a world
    /// without them start its painting.
    virtual QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
    switchWorld(std::optional<SceneFolderWorld> world, bool mayPaint) = 0;
    /// Plans, paints and stores the world's pictures.
    virtual QCoro::Task<SceneFolderPaintOutcome> paintScenes(SceneFolderWorld world) = 0;
    /// How many pictures the world has stored; none without a readable record.
    virtual std::optional<qsizetype> storedPictureCount(const QString &recipeID) const = 0;
    /// Paints `count` more pictures for the world after those it has.
    virtual QCoro::Task<MoreScenesOutcome> paintMoreScenes(SceneFolderWorld world, int count) = 0;

    // Library pieces in the world on screen.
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
