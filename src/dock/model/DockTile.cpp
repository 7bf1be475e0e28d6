// SPDX-License-Identifier: MIT
#include "dock/model/DockTile.h"

#include "platform/workspace/Workspace.h"

namespace brivel {

QString DockTile::shownName() const
{
    // A Dock imported from the system's keeps the name it stored for the file manager's place;
    // here people know that place as Files.
    if (path && *path == Workspace::fileManagerBundlePath())
        return QStringLiteral("Files");
    return label;
}

size_t qHash(const RunningApp &app, size_t seed) noexcept
{
    return qHashMulti(seed, app.processIdentifier, app.bundleIdentifier.value_or(QString()),
                      app.bundleIdentifier.has_value(), app.bundlePath.value_or(QString()),
                      app.bundlePath.has_value(), app.name, app.launchOrder,
                      app.isFinishedLaunching);
}

size_t qHash(const MinimizedWindow &window, size_t seed) noexcept
{
    return qHashMulti(seed, window.id, window.processIdentifier,
                      window.appBundlePath.value_or(QString()), window.appBundlePath.has_value(),
                      window.title);
}

namespace {

size_t hashKind(const DockTile::Kind &kind, size_t seed)
{
    seed = ::qHash(quint64(kind.index()), seed);
    if (const auto *folder = std::get_if<DockTile::Folder>(&kind))
        return qHashMulti(seed, int(folder->role), int(folder->display));
    if (const auto *trash = std::get_if<DockTile::Trash>(&kind))
        return ::qHash(int(trash->state), seed);
    if (const auto *window = std::get_if<DockTile::Window>(&kind))
        return qHash(window->window, seed);
    if (const auto *collection = std::get_if<DockTile::MinimizedCollection>(&kind))
        return qHashRange(collection->windows.cbegin(), collection->windows.cend(), seed);
    return seed;
}

} // namespace

size_t qHash(const DockTile &tile, size_t seed) noexcept
{
    return qHashMulti(hashKind(tile.kind, seed), tile.id, tile.label, tile.path.value_or(QString()),
                      tile.path.has_value(), tile.isPinned, tile.isRunning, tile.isLaunching,
                      tile.processIdentifier.value_or(0), tile.processIdentifier.has_value());
}

} // namespace brivel
