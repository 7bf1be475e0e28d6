// SPDX-License-Identifier: MIT
#pragma once

#include "look/SceneFolderPaintOutcome.h"
#include "look/SceneFolderWorld.h"
#include "look/SceneVignetteSet.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

/// What the world engine asks of the painter of the folders' pictures: the pictures of the world
/// on screen, painting them and more of them.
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

Q_SIGNALS:
    /// A world's new picture set; may be empty.
    void picturesChanged(std::shared_ptr<const SceneVignetteSet> set);
};

} // namespace brivel
