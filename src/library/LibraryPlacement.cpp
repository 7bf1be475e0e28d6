// SPDX-License-Identifier: MIT
#include "library/LibraryPlacement.h"

#include "art/pipeline/ArtCache.h"
#include "foundation/AppFolders.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/SafePath.h"
#include "library/ArtLibraryImporter.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/RegularFile.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/World.h"
#include "look/AppearanceSettings.h"
#include "look/DesktopAppearance.h"
#include "look/LibraryFolderPainting.h"
#include "look/WorldOnScreen.h"
#include "look/WorldSymbolPainting.h"
#include "look/PaintedApp.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtConcurrent>

namespace brivel {

namespace {

const QString libraryWallpaperWish = QStringLiteral("A wallpaper from the Library");
const QString libraryTrashKey = QStringLiteral("brivel.trash");
const QString libraryMinimizedKey = QStringLiteral("brivel.minimized");
const QString libraryPoolPrefix = QStringLiteral("pool-");

// A library piece copied into another store: only a regular file of the library itself (a FIFO
// would block the main thread, a link would bring in what lies outside), written whole.
bool copyLibraryFile(const QString &from, const QString &to)
{
    const RegularFileRead read = readRegularFile(from, ArtLibraryStore::maximumPieceBytes,
                                                 SymbolicLinks::Refuse);
    return read.isRead() && writeFileWhole(to, read.bytes);
}

// The undos outlive the call that made them; each holds the placement weakly and reports false
// once it is gone.
QCoro::Task<bool> libraryUndoObjectWeakly(QPointer<LibraryPlacement> placement, QString key,
                                          DockObjectSnapshot snapshot, QString world)
{
    if (!placement)
        co_return false;
    co_return co_await placement->undoLibraryObject(std::move(key), std::move(snapshot),
                                                    std::move(world));
}

QCoro::Task<bool> libraryUndoPaintingWeakly(QPointer<LibraryPlacement> placement, QString itemKey,
                                            QPointer<AppearanceSettings> settings,
                                            std::optional<AppearanceOptionTable> earlier,
                                            QString world)
{
    if (!placement)
        co_return false;
    co_return co_await placement->undoLibraryPainting(std::move(itemKey), std::move(settings),
                                                      std::move(earlier), std::move(world));
}

// Only plain ASCII digits: a number parser would also take signs, spaces or other scripts'
// digits, and the index names a file.
std::optional<int> libraryPoolNumber(const std::optional<QString> &subject)
{
    if (!subject || !subject->startsWith(libraryPoolPrefix))
        return std::nullopt;
    const QString digits = subject->mid(libraryPoolPrefix.size());
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

LibraryPlacement::LibraryPlacement(ArtLibraryStore library, WorldOnScreen &world,
                                   WorldSymbolPainting *symbols, LibraryFolderPainting *folders,
                                   QObject *parent)
    : QObject(parent)
    , m_library(std::move(library))
    , m_world(world)
    , m_symbols(symbols)
    , m_folders(folders)
{
}

LibraryPlacement::~LibraryPlacement() = default;

QString LibraryPlacement::currentWorldID() const
{
    return m_world.currentWorldID();
}

QString LibraryPlacement::currentWorldName() const
{
    return m_world.history().currentRecipe().name;
}

void LibraryPlacement::reapplyLookSoon()
{
    if (!m_world.isStaging())
        QTimer::singleShot(0, this, [this]() { m_world.reapplyCurrentLook(); });
}

QCoro::Task<bool> LibraryPlacement::useLibraryItem(LibraryItem item)
{
    switch (item.kind) {
    case LibraryItemKind::Wallpaper:
        co_return co_await useLibraryWallpaper(std::move(item));
    case LibraryItemKind::FrameSwatch:
        co_return useLibraryFrameSwatch(item);
    case LibraryItemKind::Badge:
        co_return useLibraryBadge(item);
    case LibraryItemKind::TrashObject:
        co_return applyLibraryObject(item, libraryTrashKey);
    case LibraryItemKind::MinimizedObject:
        co_return applyLibraryObject(item, libraryMinimizedKey);
    case LibraryItemKind::DockObject:
    case LibraryItemKind::ScenePainting:
    case LibraryItemKind::WidgetFrame:
    case LibraryItemKind::LivingLoop:
        // These need a target the user picks (an app, a desktop item) or have no place here.
        co_return false;
    }
    co_return false;
}

bool LibraryPlacement::applyLibraryObject(const LibraryItem &item, const QString &key)
{
    const std::optional<QString> file = m_library.fileURL(item.fileName);
    if (!file)
        return false;
    const QImage image = decodeImageFile(*file);
    if (image.isNull())
        return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("object|") + key);
    if (!m_symbols)
        return false;
    return m_symbols->useLibraryObject(image, key, item.subjectName, item.prompt);
}

QCoro::Task<bool> LibraryPlacement::useLibraryWallpaper(LibraryItem item)
{
    QPointer<LibraryPlacement> self = this;
    if (!item.subject || !ArtCache::isArtId(*item.subject))
        co_return false;
    const std::optional<QString> file = m_library.fileURL(item.fileName);
    const std::optional<QString> manifest = m_library.manifestURL(item.fileName);
    if (!file || !manifest)
        co_return false;
    const QString subject = *item.subject;
    const QString root = ArtCache::defaultRoot();
    const QString folder = root + QLatin1Char('/') + subject;
    // A folder with a manifest is complete art of the cache's own; it is never overwritten.
    if (!QFile::exists(folder + QStringLiteral("/manifest.json"))) {
        if (!QDir().mkpath(folder))
            co_return false;
        if (!copyLibraryFile(*file, folder + QStringLiteral("/wallpaper.jpg"))
            || !copyLibraryFile(*manifest, folder + QStringLiteral("/manifest.json")))
            co_return false;
    }
    // Showing the entry looks the art up by this identifier; an entry whose art cannot load
    // would show the world without its wallpaper while the Library reports success.
    QFuture<bool> loading = QtConcurrent::run(
        [root, subject]() { return ArtCache(root).load(subject) != nullptr; });
    const bool loads = co_await loading;
    if (!self || !loads)
        co_return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("wallpaper"));
    QCoro::Task<bool> showing = m_world.applyWorld(m_world.history().currentRecipe(),
                                                   libraryWallpaperWish, subject);
    // applyWorld pushes before its first wait, so the current entry is the one it pushed.
    const ThemeHistoryEntry &pushed = m_world.history().currentEntry();
    m_wallpaperMarks.append(WallpaperMark{World::computeRecipeID(pushed.recipe), pushed.createdAt});
    co_await std::move(showing);
    co_return true;
}

void LibraryPlacement::useLibraryPainting(const LibraryItem &item, const QString &itemKey)
{
    if (!m_folders)
        return;
    const std::optional<QString> file = m_library.fileURL(item.fileName);
    if (!file)
        return;
    const QString world = m_world.currentWorldID();
    m_world.appearance()->bumpVersionToken(QStringLiteral("painting|") + itemKey);
    m_folders->useLibraryPainting(*file, libraryPoolIndex(item, world), itemKey, world);
    reapplyLookSoon();
}

std::optional<int> LibraryPlacement::libraryPoolIndex(const LibraryItem &item,
                                                      const QString &world) const
{
    if (item.world != world || !SafePath::isRecipeId(world) || !m_folders)
        return std::nullopt;
    const std::optional<int> index = libraryPoolNumber(item.subject);
    if (!index)
        return std::nullopt;
    const std::optional<QString> path = m_folders->picturePath(world, *index);
    if (!path)
        return std::nullopt;
    // Only while the world's own picture is still the one the piece was saved from; after a
    // repaint the piece is used by its Library copy.
    if (ArtLibraryImporter::fileDigest(*path) != item.id)
        return std::nullopt;
    return index;
}

bool LibraryPlacement::useLibraryFrameSwatch(const LibraryItem &item)
{
    if (!m_folders || !SafePath::isRecipeId(item.world))
        return false;
    const std::optional<QString> file = m_library.fileURL(item.fileName);
    if (!file)
        return false;
    const QImage image = decodeImageFile(*file);
    if (image.isNull())
        return false;
    const QString world = m_world.currentWorldID();
    m_world.appearance()->bumpVersionToken(QStringLiteral("frame"));
    if (!m_folders->saveFrameSwatch(image, world))
        return false;
    // The swatch was painted with its world's frame material; the two go together.
    if (const std::optional<FolderFrameMaterial> frame = m_folders->recordedFrame(item.world)) {
        if (!m_folders->setFrame(*frame, world))
            return false;
    }
    m_folders->showStoredPictures(world);
    return true;
}

bool LibraryPlacement::useLibraryBadge(const LibraryItem &item)
{
    const std::optional<QString> file = m_library.fileURL(item.fileName);
    if (!file)
        return false;
    const QString folder = appSupportFolder() + QStringLiteral("/badges");
    const std::optional<QString> target = SafePath::childPath(folder, m_world.currentWorldID()
                                                                          + QStringLiteral(".png"));
    if (!target || !QDir().mkpath(folder))
        return false;
    if (!copyLibraryFile(*file, *target))
        return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("badge"));
    Q_EMIT badgeArtChanged();
    return true;
}

