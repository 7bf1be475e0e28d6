// SPDX-License-Identifier: MIT
#pragma once

#include "folders/SceneFolderWorld.h"
#include "folders/SceneVignetteRecord.h"
#include "folders/SceneVignetteSet.h"

#include <QCoroTask>
#include <QObject>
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

    /// Worlds whose pictures were asked for once; the engine adds to it.
    QSet<QString> &attempted() { return m_attempted; }
    const QSet<QString> &attempted() const { return m_attempted; }

    /// Called with a world's new picture set; may be empty.
    const ChangeHandler &onChange() const { return m_onChange; }
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

private:
    QSet<QString> m_attempted;
    ChangeHandler m_onChange;
};

} // namespace brivel
