// SPDX-License-Identifier: MIT
#include "library/LibraryUI.h"

#include "userfiles/DesktopItem.h"
#include "folders/SceneFolderAssignments.h"
#include "library/ArtLibraryBackup.h"
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryPlacement.h"
#include "library/LibraryReplacer.h"
#include "look/WorldSymbolPainting.h"
#include "worlds/FeaturedWorlds.h"

#include <algorithm>

namespace brivel {

const QString LibraryUI::trashKey = QStringLiteral("brivel.trash");
const QString LibraryUI::minimizedKey = QStringLiteral("brivel.minimized");

namespace {

QString libraryUiWorldLabel(const LibraryItem &item)
{
    return item.worldName.isEmpty() ? QStringLiteral("From an earlier world") : item.worldName;
}

std::optional<QImage> libraryUiPicture(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    return image;
}

QString libraryUiLowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QCoro::Task<bool> libraryUiUndoWallpaper(QPointer<LibraryPlacement> placement)
{
    if (!placement)
        co_return false;
    QCoro::Task<bool> undoing = placement->undoLibraryWallpaper();
    co_return co_await std::move(undoing);
}

// Every piece of `kind` made for `world`, newest first; equal times keep their library order.
QList<LibraryItem> libraryUiWorldPieces(const QList<LibraryItem> &items, LibraryItemKind kind,
                                        const QString &world)
{
    QList<LibraryItem> found;
    for (const LibraryItem &item : items) {
        if (item.kind == kind && item.world == world)
            found.append(item);
    }
    std::stable_sort(found.begin(), found.end(), [](const LibraryItem &a, const LibraryItem &b) {
        return a.createdAt > b.createdAt;
    });
    return found;
}

QCoro::Task<> libraryUiUseItem(QPointer<LibraryPlacement> placement, LibraryItem item)
{
    if (!placement)
        co_return;
    QCoro::Task<bool> placing = placement->useLibraryItem(std::move(item));
    co_await std::move(placing);
}

} // namespace

LibraryUI::LibraryUI(ArtLibraryKeeper &keeper, LibraryPlacement *placement,
                     LibraryReplacer &replacer, std::unique_ptr<LibraryWindowShowing> window,
                     std::unique_ptr<LibraryVersionsShowing> versions, QObject *parent)
    : LibraryPresenting(parent)
    , m_keeper(&keeper)
    , m_placement(placement)
    , m_replacer(&replacer)
    , m_window(std::move(window))
    , m_versions(std::move(versions))
{
}

// The keeper keeps the backup: its runs hold the coordinator weakly and go on without it.
LibraryUI::~LibraryUI() = default;

LibraryPlacement *LibraryUI::placement() const
{
    return m_placement;
}

FeaturedWorlds *LibraryUI::featured() const
{
    return m_featured;
}

void LibraryUI::setFeatured(FeaturedWorlds *featured)
{
    m_featured = featured;
}

void LibraryUI::setDockApps(std::function<QList<LibraryActions::DockApp>()> dockApps)
{
    m_dockApps = std::move(dockApps);
}

std::optional<LibraryItem> LibraryUI::itemWithID(const QString &id) const
{
    const QList<LibraryItem> &items = m_keeper->items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&id](const LibraryItem &item) { return item.id == id; });
    if (found == items.end())
        return std::nullopt;
    return *found;
}

// ---- The Library window and the versions panel ----

LibraryActions LibraryUI::actions()
{
    QPointer<LibraryUI> self = this;
    LibraryActions actions;
    actions.dockApps = [self]() {
        return self ? self->listDockApps() : QList<LibraryActions::DockApp>();
    };
    actions.useForApp = [self](const LibraryItem &item, const QString &key, const QString &name) {
        if (self)
            self->useForApp(item, key, name);
    };
    actions.useInThisWorld = [self](const LibraryItem &item) {
        if (self)
            self->useInThisWorld(item);
    };
    actions.canRepaint = [self](const LibraryItem &item) { return self && self->canRepaint(item); };
    actions.repaint = [self](const LibraryItem &item) {
        if (self)
            self->repaint(item);
    };
    return actions;
}

void LibraryUI::show()
{
    if (m_window)
        m_window->show(*m_keeper, actions(), *m_replacer, m_featured);
}

QList<LibraryActions::DockApp> LibraryUI::listDockApps() const
{
    return m_dockApps ? m_dockApps() : QList<LibraryActions::DockApp>();
}