std::optional<LibraryReplacement>
LibraryPlacement::replaceWithLibraryObject(const LibraryItem &item, const QString &key,
                                           const QString &name)
{
    if (!m_symbols)
        return std::nullopt;
    DockObjectSnapshot snapshot = m_symbols->storedSnapshot(key);
    const QString world = m_world.currentWorldID();
    if (!applyLibraryObject(item, key))
        return std::nullopt;
    QPointer<LibraryPlacement> placement = this;
    return LibraryReplacement{name + QStringLiteral("’s object"),
                              [placement, key, snapshot = std::move(snapshot), world]() {
                                  return libraryUndoObjectWeakly(placement, key, snapshot, world);
                              }};
}

std::optional<LibraryReplacement> LibraryPlacement::replaceItemPainting(const LibraryItem &item,
                                                                        const QString &itemKey,
                                                                        const QString &displayName)
{
    if (!m_folders || !m_folders->appearance())
        return std::nullopt;
    if (!m_library.fileURL(item.fileName))
        return std::nullopt;
    QPointer<AppearanceSettings> settings = m_folders->appearance();
    const QString world = m_world.currentWorldID();
    // Only this item's overrides are kept for the undo: the other items of the world may be
    // changed meanwhile, and undoing this painting must not take those changes back.
    const QMap<QString, AppearanceOptionTable> worldItems = settings->overrides().items.value(
        world);
    std::optional<AppearanceOptionTable> earlier;
    if (worldItems.contains(itemKey))
        earlier = worldItems.value(itemKey);
    useLibraryPainting(item, itemKey);
    QPointer<LibraryPlacement> placement = this;
    return LibraryReplacement{QStringLiteral("“") + displayName + QStringLiteral("”’s painting"),
                              [placement, itemKey, settings, earlier, world]() {
                                  return libraryUndoPaintingWeakly(placement, itemKey, settings,
                                                                   earlier, world);
                              }};
}

