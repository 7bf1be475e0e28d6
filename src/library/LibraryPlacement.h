// SPDX-License-Identifier: MIT
#pragma once

#include "library/ArtLibraryStore.h"
#include "library/LibraryItem.h"
#include "library/LibraryReplacement.h"
#include "look/AppearanceOption.h"
#include "look/DockObjectSnapshot.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace brivel {

class AppearanceSettings;
class LibraryFolderPainting;
class WorldOnScreen;
class WorldSymbolPainting;

/// Puts the Library's pieces into the world on screen: a wallpaper as a new history entry, a
/// frame swatch, a badge, a Dock object or a folder picture, each with what is needed to take it
/// back. Pieces come from the Library's records, which may be restored from a backup: a piece
/// whose file name, art identifier or world cannot name a path safely is refused and nothing is
/// touched. Failures show and log nothing.
///
/// Works through the world on screen (the engine) and the painters of the Dock's objects and of
/// the folders' pictures; without a painter that part is left alone. `world` and `folders` must
/// outlive the placement; the symbols' painter is held weakly. Main thread only.
class LibraryPlacement final : public QObject
{
    Q_OBJECT
public:
    LibraryPlacement(ArtLibraryStore library, WorldOnScreen &world, WorldSymbolPainting *symbols,
                     LibraryFolderPainting *folders, QObject *parent = nullptr);
    ~LibraryPlacement() override;

    /// The world on screen (see WorldOnScreen::currentWorldID) and its name.
    QString currentWorldID() const;
    QString currentWorldName() const;

    /// "Use in This World": puts a wallpaper, frame swatch, badge, Trash or minimized-windows
    /// object into the world on screen; true when used. Other kinds are not used this way.
    QCoro::Task<bool> useLibraryItem(LibraryItem item);
    /// Places the piece as the object of the Dock app `key` in the current world.
    bool applyLibraryObject(const LibraryItem &item, const QString &key);
    /// Brings the wallpaper into the art cache when missing and shows the current world with it
    /// as a new history entry. False when the art does not load from the cache afterwards.
    QCoro::Task<bool> useLibraryWallpaper(LibraryItem item);
    /// Puts the piece on the desktop item `itemKey`: by its index when it is the world's own
    /// folder picture still in place, else by its Library file.
    void useLibraryPainting(const LibraryItem &item, const QString &itemKey);
    /// The world's own folder picture the piece still is, by index; none otherwise.
    std::optional<int> libraryPoolIndex(const LibraryItem &item, const QString &world) const;
    bool useLibraryFrameSwatch(const LibraryItem &item);
    /// Writes the piece as the current world's badge ("badges/<world>.png" in the support folder).
    bool useLibraryBadge(const LibraryItem &item);
    /// applyLibraryObject with an undo that writes the app's earlier object back.
    std::optional<LibraryReplacement>
    replaceWithLibraryObject(const LibraryItem &item, const QString &key, const QString &name);
    /// useLibraryPainting with an undo that restores the item's earlier overrides.
    std::optional<LibraryReplacement> replaceItemPainting(const LibraryItem &item,
                                                          const QString &itemKey,
                                                          const QString &displayName);
    /// Writes `snapshot` back; false when world `world` is no longer the one on screen.
    QCoro::Task<bool> undoLibraryObject(QString key, DockObjectSnapshot snapshot, QString world);
    /// Puts `earlier` back as item `itemKey`'s overrides in `world` (none: the item has none);
    /// the other items' overrides stay as they are now.
    QCoro::Task<bool> undoLibraryPainting(QString itemKey, QPointer<AppearanceSettings> settings,
                                          std::optional<AppearanceOptionTable> earlier,
                                          QString world);
    /// Steps back from a Library wallpaper entry; false unless the current entry is one that
    /// useLibraryWallpaper pushed.
    QCoro::Task<bool> undoLibraryWallpaper();
    /// Only pieces painted for the world on screen: a Dock object of an app in the Dock, or a
    /// folder picture while the folder painter exists.
    bool canRepaintLibraryItem(const LibraryItem &item) const;
    /// Repaints a piece canRepaintLibraryItem allows: a Dock object through the world's
    /// repaintObject, a folder picture by asking for more of them (folderPicturesRepaintAsked).
    void repaintLibraryItem(const LibraryItem &item);
    /// The "before" images of the Library's confirmation.
    std::optional<QImage> currentPaintingImage(const QString &url) const;
    std::optional<QImage> currentWallpaperImage() const;
    std::optional<QImage> currentSymbolImage(const QString &key) const;

Q_SIGNALS:
    /// The current world's badge art changed (the Dock badges' cue).
    void badgeArtChanged();
    /// A folder picture of the world on screen is to be repainted: the app's paint-more-folder-
    /// pictures action asks and paints. Emitted on the turn of the event loop after the call,
    /// so the Library's menu closes first.
    void folderPicturesRepaintAsked();

private:
    /// Shows the look again on the next turn, unless a new world is being painted.
    void reapplyLookSoon();

    /// Identifies a history entry a Library wallpaper pushed; the recipe by its identifier,
    /// which a later Dock design of the entry keeps.
    struct WallpaperMark
    {
        QString recipeID;
        QDateTime createdAt;
        friend bool operator==(const WallpaperMark &, const WallpaperMark &) = default;
    };

    ArtLibraryStore m_library;
    WorldOnScreen &m_world;
    QPointer<WorldSymbolPainting> m_symbols;
    LibraryFolderPainting *m_folders = nullptr;
    QList<WallpaperMark> m_wallpaperMarks;
};

} // namespace brivel
