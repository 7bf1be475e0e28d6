// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneFolderAssignments.h"
#include "folders/SceneFolderPlacement.h"
#include "folders/SceneFolderSettings.h"
#include "folders/SceneFolderWorld.h"
#include "folders/SceneVignetteRecord.h"
#include "folders/SceneVignetteSet.h"
#include "settings/AppearanceOption.h"
#include "settings/AppearanceSettings.h"

#include <QCoroTask>
#include <QImage>
#include <QMap>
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

    /// One computation of which paintings go on which folders, kept until what it was computed
    /// from changes.
    struct Placements
    {
        QString recipeID;
        QList<SceneFolderPlacement> placements;
        QMap<QString, QImage> images; // file URL → picture placed on that item
        QSet<int> reserved;           // slots held back from automatic assignment
    };

    explicit SceneFolderCoordinator(QObject *parent = nullptr) : QObject(parent) {}
    /// `settings` supplies the desktop-wide look options; it must outlive the coordinator.
    explicit SceneFolderCoordinator(SceneFolderSettings *settings, QObject *parent = nullptr)
        : QObject(parent)
        , m_settings(settings)
    {
    }

    /// The desktop-wide look options; null only for a coordinator made without them.
    SceneFolderSettings *settings() const { return m_settings; }

    // Look options.
    /// The option's text for world `world` and item `itemKey`: resolved over the appearance
    /// layers when `appearance` is set, else from `settings` (folder style, file styles, painting
    /// on its own) or the built-in default. None when nothing gives a value.
    std::optional<QString> optionValue(AppearanceOption option,
                                       const std::optional<QString> &world = std::nullopt,
                                       const std::optional<QString> &itemKey = std::nullopt) const;
    /// Whether folders show scene paintings in world `world` (for one item when `item` is set):
    /// the folder style must be "scene" and the item's own `classicLook` not "true".
    virtual bool showsSceneFolders(const std::optional<QString> &world,
                                   const std::optional<QString> &item = std::nullopt) const;
    /// Whether scene growth may paint for the world: its world-level `paintsNewScenes` is "true".
    bool paintsNewScenes(const QString &world) const;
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
    /// Pins a picture to one desktop item of `world` in the item's appearance overrides: the
    /// world's own picture `pool` when given (as "painting"), else the file at `path` (as
    /// "ownImage"). Any other item of the world pinned to the same picture loses its pin, and the
    /// placements are dropped. Does nothing without `appearance`.
    virtual void useLibraryPainting(const QString &path, std::optional<int> pool,
                                    const QString &itemKey, const QString &world);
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
    virtual void dropPlacements() { m_lastPlacements.reset(); }
    /// The last computed placement of paintings on folders; none once dropped.
    const std::optional<Placements> &lastPlacements() const { return m_lastPlacements; }
    void setLastPlacements(std::optional<Placements> placements)
    {
        m_lastPlacements = std::move(placements);
    }
    /// Folder-to-painting assignments per world (recipe identifier → assignments).
    QMap<QString, SceneFolderAssignments> &assignmentCache() { return m_assignmentCache; }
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
    QPointer<SceneFolderSettings> m_settings;
    QMap<QString, SceneFolderAssignments> m_assignmentCache;
    std::optional<Placements> m_lastPlacements;
    QSet<QString> m_attempted;
    ChangeHandler m_onChange;
    QPointer<AppearanceSettings> m_appearance;
};

} // namespace brivel