QCoro::Task<bool> LibraryPlacement::undoLibraryObject(QString key, DockObjectSnapshot snapshot,
                                                      QString world)
{
    // The coordinator writes into the world on screen; the snapshot belongs to another one once
    // the world has changed.
    if (!m_symbols || m_world.currentWorldID() != world)
        co_return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("object|") + key);
    co_return m_symbols->undoLibraryObject(snapshot);
}

QCoro::Task<bool>
LibraryPlacement::undoLibraryPainting(QString itemKey, QPointer<AppearanceSettings> settings,
                                      std::optional<AppearanceOptionTable> earlier, QString world)
{
    if (!settings)
        co_return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("painting|") + itemKey);
    QMap<QString, AppearanceOptionTable> worldItems = settings->overrides().items.value(world);
    if (earlier)
        worldItems.insert(itemKey, *earlier);
    else
        worldItems.remove(itemKey);
    std::optional<QMap<QString, AppearanceOptionTable>> table;
    if (!worldItems.isEmpty())
        table = worldItems;
    settings->replaceWorldItems(table, world);
    if (m_folders)
        m_folders->dropPlacements();
    reapplyLookSoon();
    co_return true;
}

QCoro::Task<bool> LibraryPlacement::undoLibraryWallpaper()
{
    // Stepping back is only this undo's to do while the Library's entry is current; after a
    // later wish it would take that wish's world away instead.
    const ThemeHistoryEntry &current = m_world.history().currentEntry();
    const WallpaperMark mark{World::computeRecipeID(current.recipe), current.createdAt};
    if (current.wish != libraryWallpaperWish || !m_wallpaperMarks.contains(mark))
        co_return false;
    m_world.appearance()->bumpVersionToken(QStringLiteral("wallpaper"));
    co_return co_await m_world.undo();
}

bool LibraryPlacement::canRepaintLibraryItem(const LibraryItem &item) const
{
    if (item.world != m_world.currentWorldID())
        return false;
    switch (item.kind) {
    case LibraryItemKind::DockObject: {
        if (!item.subject)
            return false;
        const QStringList paths = m_world.dockAppPaths();
        return std::any_of(paths.begin(), paths.end(), [&item](const QString &path) {
            return PaintedApp::fromBundlePath(path).key == *item.subject;
        });
    }
    case LibraryItemKind::ScenePainting:
        return m_folders != nullptr;
    default:
        return false;
    }
}

void LibraryPlacement::repaintLibraryItem(const LibraryItem &item)
{
    if (!canRepaintLibraryItem(item))
        return;
    if (item.kind == LibraryItemKind::DockObject) {
        m_world.repaintObject(*item.subject, item.displayTitle(),
                              QStringLiteral("the Library's Repaint…"));
        return;
    }
    // The action asks and paints on its own; running it on the next turn of the event loop lets
    // the Library's menu close first.
    QTimer::singleShot(0, this, [this]() { Q_EMIT folderPicturesRepaintAsked(); });
}

std::optional<QImage> LibraryPlacement::currentPaintingImage(const QString &url) const
{
    if (!m_folders)
        return std::nullopt;
    return m_folders->placedImage(url);
}

std::optional<QImage> LibraryPlacement::currentWallpaperImage() const
{
    const std::shared_ptr<const ThemeArtwork> &artwork = m_world.appearance()->style().artwork;
    if (!artwork)
        return std::nullopt;
    return artwork->wallpaper();
}

std::optional<QImage> LibraryPlacement::currentSymbolImage(const QString &key) const
{
    if (!m_symbols)
        return std::nullopt;
    const std::shared_ptr<const AppSymbolSet> set = m_symbols->symbols();
    if (!set || !set->appImages.contains(key))
        return std::nullopt;
    return set->appImages.value(key).image();
}

} // namespace brivel
