// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneFolderWorld.h"
#include "folders/SceneVignetteRecord.h"
#include "folders/SceneVignetteSet.h"
#include "settings/AppearanceSettings.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

/// Paints and assigns the folder pictures of a world. This is the part the world engine drives;
/// planning and painting belong to the scene-folder subsystem. Main thread only.
class SceneFolderCoordinator : public QObject
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(std::shared_ptr<const SceneVignetteSet>)>;

    /// How a request for more pictures ended. `summary` is the one-line summary of a painted
    /// run ("Painted 1 more folder picture."); `message` says why painting failed.
    struct MoreScenesOutcome
    {
        enum class Kind { Painted, Failed, AlreadyPainting, Nothing };
        Kind kind = Kind::Nothing;
        QString summary;
        QString message;

        friend bool operator==(const MoreScenesOutcome &, const MoreScenesOutcome &) = default;
    };

    explicit SceneFolderCoordinator(QObject *parent = nullptr) : QObject(parent) {}

    /// Whether folders show scene paintings in world `recipeID` (for one item when `item` is set).
    virtual bool showsSceneFolders(const QString &recipeID,
                                   const std::optional<QString> &item = std::nullopt) const = 0;
    /// Plans, paints and stores the world's pictures; refusals are not reported.
    virtual QCoro::Task<> paintScenes(SceneFolderWorld world) = 0;
    /// The world's stored pictures, or null; with `mayPaint` it may start painting them.
    virtual QCoro::Task<std::shared_ptr<const SceneVignetteSet>> scenesForWorld(
        SceneFolderWorld world, bool mayPaint) = 0;
    /// True when the world's record says its pictures are complete; false without a record.
    virtual bool loadRecord(const QString &recipeID) const = 0;
    /// Worlds being painted now.
    virtual QSet<QString> paintingRecipeIDs() const = 0;

    // More pictures for a world.
    /// The world's stored record; none when it is missing or does not decode.
    virtual std::optional<SceneVignetteRecord> storedRecord(const QString &recipeID) const
    {
        Q_UNUSED(recipeID);
        return std::nullopt;
    }
    /// Paints `count` more pictures for the world after those its record lists.
    virtual QCoro::Task<MoreScenesOutcome> paintMoreScenes(SceneFolderWorld world, int count)
    {
        Q_UNUSED(world);
        Q_UNUSED(count);
        co_return MoreScenesOutcome{};
    }
    // Library pieces in the current world. Recipe identifiers handed in are 64 lowercase hex.
    /// Records a Library picture for one desktop item of `world` in the item's appearance
    /// overrides: the world's own picture `pool` when given, else the file at `path`.
    virtual void useLibraryPainting(const QString &/*path*/, std::optional<int> /*pool*/,
                                    const QString &/*itemKey*/, const QString &/*world*/)
    {
    }
    /// Where the world's own folder picture `index` is stored ("vignette-<index>.png" in the
    /// world's folder of the store), whether or not it exists; none without a store.
    virtual std::optional<QString> picturePath(const QString &/*recipeID*/, int /*index*/) const
    {
        return std::nullopt;
    }
    /// Writes `image` as the world's frame swatch; false when that fails.
    virtual bool saveFrameSwatch(const QImage &/*image*/, const QString &/*recipeID*/)
    {
        return false;
    }
    /// The frame material in the world's record; none when the record is missing, unreadable or
    /// frameless.
    virtual std::optional<FolderFrameMaterial> recordedFrame(const QString &/*recipeID*/) const
    {
        return std::nullopt;
    }
    /// Stores `frame` in the world's record; false when the record cannot be read or written.
    virtual bool setFrame(const FolderFrameMaterial &/*frame*/, const QString &/*recipeID*/)
    {
        return false;
    }
    /// The world's stored picture set, or null.
    virtual std::shared_ptr<const SceneVignetteSet> storedSet(const QString &/*recipeID*/) const
    {
        return nullptr;
    }
    /// The picture last placed on the desktop item at `url`; none without cached placements.
    virtual std::optional<QImage> placedImage(const QString &/*url*/) const
    {
        return std::nullopt;
    }
    /// Forgets the cached placements, so the pictures are placed anew.
    virtual void dropPlacements() {}
    /// The appearance overrides that hold the items' picture choices; may be null.
    AppearanceSettings *appearance() const { return m_appearance; }
    void setAppearance(AppearanceSettings *appearance) { m_appearance = appearance; }

    /// Worlds whose pictures were asked for once; the engine adds to it.
    QSet<QString> &attempted() { return m_attempted; }
    const QSet<QString> &attempted() const { return m_attempted; }

    /// Called with a world's new picture set; may be empty.
    const ChangeHandler &onChange() const { return m_onChange; }
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

private:
    QSet<QString> m_attempted;
    ChangeHandler m_onChange;
    QPointer<AppearanceSettings> m_appearance;
};

} // namespace brivel