void LibraryUI::useForApp(const LibraryItem &item, const QString &key, const QString &name)
{
    QPointer<LibraryPlacement> placement = m_placement;
    m_replacer->apply(
        [placement, item, key, name]() { return makeTileObject(placement, item, key, name); });
}

void LibraryUI::useInThisWorld(const LibraryItem &item)
{
    if (!m_placement)
        return;
    useInWorld(this, item);
}

QCoro::Task<> LibraryUI::useInWorld(QPointer<LibraryUI> self, LibraryItem item)
{
    QPointer<LibraryPlacement> placement = self->m_placement;
    LibraryReplacer *replacer = self->m_replacer;
    LibraryReplacer::Maker maker;
    switch (item.kind) {
    case LibraryItemKind::MinimizedObject:
        maker = [placement, item]() {
            return makeTileObject(placement, item, minimizedKey,
                                  QStringLiteral("Minimized windows"));
        };
        break;
    case LibraryItemKind::TrashObject:
        maker = [placement, item]() {
            return makeTileObject(placement, item, trashKey, QStringLiteral("the Trash"));
        };
        break;
    case LibraryItemKind::Wallpaper:
        maker = [placement, item]() { return makeWallpaper(placement, item); };
        break;
    default:
        break;
    }
    if (!maker) {
        // Frame swatches and badges are applied for good; the placement leaves the other kinds,
        // which need a target the user picks, as they are.
        QCoro::Task<> placing = libraryUiUseItem(placement, std::move(item));
        co_await std::move(placing);
        co_return;
    }
    QCoro::Task<bool> applying = replacer->apply(std::move(maker));
    co_await std::move(applying);
}

bool LibraryUI::canRepaint(const LibraryItem &item) const
{
    return m_placement && m_placement->canRepaintLibraryItem(item);
}

void LibraryUI::repaint(const LibraryItem &item)
{
    if (m_placement)
        m_placement->repaintLibraryItem(item);
}

void LibraryUI::setAppSymbols(WorldSymbolPainting *symbols)
{
    m_symbols = symbols;
}

void LibraryUI::showItemVersions(const QString &key, const QString &name)
{
    if (!m_placement || !m_versions)
        return;
    WorldSymbolPainting *symbols = m_symbols;
    if (!symbols || !symbols->world())
        return;
    LibraryItemKind kind = LibraryItemKind::DockObject;
    if (key == trashKey)
        kind = LibraryItemKind::TrashObject;
    else if (key == minimizedKey)
        kind = LibraryItemKind::MinimizedObject;
    const QString slotKey = libraryItemKindRawValue(kind) + QLatin1Char('|')
                            + symbols->world()->recipeID + QLatin1Char('|') + key;
    QPointer<LibraryPlacement> placement = m_placement;
    m_versions->show(QStringLiteral("Versions of “") + name + QStringLiteral("”"),
                     m_keeper->versions(slotKey), *m_keeper,
                     [placement, key](const LibraryItem &picked) {
                         if (placement)
                             placement->applyLibraryObject(picked, key);
                     });
}

void LibraryUI::showPaintingVersions(const DesktopItem &item)
{
    if (!m_placement || !m_versions)
        return;
    const QList<LibraryItem> paintings = libraryUiWorldPieces(
        m_keeper->items(), LibraryItemKind::ScenePainting, m_placement->currentWorldID());
    QPointer<LibraryPlacement> placement = m_placement;
    const QString itemKey = SceneFolderAssignments::key(item);
    m_versions->show(QStringLiteral("Paintings for “") + item.displayName + QStringLiteral("”"),
                     paintings, *m_keeper, [placement, itemKey](const LibraryItem &picked) {
                         if (placement)
                             placement->useLibraryPainting(picked, itemKey);
                     });
}

void LibraryUI::showVersions(LibraryItemKind kind, const QString &title)
{
    if (!m_placement || !m_versions)
        return;
    const QList<LibraryItem> pieces = libraryUiWorldPieces(m_keeper->items(), kind,
                                                           m_placement->currentWorldID());
    QPointer<LibraryPlacement> placement = m_placement;
    m_versions->show(title, pieces, *m_keeper, [placement](const LibraryItem &picked) {
        libraryUiUseItem(placement, picked);
    });
}

// ---- Pieces dropped on the desktop and the Dock ----

