// SPDX-License-Identifier: MIT
#include "worlds/WorldLibrary.h"

#include "look/history/ThemeHistory.h"
#include "foundation/Clock.h"
#include "foundation/Graphemes.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "worlds/WorldResolver.h"

#include <QSet>
#include <QtConcurrent>
#include <QUuid>

#include <algorithm>

namespace brivel {

namespace {

constexpr qsizetype maximumWorldNameGraphemes = 40;

QList<World> worldsByLastUse(QList<World> worlds)
{
    std::stable_sort(worlds.begin(), worlds.end(),
                     [](const World &a, const World &b) { return a.lastUsedAt > b.lastUsedAt; });
    return worlds;
}

QList<World> worldsFavouritesFirst(QList<World> worlds)
{
    std::stable_sort(worlds.begin(), worlds.end(), [](const World &a, const World &b) {
        if (a.isFavorite != b.isFavorite)
            return a.isFavorite;
        return a.lastUsedAt > b.lastUsedAt;
    });
    return worlds;
}

} // namespace

WorldLibrary::WorldLibrary(WorldLibraryStore store, ArtCache artCache,
                           std::optional<AppSymbolStore> appSymbols, const Clock *clock,
                           QObject *parent)
    : QObject(parent)
    , m_worlds(store.loadWorlds())
    , m_store(std::move(store))
    , m_artCache(std::move(artCache))
    , m_appSymbols(std::move(appSymbols))
    , m_clock(clock)
    , m_state(m_store.loadState())
{
    m_writes.setMaxThreadCount(1);
}

WorldLibrary::~WorldLibrary()
{
    waitForWrites();
}

void WorldLibrary::waitForWrites()
{
    m_writes.waitForDone();
}

QDateTime WorldLibrary::now() const
{
    const QDateTime time = m_clock->now().toUTC();
    return time.addMSecs(-time.time().msec());
}

std::optional<World> WorldLibrary::worldForID(const QString &id) const
{
    for (const World &world : m_worlds) {
        if (world.id == id)
            return world;
    }
    return std::nullopt;
}

std::optional<World> WorldLibrary::worldForRecipeID(const QString &recipeID) const
{
    for (const World &world : m_worlds) {
        if (world.recipeID == recipeID)
            return world;
    }
    return std::nullopt;
}

QList<World> WorldLibrary::recentWorlds(qsizetype count) const
{
    return worldsByLastUse(m_worlds).mid(0, std::max<qsizetype>(count, 0));
}

QList<World> WorldLibrary::favoriteWorlds() const
{
    QList<World> favourites;
    std::copy_if(m_worlds.cbegin(), m_worlds.cend(), std::back_inserter(favourites),
                 [](const World &world) { return world.isFavorite; });
    return worldsByLastUse(std::move(favourites));
}

QList<World> WorldLibrary::myWorlds(const QString &search) const
{
    const QString query = WorldResolver::normalize(search);
    QList<World> found;
    for (const World &world : worldsFavouritesFirst(m_worlds)) {
        if (world.starterSlug)
            continue;
        if (query.isEmpty() || WorldResolver::normalize(world.name).contains(query)
            || WorldResolver::normalize(world.wish.value_or(QString())).contains(query))
            found.append(world);
    }
    return found;
}

QList<WorldSummary> WorldLibrary::summaries() const
{
    QList<WorldSummary> summaries;
    for (const World &world : recentWorlds(m_worlds.size()))
        summaries.append({world.name, world.wish});
    return summaries;
}

void WorldLibrary::saveWorld(const World &world)
{
    auto it = std::find_if(m_worlds.begin(), m_worlds.end(),
                           [&world](const World &w) { return w.id == world.id; });
    const bool changed = it == m_worlds.end() || *it != world;
    if (it == m_worlds.end())
        m_worlds.append(world);
    else
        *it = world;
    if (changed)
        Q_EMIT worldsChanged();
    // Writing a record flushes the file and its folder to the disk, which every start asks for
    // (the world shown is stamped) and which a busy disk can hold up for hundreds of
    // milliseconds: the interface does not wait for it.
    m_writes.start([this, store = m_store, world] {
        std::optional<Error> failure;
        try {
            store.writeWorldFile(world);
        } catch (const Error &error) {
            failure = error;
        }
        // The library waits for this thread before it goes, so `this` outlives the post; a post
        // still queued when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, name = world.name, failure] { finishWrite(name, failure); },
            Qt::QueuedConnection);
    });
}

void WorldLibrary::finishWrite(const QString &name, const std::optional<Error> &failure)
{
    if (!failure) {
        m_savesFailing = false;
        m_store.postWorldSaved();
        return;
    }
    qCWarning(lcSnapshots, "Could not save a world: %s", failure->what());
    if (!std::exchange(m_savesFailing, true))
        Q_EMIT worldNotSaved(name, failure->userMessage());
}

void WorldLibrary::renameWorld(const QString &id, const QString &name)
{
    const QString trimmed = truncatedToGraphemes(name.trimmed(), maximumWorldNameGraphemes);
    if (trimmed.isEmpty())
        return;
    std::optional<World> world = worldForID(id);
    if (!world)
        return;
    world->name = trimmed;
    saveWorld(*world);
}

