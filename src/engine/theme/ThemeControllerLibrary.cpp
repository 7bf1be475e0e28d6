// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "art/pipeline/ArtCache.h"
#include "look/DesktopAppearance.h"
#include "foundation/AppFolders.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/SafePath.h"
#include "library/ArtLibraryImporter.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/RegularFile.h"
#include "recipe/ThemeArtwork.h"
#include "look/AppearanceSettings.h"
#include "look/WorldFolderPainting.h"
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

// The undos outlive the call that made them; each holds the engine weakly and reports false
// once it is gone.
QCoro::Task<bool> libraryUndoObjectWeakly(QPointer<ThemeController> engine, QString key,
                                          DockObjectSnapshot snapshot, QString world)
{
    if (!engine)
        co_return false;
    co_return co_await engine->undoLibraryObject(std::move(key), std::move(snapshot),
                                                 std::move(world));
}

QCoro::Task<bool> libraryUndoPaintingWeakly(QPointer<ThemeController> engine, QString itemKey,
                                            QPointer<AppearanceSettings> settings,
                                            std::optional<AppearanceOptionTable> earlier,
                                            QString world)
{
    if (!engine)
        co_return false;
    co_return co_await engine->undoLibraryPainting(std::move(itemKey), std::move(settings),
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

QCoro::Task<bool> ThemeController::useLibraryItem(LibraryItem item)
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

bool ThemeController::applyLibraryObject(const LibraryItem &item, const QString &key)
{
    if (!m_library)
        return false;
    const std::optional<QString> file = m_library->fileURL(item.fileName);
    if (!file)
        return false;
    const QImage image = decodeImageFile(*file);
    if (image.isNull())
        return false;
    m_appearance->bumpVersionToken(QStringLiteral("object|") + key);
    if (!m_appSymbols)
        return false;
    return m_appSymbols->useLibraryObject(image, key, item.subjectName, item.prompt);
}

QCoro::Task<bool> ThemeController::useLibraryWallpaper(LibraryItem item)
{
    QPointer<ThemeController> self = this;
    if (!m_library || !item.subject || !ArtCache::isArtId(*item.subject))
        co_return false;
    const std::optional<QString> file = m_library->fileURL(item.fileName);
    const std::optional<QString> manifest = m_library->manifestURL(item.fileName);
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
    m_appearance->bumpVersionToken(QStringLiteral("wallpaper"));
    QCoro::Task<bool> showing = applyWorld(m_history.currentRecipe(), libraryWallpaperWish,
                                           subject);
    // applyWorld pushes before its first wait, so the current entry is the one it pushed.
    const ThemeHistoryEntry &pushed = m_history.currentEntry();
    m_libraryWallpaperMarks.append(LibraryWallpaperMark{recipeID(pushed.recipe), pushed.createdAt});
    co_await std::move(showing);
    co_return true;
}

void ThemeController::useLibraryPainting(const LibraryItem &item, const QString &itemKey)
{
    if (!m_library || !m_sceneFolders)
        return;
    const std::optional<QString> file = m_library->fileURL(item.fileName);
    if (!file)
        return;
    const QString world = currentWorldID();
    m_appearance->bumpVersionToken(QStringLiteral("painting|") + itemKey);
    m_sceneFolders->useLibraryPainting(*file, libraryPoolIndex(item, world), itemKey, world);
    if (!m_stagedRecipeID)
        QTimer::singleShot(0, this, [this]() { reapplyCurrentLook(); });
}

std::optional<int> ThemeController::libraryPoolIndex(const LibraryItem &item,
                                                     const QString &world) const
{
    if (item.world != world || !SafePath::isRecipeId(world) || !m_sceneFolders)
        return std::nullopt;
    const std::optional<int> index = libraryPoolNumber(item.subject);
    if (!index)
        return std::nullopt;
    const std::optional<QString> path = m_sceneFolders->picturePath(world, *index);
    if (!path)
        return std::nullopt;
    // Only while the world's own picture is still the one the piece was saved from; after a
    // repaint the piece is used by its Library copy.
    if (ArtLibraryImporter::fileDigest(*path) != item.id)
        return std::nullopt;
    return index;
}

bool ThemeController::useLibraryFrameSwatch(const LibraryItem &item)
{
    if (!m_library || !m_sceneFolders || !SafePath::isRecipeId(item.world))
        return false;
    const std::optional<QString> file = m_library->fileURL(item.fileName);
    if (!file)
        return false;
    const QImage image = decodeImageFile(*file);
    if (image.isNull())
        return false;
    const QString world = currentWorldID();
    m_appearance->bumpVersionToken(QStringLiteral("frame"));
    if (!m_sceneFolders->saveFrameSwatch(image, world))
        return false;
    // The swatch was painted with its world's frame material; the two go together.
    if (const std::optional<FolderFrameMaterial> frame = m_sceneFolders->recordedFrame(
            item.world)) {
        if (!m_sceneFolders->setFrame(*frame, world))
            return false;
    }
    m_sceneFolders->showStoredPictures(world);
    return true;
}

bool ThemeController::useLibraryBadge(const LibraryItem &item)
{
    if (!m_library)
        return false;
    const std::optional<QString> file = m_library->fileURL(item.fileName);
    if (!file)
        return false;
    const QString folder = appSupportFolder() + QStringLiteral("/badges");
    const std::optional<QString> target = SafePath::childPath(folder, currentWorldID()
                                                                          + QStringLiteral(".png"));
    if (!target || !QDir().mkpath(folder))
        return false;
    if (!copyLibraryFile(*file, *target))
        return false;
    m_appearance->bumpVersionToken(QStringLiteral("badge"));
    if (m_onBadgeArtChanged)
        m_onBadgeArtChanged();
    return true;
}

std::optional<LibraryReplacement> ThemeController::replaceWithLibraryObject(const LibraryItem &item,
                                                                            const QString &key,
                                                                            const QString &name)
{
    if (!m_appSymbols)
        return std::nullopt;
    DockObjectSnapshot snapshot = m_appSymbols->storedSnapshot(key);
    const QString world = currentWorldID();
    if (!applyLibraryObject(item, key))
        return std::nullopt;
    QPointer<ThemeController> engine = this;
    return LibraryReplacement{name + QStringLiteral("’s object"),
                              [engine, key, snapshot = std::move(snapshot), world]() {
                                  return libraryUndoObjectWeakly(engine, key, snapshot, world);
                              }};
}

std::optional<LibraryReplacement> ThemeController::replaceItemPainting(const LibraryItem &item,
                                                                       const QString &itemKey,
                                                                       const QString &displayName)
{
    if (!m_sceneFolders || !m_sceneFolders->appearance())
        return std::nullopt;
    if (!m_library || !m_library->fileURL(item.fileName))
        return std::nullopt;
    QPointer<AppearanceSettings> settings = m_sceneFolders->appearance();
    const QString world = currentWorldID();
    // Only this item's overrides are kept for the undo: the other items of the world may be
    // changed meanwhile, and undoing this painting must not take those changes back.
    const QMap<QString, AppearanceOptionTable> worldItems = settings->overrides().items.value(
        world);
    std::optional<AppearanceOptionTable> earlier;
    if (worldItems.contains(itemKey))
        earlier = worldItems.value(itemKey);
    useLibraryPainting(item, itemKey);
    QPointer<ThemeController> engine = this;
    return LibraryReplacement{QStringLiteral("“") + displayName + QStringLiteral("”’s painting"),
                              [engine, itemKey, settings, earlier, world]() {
                                  return libraryUndoPaintingWeakly(engine, itemKey, settings,
                                                                   earlier, world);
                              }};
}

QCoro::Task<bool> ThemeController::undoLibraryObject(QString key, DockObjectSnapshot snapshot,
                                                     QString world)
{
    // The coordinator writes into the world on screen; the snapshot belongs to another one once
    // the world has changed.
    if (!m_appSymbols || currentWorldID() != world)
        co_return false;
    m_appearance->bumpVersionToken(QStringLiteral("object|") + key);
    co_return m_appSymbols->undoLibraryObject(snapshot);
}

QCoro::Task<bool> ThemeController::undoLibraryPainting(QString itemKey,
                                                       QPointer<AppearanceSettings> settings,
                                                       std::optional<AppearanceOptionTable> earlier,
                                                       QString world)
{
    if (!settings)
        co_return false;
    m_appearance->bumpVersionToken(QStringLiteral("painting|") + itemKey);
    QMap<QString, AppearanceOptionTable> worldItems = settings->overrides().items.value(world);
    if (earlier)
        worldItems.insert(itemKey, *earlier);
    else
        worldItems.remove(itemKey);
    std::optional<QMap<QString, AppearanceOptionTable>> table;
    if (!worldItems.isEmpty())
        table = worldItems;
    settings->replaceWorldItems(table, world);
    if (m_sceneFolders)
        m_sceneFolders->dropPlacements();
    if (!m_stagedRecipeID)
        QTimer::singleShot(0, this, [this]() { reapplyCurrentLook(); });
    co_return true;
}

QCoro::Task<bool> ThemeController::undoLibraryWallpaper()
{
    // Stepping back is only this undo's to do while the Library's entry is current; after a
    // later wish it would take that wish's world away instead.
    const ThemeHistoryEntry &current = m_history.currentEntry();
    const LibraryWallpaperMark mark{recipeID(current.recipe), current.createdAt};
    if (current.wish != libraryWallpaperWish || !m_libraryWallpaperMarks.contains(mark))
        co_return false;
    m_appearance->bumpVersionToken(QStringLiteral("wallpaper"));
    co_return co_await undo();
}

bool ThemeController::canRepaintLibraryItem(const LibraryItem &item) const
{
    if (item.world != currentWorldID())
        return false;
    switch (item.kind) {
    case LibraryItemKind::DockObject: {
        if (!item.subject || !m_dockAppPaths)
            return false;
        const QStringList paths = m_dockAppPaths();
        return std::any_of(paths.begin(), paths.end(), [&item](const QString &path) {
            return PaintedApp::fromBundlePath(path).key == *item.subject;
        });
    }
    case LibraryItemKind::ScenePainting:
        return m_sceneFolders != nullptr;
    default:
        return false;
    }
}

void ThemeController::repaintLibraryItem(const LibraryItem &item)
{
    if (!canRepaintLibraryItem(item))
        return;
    if (item.kind == LibraryItemKind::DockObject) {
        repaintObject(*item.subject, item.displayTitle(), QStringLiteral("the Library's Repaint…"));
        return;
    }
    // The action asks and paints on its own; running it on the next turn of the event loop lets
    // the Library's menu close first.
    if (m_paintMoreFolderPicturesAction)
        QTimer::singleShot(0, this, m_paintMoreFolderPicturesAction);
}

std::optional<QImage> ThemeController::currentPaintingImage(const QString &url) const
{
    if (!m_sceneFolders)
        return std::nullopt;
    return m_sceneFolders->placedImage(url);
}

std::optional<QImage> ThemeController::currentWallpaperImage() const
{
    const std::shared_ptr<const ThemeArtwork> &artwork = m_appearance->style().artwork;
    if (!artwork)
        return std::nullopt;
    return artwork->wallpaper();
}

std::optional<QImage> ThemeController::currentSymbolImage(const QString &key) const
{
    if (!m_appSymbols)
        return std::nullopt;
    const std::shared_ptr<const AppSymbolSet> set = m_appSymbols->symbols();
    if (!set || !set->appImages.contains(key))
        return std::nullopt;
    return set->appImages.value(key).image();
}

} // namespace brivel
