// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "dock/model/DockTile.h"
#include "foundation/PaintedImage.h"
#include "foundation/SlicedWork.h"
#include "look/ThemedIcon.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class AppIconResolver;
class TrashObjects;
class Workspace;
struct DesktopStyle;

/// The pictures of the Dock's tiles: the plain icon of a file, app or special tile, the styled
/// picture of the current world (through the app-icon resolver), and where the painted object
/// sits inside a picture. File icons are cached per exact path string for the provider's life;
/// measurements per image, as long as the image lives. One per Dock; main thread. The workspace
/// and resolver must outlive it.
class DockIconProvider
{
public:
    DockIconProvider(Workspace &workspace, AppIconResolver &appIcons);
    ~DockIconProvider();

    AppIconResolver &appIcons() const { return m_appIcons; }
    /// Each painted world's full Trash object, which a full Trash tile of that world takes (and
    /// asks to be painted while there is none); null: the world's artwork alone. Must outlive
    /// the provider.
    void setTrashObjects(TrashObjects *objects) { m_trashObjects = objects; }
    /// The painting a folder tile of a painted world shows: the one the desktop shows on that
    /// folder, or one no desktop item shows; none leaves the tile to the world's own choice.
    using FolderPainting =
        std::function<std::optional<QImage>(const DockTile &tile, const DesktopStyle &style)>;
    void setFolderPainting(FolderPainting painting) { m_folderPainting = std::move(painting); }

    /// The tile's plain picture; never null.
    PaintedImage icon(const DockTile &tile);
    /// The workspace icon of the file at `path`; the same image for the same string every time.
    PaintedImage iconForPath(const QString &path);
    /// The tile's picture in `style`; `cleanShelf` lets a painted world's Trash take its object.
    ThemedIcon styledIcon(const DockTile &tile, const DesktopStyle &style, bool cleanShelf);
    /// Where the painted object sits in `image`: its attached measurement, else one measured at
    /// alpha 24 (the full box without a bitmap) and kept while the image lives.
    ObjectBounds objectBounds(const PaintedImage &image);
    /// Reads the tiles' plain pictures and measures them from the next turn of the event loop on,
    /// a few milliseconds a turn, so that the turn that first draws the Dock finds them read. A
    /// later call replaces the tiles still to be read.
    void warm(QList<DockTile> tiles);
    bool isWarming() const { return m_warmWork.isRunning(); }
    /// How many bitmaps `objectBounds` has measured so far (attached and remembered answers are
    /// not measurements).
    int measurementCount() const { return m_measurementCount; }

private:
    Workspace &m_workspace;
    AppIconResolver &m_appIcons;
    TrashObjects *m_trashObjects = nullptr;
    FolderPainting m_folderPainting;
    // The folder paintings handed out, by picture: the same painting is the same image on every
    // rebuild, so the tiles see no new look.
    QHash<qint64, PaintedImage> m_folderPaintings;
    PaintedImage contentTypeIcon(const QString &mimeType);
    /// The workspace's picture under `key` ("type:…", "named:…", "pid:…"), fetched once.
    PaintedImage workspaceIcon(const QString &key,
                               const std::function<std::optional<QImage>()> &fetch);

    QHash<QString, PaintedImage> m_cache;          // by exact path
    QHash<QString, PaintedImage> m_workspaceIcons; // the other workspace pictures
    struct Measured
    {
        PaintedImage::WeakRef image;
        ObjectBounds bounds;
    };
    QHash<quintptr, Measured> m_bounds; // by image identity; an expired entry counts as missing
    int m_measurementCount = 0;
    QList<DockTile> m_warming; // still to be read, in order
    SlicedWork m_warmWork{4};
};

} // namespace brivel