WorldRemoval WorldLibrary::removeWorld(const QString &id,
                                       const std::optional<QString> &onScreenRecipeID)
{
    const std::optional<World> world = worldForID(id);
    if (!world)
        return WorldRemoval::NotFound;
    if (onScreenRecipeID && *onScreenRecipeID == world->recipeID)
        return WorldRemoval::OnScreen;
    // A record still being written would bring the folder back.
    waitForWrites();
    try {
        m_store.deleteWorld(id);
    } catch (const Error &error) {
        qCWarning(lcSnapshots, "Could not remove a world: %s", error.what());
    }
    m_worlds.removeIf([&id](const World &w) { return w.id == id; });
    Q_EMIT worldsChanged();

    // Art and symbols may be shared by several worlds: they go with the last one naming them.
    const auto names = [this](auto field, const QString &value) {
        return std::any_of(m_worlds.cbegin(), m_worlds.cend(),
                           [&](const World &w) { return field(w) == value; });
    };
    if (world->artID
        && !names([](const World &w) { return w.artID.value_or(QString()); }, *world->artID)) {
        try {
            m_artCache.remove(*world->artID);
        } catch (const Error &) {
            // Art already gone or refused: nothing left to free.
        }
    }
    if (m_appSymbols && !names([](const World &w) { return w.recipeID; }, world->recipeID)) {
        try {
            m_appSymbols->removeWorld(world->recipeID);
        } catch (const Error &) {
            // An unusable identifier names no symbols folder; a failed removal only keeps space.
        }
    }
    return WorldRemoval::Removed;
}

void WorldLibrary::migrateHistory(const ThemeHistory &history)
{
    if (m_state.migratedHistory)
        return;
    for (const ThemeHistoryEntry &entry : history.entries) {
        // The first entry is the starting look, never a world the user made.
        if (entry.recipe == history.entries.first().recipe)
            continue;
        recordEntry(entry.recipe, entry.wish, entry.artID, entry.createdAt);
    }
    m_state.migratedHistory = true;
    try {
        m_store.writeState(m_state);
    } catch (const Error &error) {
        qCWarning(lcSnapshots, "Could not save My Worlds state: %s", error.what());
    }
    qCInfo(lcSnapshots, "My Worlds has %lld worlds after migrating theme history",
           qint64(m_worlds.size()));
}

void WorldLibrary::record(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                          const std::optional<QString> &artID)
{
    recordEntry(recipe, wish, artID, now());
}

void WorldLibrary::recordEntry(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                               const std::optional<QString> &artID, const QDateTime &stamp)
{
    const QString recipeID = World::computeRecipeID(recipe);
    if (std::optional<World> world = worldForRecipeID(recipeID)) {
        world->lastUsedAt = std::max(world->lastUsedAt, stamp);
        world->recipe = recipe;
        if (artID)
            world->artID = artID;
        saveWorld(*world);
        return;
    }
    World world;
    world.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    world.recipeID = recipeID;
    world.name = freeName(recipe.name);
    world.wish = wish;
    world.createdAt = stamp;
    world.lastUsedAt = stamp;
    world.recipe = recipe;
    world.artID = artID;
    saveWorld(world);
    qCInfo(lcSnapshots, "Saved \u201C%s\u201D to My Worlds", qUtf8Printable(world.name));
}

QString WorldLibrary::freeName(const QString &name) const
{
    // A refinement keeps its world's name: "Misty Garden" becomes "Misty Garden 2", so that no
    // two worlds in My Worlds read alike.
    const auto taken = [this](const QString &candidate) {
        return std::any_of(m_worlds.cbegin(), m_worlds.cend(),
                           [&candidate](const World &world) { return world.name == candidate; });
    };
    if (!taken(name))
        return name;
    for (int number = 2;; ++number) {
        const QString suffix = QStringLiteral(" %1").arg(number);
        const QString candidate =
            truncatedToGraphemes(name, maximumWorldNameGraphemes - suffix.size()) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

namespace {

QStringList paintingIDsOf(const QList<World> &worlds)
{
    QStringList artIDs;
    for (const World &world : worlds) {
        if (world.artID)
            artIDs.append(*world.artID);
    }
    return artIDs;
}

} // namespace

qint64 WorldLibrary::storageBytes() const
{
    return storageBytes(m_store.root(), m_artCache.root(), paintingIDsOf(m_worlds));
}

QFuture<qint64> WorldLibrary::measureStorageBytes() const
{
    return QtConcurrent::run(
        qOverload<const QString &, const QString &, QStringList>(&WorldLibrary::storageBytes),
        m_store.root(), m_artCache.root(), paintingIDsOf(m_worlds));
}

qint64 WorldLibrary::storageBytes(const QString &worldsRoot, const QString &artRoot,
                                  QStringList artIDs)
{
    qint64 total = WorldLibraryStore::folderSize(worldsRoot);
    artIDs.removeDuplicates();
    for (const QString &id : std::as_const(artIDs)) {
        if (const std::optional<QString> folder = SafePath::childPath(artRoot, id))
            total += WorldLibraryStore::folderSize(*folder);
    }
    return total;
}

} // namespace brivel
