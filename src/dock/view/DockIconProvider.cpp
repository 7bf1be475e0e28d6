// SPDX-License-Identifier: MIT
#include "dock/view/DockIconProvider.h"

#include "foundation/MeasuredBounds.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockContents.h"
#include "symbols/TrashObjects.h"
#include "platform/workspace/Workspace.h"
#include "recipe/ThemeArtwork.h"
#include "symbols/AppIconResolver.h"

#include <QImageReader>

namespace brivel {

namespace {

const QString kApplicationContentType = QStringLiteral("application/x-executable");
const QString kFolderContentType = QStringLiteral("inode/directory");

bool isPaintedDockWorld(const DesktopStyle &style)
{
    return style.dock.appIcons.style == DockAppIconStyle::Painted && style.artwork;
}

// The icon installed with Brivel's desktop entry, drawn from the copy compiled into the app.
std::optional<QImage> bundledAppIcon()
{
    QImageReader reader(QStringLiteral(":/icons/sparkles.svg"));
    reader.setScaledSize(QSize(256, 256));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

DockIconProvider::DockIconProvider(Workspace &workspace, AppIconResolver &appIcons)
    : m_workspace(workspace)
    , m_appIcons(appIcons)
{
}

DockIconProvider::~DockIconProvider() = default;

PaintedImage DockIconProvider::icon(const DockTile &tile)
{
    if (tile.minimizedCollection()) {
        if (PaintedImage symbol = AppIconResolver::minimizedWindowsSymbol(); !symbol.isNull())
            return symbol;
        return contentTypeIcon(kApplicationContentType);
    }
    if (const DockTile::Trash *trash = tile.trash()) {
        const QString name = trash->state == TrashState::Full ? QStringLiteral("user-trash-full")
                                                              : QStringLiteral("user-trash");
        const PaintedImage named = workspaceIcon(QStringLiteral("named:") + name,
                                                 [&] { return m_workspace.namedIcon(name); });
        return named.isNull() ? contentTypeIcon(kFolderContentType) : named;
    }
    // Brivel's own tile: its icon comes with the app, whether or not its desktop entry (which
    // names it) is installed where the icon theme looks.
    if (tile.isApp() && tile.path && *tile.path == DockContents::application().bundlePath) {
        const QString name = DockContents::application().bundleIdentifier;
        const PaintedImage own = workspaceIcon(QStringLiteral("own:") + name, [&] {
            if (std::optional<QImage> named = m_workspace.namedIcon(name))
                return named;
            return bundledAppIcon();
        });
        if (!own.isNull())
            return own;
    }
    // Folders, single minimized windows and apps.
    if (tile.path)
        return iconForPath(*tile.path);
    if (tile.processIdentifier) {
        const qint32 pid = *tile.processIdentifier;
        const PaintedImage running = workspaceIcon(QStringLiteral("pid:%1").arg(pid),
                                                   [&] { return m_workspace.iconForProcess(pid); });
        if (!running.isNull())
            return running;
    }
    return contentTypeIcon(kApplicationContentType);
}

PaintedImage DockIconProvider::contentTypeIcon(const QString &mimeType)
{
    return workspaceIcon(QStringLiteral("type:") + mimeType, [&]() -> std::optional<QImage> {
        return m_workspace.iconForContentType(mimeType);
    });
}

PaintedImage DockIconProvider::workspaceIcon(const QString &key,
                                             const std::function<std::optional<QImage>()> &fetch)
{
    // One handle per picture for the provider's life, like the path icons: measurements are kept
    // per handle, and the workspace draws its icons afresh on every call.
    if (const auto it = m_workspaceIcons.constFind(key); it != m_workspaceIcons.constEnd())
        return it.value();
    const std::optional<QImage> image = fetch();
    if (!image || image->isNull())
        return {}; // asked again next time: a running app may show its icon later
    const PaintedImage painted(*image);
    m_workspaceIcons.insert(key, painted);
    return painted;
}

PaintedImage DockIconProvider::iconForPath(const QString &path)
{
    // Keyed by the exact string: the Dock asks with the same spelling every layout, and one
    // cache hit must give the very same handle so measurements keyed by it stay valid.
    auto it = m_cache.constFind(path);
    if (it != m_cache.constEnd())
        return it.value();
    const PaintedImage image(m_workspace.iconForFile(path));
    m_cache.insert(path, image);
    return image;
}

ThemedIcon DockIconProvider::styledIcon(const DockTile &tile, const DesktopStyle &style,
                                        bool cleanShelf)
{
    const PaintedImage plainPicture = icon(tile);
    const bool painted = isPaintedDockWorld(style);

    if (const DockTile::Trash *trash = tile.trash(); trash && cleanShelf && painted) {
        const bool isFull = trash->state == TrashState::Full;
        const IconCategory category = isFull ? IconCategory::TrashFull : IconCategory::TrashEmpty;
        PaintedImage picture = style.artwork->iconImages().value(category, plainPicture);
        // A world with a painted Trash symbol has the resolver paint its full variant from it.
        const bool hasTrashSymbol = style.appSymbols
                                    && style.appSymbols->appImages.contains(
                                        QStringLiteral("brivel.trash"));
        if (isFull && m_trashObjects && style.worldID && !hasTrashSymbol) {
            // The world's own Trash object, filled: painted once from the empty one and kept.
            if (const PaintedImage full = m_trashObjects->fullTrashImage(*style.worldID);
                !full.isNull()) {
                picture = full;
            } else if (const PaintedImage empty = style.artwork->iconImages().value(
                           IconCategory::TrashEmpty);
                       !empty.isNull()) {
                m_trashObjects->paintFullTrash(*style.worldID, empty.image());
            }
        }
        return m_appIcons.trashIcon(picture, style, isFull);
    }
    if (tile.folder() && m_folderPainting && style.sceneFolders) {
        if (const std::optional<QImage> scene = m_folderPainting(tile, style);
            scene && !scene->isNull()) {
            ThemedIcon folder = ThemedIcon::plain(plainPicture);
            auto found = m_folderPaintings.find(scene->cacheKey());
            if (found == m_folderPaintings.end()) {
                // Only the pictures of the world on screen are worth keeping.
                if (m_folderPaintings.size() > 64)
                    m_folderPaintings.clear();
                found = m_folderPaintings.insert(scene->cacheKey(),
                                                 PaintedImage(*scene, scene->devicePixelRatio()));
            }
            folder.sceneVignette = *found;
            return folder;
        }
    }
    if (tile.minimizedCollection() && painted)
        return m_appIcons.minimizedIcon(style);
    if ((tile.isApp() || tile.minimizedWindow()) && tile.path)
        return m_appIcons.appIcon(plainPicture, *tile.path, style);
    return ThemedIcon::plain(plainPicture);
}

void DockIconProvider::warm(QList<DockTile> tiles)
{
    m_warming = std::move(tiles);
    if (m_warming.isEmpty()) {
        m_warmWork.stop();
        return;
    }
    // Each picture is read from the icon theme and decoded, some milliseconds apiece, the
    // theme's first one more.
    m_warmWork.start([this] {
        objectBounds(icon(m_warming.takeFirst()));
        return !m_warming.isEmpty();
    });
}

ObjectBounds DockIconProvider::objectBounds(const PaintedImage &image)
{
    // Painted symbols carry the measurement made when they were loaded; it is not copied here.
    if (std::optional<ObjectBounds> attached = MeasuredBounds::attached(image))
        return *attached;
    if (image.isNull())
        return ObjectBounds::neutral(); // no bitmap: the object fills its box

    const quintptr key = image.identity();
    if (auto it = m_bounds.constFind(key); it != m_bounds.constEnd()) {
        // A dead image's address can come back as a new image's identity.
        if (!it->image.expired())
            return it->bounds;
    }
    // Entries of released images are only dead weight; clearing them on a miss keeps the table
    // the size of the pictures still shown.
    m_bounds.removeIf([](const auto &entry) { return entry.value().image.expired(); });

    // The threshold of the painted artwork's own measurements, so both agree on an object.
    const ObjectBounds bounds = ObjectBounds::measure(image.image(),
                                                      ThemeArtwork::iconAlphaThreshold);
    ++m_measurementCount;
    m_bounds.insert(key, Measured{image.weakRef(), bounds});
    return bounds;
}

} // namespace brivel
