// SPDX-License-Identifier: MIT
#pragma once

#include "library/ArtLibraryStore.h"
#include "library/LibraryItem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace brivel {

/// Brings the painted pieces of the app's art stores into the art library: every source file it
/// has not examined in its present size and modification time is hashed, and a piece whose
/// digest the library does not hold yet is copied into "assets" with a new item. Pieces of
/// starter worlds are left out. Only regular files inside the stores are read: a symbolic link
/// is never followed out of a store and a FIFO never blocks the pass. Each pass also fills in
/// world names and wishes learnt since.
/// A value; a pass is synchronous and may run on any thread.
class ArtLibraryImporter
{
public:
    /// The stores walked, in this order.
    struct Roots
    {
        QString art;          // art cache: a folder per art id with "wallpaper.jpg"
        QString appSymbols;   // a folder per recipe id with "plan.json" and "apps"
        QString scenes;       // a folder per recipe id with "record.json" and "vignette-<i>.png"
        QString widgetFrames; // a folder per recipe id with "frame.png"
        QString badges;       // "<recipe id>.png" files
        QString worlds;       // saved worlds: a folder per world with "world.json"

        /// Each owner's default root; badges: appSupportFolder() + "/badges".
        static Roots defaults();
    };

    /// One candidate piece; each field becomes the same-named field of a new item.
    struct Found
    {
        QString url; // the source file
        LibraryItemKind kind = LibraryItemKind::Wallpaper;
        QString world = {};
        std::optional<QString> subject = {};
        std::optional<QString> subjectName = {};
        QString prompt = {};
        std::optional<QString> model = {};
        std::optional<double> costUSD = {};

        friend bool operator==(const Found &, const Found &) = default;
    };

    /// What a pass learns from the saved worlds' "world.json" files (later folders win).
    struct WorldFacts
    {
        QHash<QString, QString> names;          // recipe id → name ("" when none)
        QHash<QString, QString> wishes;         // recipe id → wish
        QHash<QString, QString> recipeByArt;    // art id → recipe id
        QHash<QString, QString> recipeByFolder; // world folder name → recipe id
        QSet<QString> excluded;                 // recipe and art ids of starter worlds
    };

    explicit ArtLibraryImporter(ArtLibraryStore store, Roots roots = Roots::defaults());

    const ArtLibraryStore &store() const { return m_store; }
    const Roots &roots() const { return m_roots; }

    /// One pass: collects the candidates outside the index lock, hashes and copies the new
    /// ones, then under the store's SerialWrites reloads the index, appends the new items and
    /// fingerprints, fills world details into every item and saves (a failed save is dropped).
    /// Returns that index. A source file's fingerprint is recorded once its piece is kept or its
    /// digest is already known, so a failed read or copy is tried again next pass. Never throws.
    ArtLibraryStore::Index run() const;

    /// The saved worlds' facts.
    WorldFacts readWorlds() const;
    /// Every candidate: wallpapers, app symbols, scene folders, widget frames, badges, living
    /// loops, each store by path and app entries by key.
    QList<Found> collectAll(const WorldFacts &facts) const;
    /// Fills an empty world of a wallpaper from its art id, then an empty world name and an
    /// absent or empty wish from the facts; never empties a field.
    static void fillWorldDetails(LibraryItem &item, const WorldFacts &facts);

    /// The sub-folders of `folder` (hidden ones included, a symbolic link is no folder) sorted
    /// by full path; none when it cannot be listed.
    static QStringList subfolders(const QString &folder);
    /// "<size>-<modification time in seconds since 2001-01-01 UTC>", the time in its shortest
    /// round-trip form and always with a fraction ("100-12.5", "100-12.0"); none when the file's
    /// attributes cannot be read, or when it is no regular file in a real folder (a symbolic link
    /// to it or to its folder, a FIFO): such a piece is never taken in.
    static std::optional<QString> fingerprint(const QString &path);
    /// The lowercase hex SHA-256 of the file's contents; none when it cannot be read, is not a
    /// regular file (a link included; a FIFO is never waited on) or is above
    /// ArtLibraryStore::maximumPieceBytes.
    static std::optional<QString> fileDigest(const QString &path);

private:
    QList<Found> wallpapers(const WorldFacts &facts) const;
    QList<Found> appSymbols() const;
    QList<Found> scenes() const;
    QList<Found> widgetFrames() const;
    QList<Found> badges() const;
    QList<Found> livingLoops(const WorldFacts &facts) const;

    ArtLibraryStore m_store;
    Roots m_roots;
};

} // namespace brivel
