// SPDX-License-Identifier: MIT
// The Dock model's drop handling: what a point over the Dock targets and what a drop does.
#include "dock/model/DockModel.h"

#include "userfiles/WorkspaceTrasher.h"
#include "dock/model/DockDropPlan.h"
#include "dock/model/DockSources.h"
#include "dock/services/TrashEmptier.h"
#include "foundation/Logging.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/DesktopEntry.h"
#include "platform/workspace/Workspace.h"

#include <QPointer>

#include <QCoroTask>

#include <algorithm>

namespace brivel {

namespace {

// The hit margin around each tile and the reach of the apps past their last tile, in tile sizes.
constexpr double kDropHitMargin = 0.05;
constexpr double kDropAppsReach = 0.3;

// A drop's move to the Trash, awaited apart from the call that started it: it holds the mover,
// the emptier and the URLs itself and the model only weakly, so a model released meanwhile is
// neither kept alive nor its Trash source asked to re-check. With an emptier the file manager
// moves the items (keeping Put Back), else the system's move does.
QCoro::Task<> trashDroppedItemsTask(std::shared_ptr<WorkspaceTrasher> mover,
                                    QPointer<TrashEmptier> emptier, QList<QUrl> urls,
                                    QPointer<DockModel> model)
{
    TrashMoveResult result;
    if (emptier)
        result = co_await emptier->moveToTrash(std::move(urls));
    else
        result = TrashMoveResult::bySystem(co_await mover->moveBySystem(std::move(urls)));
    // Only the count: the paths are the user's.
    const QString how = result.kind == TrashMoveResult::Kind::ByFileManager
                            ? QStringLiteral("by the file manager")
                        : result.kind == TrashMoveResult::Kind::BySystem
                            ? QStringLiteral("by the system's move")
                            : QStringLiteral("cancelled");
    qCInfo(lcDock).noquote()
        << QStringLiteral("Moved dropped items to the Trash from the Brivel Dock: %1, %2 items")
               .arg(how)
               .arg(result.urls.size());
    if (model)
        model->trash().recheck();
}

} // namespace

const std::shared_ptr<WorkspaceTrasher> &DockModel::systemTrasher()
{
    if (!m_deps.systemTrasher)
        m_deps.systemTrasher = std::make_shared<WorkspaceTrasher>();
    return m_deps.systemTrasher;
}

ItemTrashing &DockModel::trasher()
{
    if (m_trasher)
        return *m_trasher;
    return *systemTrasher();
}

std::optional<DockDropTarget> DockModel::dropTarget(const QPointF &point,
                                                    const QList<DroppedItem> &items) const
{
    const double t = metrics().tileSize;
    const bool alongX = m_orientation == DockOrientation::Bottom;
    const double c = alongX ? point.x() : point.y();
    const auto centre = [alongX](const QRectF &r) {
        return alongX ? r.center().x() : r.center().y();
    };
    const auto farEdge = [alongX](const QRectF &r) { return alongX ? r.right() : r.bottom(); };

    const DockSections all = sections();
    QList<const DockTile *> tiles;
    for (const QList<DockTile> *section : {&all.apps, &all.others}) {
        for (const DockTile &tile : *section)
            tiles.append(&tile);
    }

    // Each edge moved out by the margin on its own, so a point exactly that far out is inside
    // (a grown QRectF sums its sides differently and may miss it by a rounding).
    const double margin = kDropHitMargin * t;
    const auto grownContains = [margin, &point](const QRectF &r) {
        return point.x() >= r.left() - margin && point.x() <= r.right() + margin
               && point.y() >= r.top() - margin && point.y() <= r.bottom() + margin;
    };
    const DockTile *hit = nullptr;
    for (const DockTile *tile : std::as_const(tiles)) {
        const auto frame = m_tileFrames.constFind(tile->id);
        if (frame != m_tileFrames.cend() && grownContains(*frame)) {
            hit = tile;
            break;
        }
    }

    // The insertion places: how many pinned apps or folders lie before the point.
    qsizetype appIndex = 0;
    qsizetype folderIndex = 0;
    for (const DockTile &tile : all.apps) {
        const auto frame = m_tileFrames.constFind(tile.id);
        if (tile.isPinned && frame != m_tileFrames.cend() && centre(*frame) < c)
            ++appIndex;
    }
    for (const DockTile &tile : all.others) {
        const auto frame = m_tileFrames.constFind(tile.id);
        if (tile.folder() && tile.isPinned && frame != m_tileFrames.cend() && centre(*frame) < c)
            ++folderIndex;
    }

    if (hit) {
        if (hit->minimizedWindow() || hit->minimizedCollection())
            return std::nullopt;
        if (hit->trash())
            return DockDropTarget{DockDropAction::trash(), hit->id};
        if (hit->folder()) {
            // Files are never moved into a folder tile; folders dropped on one are pinned.
            const bool allFolders = std::all_of(
                items.cbegin(), items.cend(),
                [](const DroppedItem &item) { return item.isFolder; });
            return DockDropTarget{allFolders ? DockDropAction::pinFolders(folderIndex)
                                             : DockDropAction::refuse(),
                                  std::nullopt};
        }
        // Apps dropped on an app are pinned beside it, never opened with it.
        const bool allApps = !items.isEmpty()
                             && std::all_of(
                                 items.cbegin(), items.cend(),
                                 [](const DroppedItem &item) { return item.isApplication; });
        if (!allApps && hit->path)
            return DockDropTarget{DockDropAction::openWith(*hit->path), hit->id};
        return DockDropTarget{DockDropAction::pinApps(appIndex), std::nullopt};
    }

    // Past the last app, a little of the gap still belongs to the apps.
    double appsEnd = 0;
    for (const DockTile &tile : all.apps) {
        const auto frame = m_tileFrames.constFind(tile.id);
        if (frame != m_tileFrames.cend())
            appsEnd = std::max(appsEnd, farEdge(*frame));
    }
    if (c <= appsEnd + kDropAppsReach * t)
        return DockDropTarget{DockDropAction::pinApps(appIndex), std::nullopt};
    return DockDropTarget{DockDropAction::pinFolders(folderIndex), std::nullopt};
}

bool DockModel::performDrop(const QList<DroppedItem> &items, const DockDropAction &action)
{
    setDropHighlightID(std::nullopt);
    const std::optional<DockDropPlan> plan = DockDropPlan::make(items, action);
    if (!plan)
        return false;
    switch (plan->kind) {
    case DockDropPlan::Kind::Open:
        // Fails like a click on the tile would: only an installed app's entry is launched.
        if (const std::optional<QString> failure = m_deps.workspace->openApplication(plan->appPath,
                                                                                     plan->urls)) {
            qCCritical(lcDock).noquote()
                << QStringLiteral("Could not open dropped files: %1").arg(*failure);
        }
        qCInfo(lcDock).noquote()
            << QStringLiteral("Opening %1 dropped files with an app").arg(plan->urls.size());
        return true;
    case DockDropPlan::Kind::Trash:
        trashDroppedItems(plan->urls);
        return true;
    case DockDropPlan::Kind::PinApps:
    case DockDropPlan::Kind::PinFolders: {
        const bool apps = plan->kind == DockDropPlan::Kind::PinApps;
        DockPinList pins = m_pins;
        for (qsizetype i = 0; i < plan->urls.size(); ++i) {
            const QUrl &url = plan->urls.at(i);
            std::optional<QString> bundleIdentifier;
            if (apps) {
                const QString entryPath = LocalPath::fromUrl(url);
                if (const std::optional<DesktopEntry> entry = DesktopEntry::read(entryPath))
                    bundleIdentifier = entry->id;
            }
            // Inserting takes the path out first: an app already pinned moves to its new place.
            pins = pins.inserting(DockPin::fromUrl(apps ? DockPinKind::App : DockPinKind::Folder,
                                                   url, bundleIdentifier),
                                  plan->index + i);
        }
        updatePins(pins);
        return true;
    }
    }
    return false;
}

void DockModel::trashDroppedItems(const QList<QUrl> &urls)
{
    trashDroppedItemsTask(systemTrasher(), QPointer<TrashEmptier>(m_trashEmptier), urls,
                          QPointer<DockModel>(this));
}

} // namespace brivel