bool LibraryUI::useDroppedOnDesktop(const LibraryDrop &drop,
                                    const std::optional<DesktopItem> &target)
{
    if (!m_placement)
        return false;
    const std::optional<LibraryItem> item = itemWithID(drop.id);
    if (!item)
        return false;
    QPointer<LibraryPlacement> placement = m_placement;
    const QString detail = item->displayTitle() + QStringLiteral(" · ")
                           + libraryUiWorldLabel(*item);
    const std::optional<QImage> after = libraryUiPicture(m_keeper->image(*item));
    if (!target) {
        if (item->kind != LibraryItemKind::Wallpaper)
            return false;
        const LibraryReplaceRequest request{QStringLiteral("Use this wallpaper for “")
                                                + m_placement->currentWorldName()
                                                + QStringLiteral("”?"),
                                            detail,
                                            m_placement->currentWallpaperImage(),
                                            after,
                                            true,
                                            drop.anchor};
        performDrop(m_replacer, request,
                    [placement, piece = *item]() { return makeWallpaper(placement, piece); });
        return true;
    }
    if (item->kind != LibraryItemKind::ScenePainting)
        return false;
    const LibraryReplaceRequest request{QStringLiteral("Use this painting for “")
                                            + target->displayName + QStringLiteral("”?"),
                                        detail,
                                        m_placement->currentPaintingImage(target->url.toString()),
                                        after,
                                        false,
                                        drop.anchor};
    const QString itemKey = SceneFolderAssignments::key(*target);
    const QString displayName = target->displayName;
    performDrop(m_replacer, request, [placement, piece = *item, itemKey, displayName]() {
        return makePainting(placement, piece, itemKey, displayName);
    });
    return true;
}

bool LibraryUI::useDroppedOnDock(const LibraryDrop &drop, const QString &key, const QString &name)
{
    if (!m_placement)
        return false;
    const std::optional<LibraryItem> item = itemWithID(drop.id);
    if (!item)
        return false;
    switch (item->kind) {
    case LibraryItemKind::DockObject:
    case LibraryItemKind::TrashObject:
    case LibraryItemKind::MinimizedObject:
        break;
    default:
        return false;
    }
    // The kind is not matched against the tile: any object may go on any tile.
    const QString target = key == trashKey ? QStringLiteral("the Trash") : name;
    const LibraryReplaceRequest request{
        QStringLiteral("Use this ") + libraryUiLowerFirst(item->displayTitle())
            + QStringLiteral(" for ") + target + QStringLiteral("?"),
        libraryUiWorldLabel(*item),
        m_placement->currentSymbolImage(key),
        libraryUiPicture(m_keeper->image(*item)),
        false,
        drop.anchor};
    QPointer<LibraryPlacement> placement = m_placement;
    performDrop(m_replacer, request, [placement, piece = *item, key, target]() {
        return makeTileObject(placement, piece, key, target);
    });
    return true;
}

QCoro::Task<> LibraryUI::performDrop(QPointer<LibraryReplacer> replacer,
                                     LibraryReplaceRequest request, LibraryReplacer::Maker maker)
{
    if (!replacer)
        co_return;
    QCoro::Task<bool> performing = replacer->perform(std::move(request), std::move(maker));
    co_await std::move(performing);
}

// ---- The makers ----

QCoro::Task<std::optional<LibraryReplacement>>
LibraryUI::makeWallpaper(QPointer<LibraryPlacement> placement, LibraryItem item)
{
    if (!placement)
        co_return std::nullopt;
    QCoro::Task<bool> showing = placement->useLibraryWallpaper(std::move(item));
    if (!co_await std::move(showing))
        co_return std::nullopt;
    co_return LibraryReplacement{QStringLiteral("the wallpaper"),
                                 [placement]() { return libraryUiUndoWallpaper(placement); }};
}

QCoro::Task<std::optional<LibraryReplacement>>
LibraryUI::makeTileObject(QPointer<LibraryPlacement> placement, LibraryItem item, QString key,
                          QString target)
{
    // The placement takes the tile's snapshot before the change and undoes only while the same
    // world is on screen; it answers none without a painter of Dock objects.
    if (!placement)
        co_return std::nullopt;
    co_return placement->replaceWithLibraryObject(item, key, target);
}

QCoro::Task<std::optional<LibraryReplacement>>
LibraryUI::makePainting(QPointer<LibraryPlacement> placement, LibraryItem item, QString itemKey,
                        QString displayName)
{
    // None when the placement cannot paint folders now.
    if (!placement)
        co_return std::nullopt;
    co_return placement->replaceItemPainting(item, itemKey, displayName);
}

} // namespace brivel
