// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtCache.h"
#include "foundation/Error.h"
#include "symbols/AppSymbolStore.h"
#include "recipe/World.h"
#include "worlds/WorldLibraryStore.h"
#include "look/WorldRecording.h"
#include "worlds/WorldRemoval.h"
#include "recipe/WorldSummary.h"

#include <QList>
#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

class Clock;
struct ThemeHistory;

/// My Worlds in memory: every saved world (load order, then worlds added since) and the only
/// writer of the worlds store. Records the worlds the engine shows (matched by recipe
/// identifier), renames and removes worlds, and imports the theme history once. Worlds' records
/// are written on a thread of the library's own, one after another in the order asked; the
/// library waits for them before it removes a world's folder and when it goes. No operation
/// throws: write failures are logged and the in-memory change stays, and a world that could not
/// be written is announced (`worldNotSaved`, on a later turn) so that the user learns it will not
/// outlive the run. Main thread only; `worldsChanged` once per change, never for an equal list.
class WorldLibrary final
    : public QObject
    , public WorldRecording
{
    Q_OBJECT
public:
    /// Loads the worlds and the state from `store`. `clock` must outlive the library; without
    /// `appSymbols` a removed world's symbols stay.
    WorldLibrary(WorldLibraryStore store, ArtCache artCache,
                 std::optional<AppSymbolStore> appSymbols, const Clock *clock,
                 QObject *parent = nullptr);
    ~WorldLibrary() override;

    const QList<World> &worlds() const { return m_worlds; }
    const WorldLibraryStore &store() const { return m_store; }
    const WorldLibraryStore::State &state() const { return m_state; }
    /// The clock's time to the whole second (as world.json keeps it): the stamp of `lastUsedAt`.
    QDateTime now() const;

    /// The first world with that id / recipe identifier; none when there is none.
    std::optional<World> worldForID(const QString &id) const;
    std::optional<World> worldForRecipeID(const QString &recipeID) const;
    /// Most recently used first (equal times keep list order), at most `count`.
    QList<World> recentWorlds(qsizetype count) const;
    /// The favourites, most recently used first.
    QList<World> favoriteWorlds() const;
    /// The user's own worlds (no starter slug), favourites first then most recently used, whose
    /// normalised name or wish contains the normalised `search`; all of them for an empty one.
    QList<World> myWorlds(const QString &search) const;
    /// Name and wish of every world, starters too, most recently used first.
    QList<WorldSummary> summaries() const;

    /// Replaces the world with the same id in place, or appends it; then has it written.
    void saveWorld(const World &world);
    /// Returns once every world's record asked for so far is written or has failed; what they
    /// tell (worldNotSaved, "BrivelArtSaved") follows on later turns of the event loop.
    void waitForWrites();
    /// Sets the trimmed name, cut to 40 user-perceived characters; nothing for an empty name or
    /// an unknown id.
    void renameWorld(const QString &id, const QString &name);
    /// Refuses (OnScreen) the world whose recipe identifier is `onScreenRecipeID`. Otherwise
    /// deletes its folder, drops it, and removes its cached art and app symbols once no other
    /// world names them.
    WorldRemoval removeWorld(const QString &id, const std::optional<QString> &onScreenRecipeID);
    /// Records every history entry except those equal to the starting look, once per
    /// installation ("library.json" remembers it).
    void migrateHistory(const ThemeHistory &history);
    /// The world the engine shows, stamped now: the world with its recipe identifier is updated,
    /// else a new one is added.
    void record(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                const std::optional<QString> &artID) override;

    /// The worlds folder plus the art folder of every distinct artID. Walks folders here.
    qint64 storageBytes() const;
    /// storageBytes() measured on a QtConcurrent worker from copies taken now.
    QFuture<qint64> measureStorageBytes() const;
    /// The same from copies, for a worker thread: `artIDs` that cannot name a folder are skipped.
    static qint64 storageBytes(const QString &worldsRoot, const QString &artRoot,
                               QStringList artIDs);

Q_SIGNALS:
    void worldsChanged();
    /// A world's record could not be written (`reason`, the store's words). Once while writes keep
    /// failing: again only after a write has worked since.
    void worldNotSaved(const QString &name, const QString &reason);

private:
    /// `name`, or with the first number from 2 that no world's name has yet.
    QString freeName(const QString &name) const;
    void recordEntry(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                     const std::optional<QString> &artID, const QDateTime &stamp);
    /// Back on the main thread after a world's record was written (no failure) or not.
    void finishWrite(const QString &name, const std::optional<Error> &failure);

    QList<World> m_worlds;
    WorldLibraryStore m_store;
    ArtCache m_artCache;
    std::optional<AppSymbolStore> m_appSymbols;
    const Clock *m_clock = nullptr;
    WorldLibraryStore::State m_state;
    bool m_savesFailing = false;
    // One thread, so that the records land in the order they were asked for. Last, so that it is
    // torn down first: every record asked for is written before the library goes.
    QThreadPool m_writes;
};

} // namespace brivel
