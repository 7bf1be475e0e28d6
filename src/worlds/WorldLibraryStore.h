// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brivel {

class AppNotifications;

/// The saved worlds of My Worlds on disk, one folder per world under `root()`:
///   {id}/world.json           the World (pretty JSON, sorted keys)
///   {id}/world.corrupt.json   a former world.json that could not be used (never read again)
///   {id}/thumbnail.png        the world's thumbnail
///   library.json              the library's own State
/// A world's id comes from files, so one that is not a single safe path component never names a
/// folder: its world.json is set aside on load and writeWorld/deleteWorld refuse it. A small
/// value; main thread, synchronous, no lock (folderSize and writeWorldFile may run on any
/// thread).
class WorldLibraryStore
{
public:
    /// The library's own state, "library.json": read without a version check.
    struct State
    {
        qint64 version = 1;
        bool migratedHistory = false;

        friend bool operator==(const State &, const State &) = default;
    };

    /// `notifications` (may be null; must outlive every copy) hears "BrivelArtSaved" after each
    /// world written.
    explicit WorldLibraryStore(QString root, AppNotifications *notifications = nullptr);

    /// appSupportFolder() + "/worlds"; nothing is created.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    /// root/{id}; empty for an id that is not a safe path component.
    QString worldFolder(const QString &id) const;

    /// Every usable world, in listing order. A missing or unlistable root gives none; an entry
    /// without a readable world.json is skipped silently; a world.json that does not decode, has
    /// a version other than 1 or an unsafe id is set aside (logged once). Never throws.
    QList<World> loadWorlds() const;
    /// Writes {id}/world.json atomically (creating the folder), then posts "BrivelArtSaved".
    /// Throws Error for an unsafe id or a failed write (and posts nothing).
    void writeWorld(const World &world) const;
    /// writeWorld without the post, for a worker thread: the caller posts once it is back on the
    /// main thread. Reads only the root, so a copy of the store may run it on any thread.
    void writeWorldFile(const World &world) const;
    /// Posts "BrivelArtSaved" when the store has notifications; main thread.
    void postWorldSaved() const;
    /// Removes the world's folder with everything in it; a symbolic link in its place is removed,
    /// never followed. Nothing happens when there is none. Throws Error for an unsafe id or a
    /// failed removal.
    void deleteWorld(const QString &id) const;

    /// "library.json" in the root; version 1 and not migrated when it is missing, unreadable or
    /// lacks either key. Never logs.
    State loadState() const;
    /// Writes "library.json" in the root atomically. Throws Error on failure.
    void writeState(const State &state) const;

    /// Where loadWorlds() of this store (or the store it was moved from) put each world.json it
    /// set aside, in that order: the worlds the user no longer sees in My Worlds.
    const QStringList &setAsideWorldFiles() const { return m_setAsideWorldFiles; }
    /// The allocated bytes (st_blocks × 512) of every regular file under `folder`, following no
    /// symbolic link; 0 for a folder that cannot be listed. Any thread.
    static qint64 folderSize(const QString &folder);

private:
    /// Logs "A saved world is unreadable (<reason>); setting it aside" and moves the file aside
    /// as "world.corrupt.json" beside it ("world.corrupt-2.json", … when that name is taken),
    /// remembering where. Failures are logged only; never throws.
    void setAside(const QString &worldFile, const QString &reason) const;

    QString m_root;
    AppNotifications *m_notifications = nullptr;
    mutable QStringList m_setAsideWorldFiles;
};

} // namespace brivel
