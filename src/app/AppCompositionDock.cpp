// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "dock/shelf/DockBadgeArtist.h"
#include "app/takeover/SystemTakeover.h"
#include "userfiles/DesktopIconPreferences.h"
#include "userfiles/WorkspaceTrasher.h"
#include "look/ShowcaseSettings.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/AlertTrashPrompts.h"
#include "dock/services/EwmhMinimizedWindows.h"
#include "dock/services/TrashCounter.h"
#include "dock/services/TrashEmptier.h"
#include "dock/services/TrashMonitor.h"
#include "dock/shelf/DockBadgeArt.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/LauncherEntryBadges.h"
#include "dock/view/DockIconProvider.h"
#include "dock/view/DockTileContent.h"
#include "dock/window/DockWindowController.h"
#include "engine/theme/ThemeController.h"
#include "folders/SceneFolderCoordinator.h"
#include "living/LivingPowerMonitor.h"
#include "library/LibraryPresenting.h"
#include "living/LivingWorldsController.h"
#include "platform/files/LocalPath.h"
#include "platform/systemdock/SystemDockMinimizedReading.h"
#include "platform/screens/ScreenSource.h"
#include "platform/workspace/DesktopEntry.h"
#include "look/AppearanceSettings.h"
#include "look/DesktopStyle.h"
#include "look/SceneVignetteSet.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolCoordinator.h"

#include <QDBusConnection>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace brivel::AppComposition {

namespace {

// Whether the appearance option `option` resolves to "true" in the engine's shown world (for
// `itemKey` when given); true without an engine or its customization.
bool dockBadgeOptionIsTrue(const QPointer<ThemeController> &themes, AppearanceOption option,
                           const std::optional<QString> &itemKey)
{
    const AppearanceSettings *settings = themes ? themes->customization() : nullptr;
    if (!settings)
        return true;
    const AppearanceSettings::Layers layers = settings->layers(themes->shownRecipeID(), itemKey);
    return resolve(option, layers.item, layers.world, layers.global).value == QLatin1String("true");
}

// A folder tile's painting: the one the desktop shows on that very folder; for a folder the
// desktop does not show, one of the world's own paintings that no desktop item shows, so that no
// painting stands for two folders while the world has enough of them.
DockIconProvider::FolderPainting dockFolderPainting(SceneFolderCoordinator &scenes)
{
    return [weakScenes = QPointer(&scenes)](const DockTile &tile,
                                            const DesktopStyle &style) -> std::optional<QImage> {
        if (!weakScenes || !tile.path || !style.worldID || !style.sceneFolders)
            return std::nullopt;
        const QMap<QString, QImage> shown = weakScenes->shownScenes(*style.worldID);
        const auto same = shown.constFind(LocalPath::toUrl(*tile.path).toString());
        if (same != shown.cend())
            return *same;
        QSet<qint64> taken;
        for (const QImage &image : shown)
            taken.insert(image.cacheKey());
        // Paintings the desktop set aside as not the world's own are no one's.
        const QSet<int> setAside = weakScenes->artRejections(*style.sceneFolders);
        QList<QImage> free;
        for (qsizetype i = 0; i < style.sceneFolders->images.size(); ++i) {
            const QImage &image = style.sceneFolders->images.at(i);
            if (!taken.contains(image.cacheKey()) && !setAside.contains(int(i)))
                free.append(image);
        }
        if (free.isEmpty())
            return std::nullopt;
        return free.at(stableIndex(tile.id, free.size()));
    };
}

} // namespace

std::unique_ptr<EwmhMinimizedWindows> makeMinimizedWindows(ClientWindows &clients)
{
    // Stateless: one serves every provider for the life of the process.
    static NullSystemDockMinimized noSystemDockRow;
    return std::make_unique<EwmhMinimizedWindows>(clients, noSystemDockRow);
}

std::unique_ptr<TrashMonitor> makeTrashMonitor(const TrashMonitorSources &sources)
{
    TrashMonitor::Dependencies trash;
    trash.trashFolder = TrashInspector::userTrashFolder();
    trash.otherWatchedFolders = {TrashInspector::userTrashInfoFolder()};
    trash.inspector = std::make_shared<TrashInspector>(trash.trashFolder);
    if (sources.fileManager)
        trash.counter = std::make_shared<TrashCounter>(sources.fileManager);
    trash.screens = sources.screens;
    trash.mounts = sources.mounts;
    trash.applications = sources.applications;
    if (const std::optional<DesktopEntry> folders = DesktopEntry::defaultFor(
            QStringLiteral("inode/directory")))
        trash.fileManagerID = folders->id;
    return std::make_unique<TrashMonitor>(std::move(trash));
}

std::unique_ptr<TrashEmptier> makeTrashEmptier(std::shared_ptr<FileManagerTrash> fileManager,
                                               Preferences &defaults,
                                               std::function<void()> onEmptied)
{
    return std::make_unique<TrashEmptier>(TrashEmptier::Dependencies{
        std::move(fileManager), std::make_shared<AlertTrashPrompts>(), &defaults,
        std::make_shared<WorkspaceTrasher>(), QFileInfo(TrashInspector::userTrashFolder()).path(),
        std::move(onEmptied)});
}

std::function<void()> recheckTrash(TrashMonitor &monitor)
{
    return [weak = QPointer<TrashMonitor>(&monitor)] {
        if (weak)
            weak->recheck();
    };
}

SystemDockController &makeSystemDock(SystemTakeover &takeover)
{
    return takeover.dock();
}

std::unique_ptr<DockWindowController> makeDockWindows(DockModel &model,
                                                      DesktopAppearance &appearance,
                                                      DockReservation &reservation,
                                                      const DockWindowSources &sources)
{
    DockWindowController::Dependencies windows;
    windows.appearance = &appearance;
    windows.reservation = &reservation;
    windows.screens = sources.screens;
    windows.windowList = sources.windowList;
    windows.systemDock = sources.systemDock;
    windows.sleeper = sources.sleeper;
    windows.workspaceEvents = sources.workspaceEvents;
    windows.mouseMonitor = sources.mouseMonitor;
    windows.fanMonitor = sources.fanMonitor;
    return std::make_unique<DockWindowController>(model, windows);
}

void wireNewWorld(ThemeController &themes, DockSizeSettings &sizes, ScreenSource &screens)
{
    const QPointer<ThemeController> weakThemes = &themes;
    QObject::connect(&themes, &ThemeController::newWorldShown, &themes,
                     [weakThemes, weakSizes = QPointer(&sizes)] {
                         const ShowcaseSettings *showcase = weakThemes ? weakThemes->showcase()
                                                                       : nullptr;
                         if (!showcase || !showcase->appliesToNewWorlds())
                             return;
                         if (weakSizes)
                             weakSizes->turnOnShowcase();
                         if (DesktopIconPreferences *icons = weakThemes->iconPreferences())
                             icons->chooseSize(DesktopIconSize::Showcase);
                     });

    // Showcase sizes are a share of the display: a display of another size needs the world
    // drawn again. Connected for the life of the engine.
    QObject::connect(&screens, &ScreenSource::screensChanged, &themes,
                     &ThemeController::displaysChanged);
}

QStringList pinnedAppPaths(const DockModel *dock)
{
    QStringList paths;
    if (!dock)
        return paths;
    for (const DockPin &pin : dock->pins().apps) {
        if (!pin.path.isEmpty())
            paths.append(pin.path);
    }
    return paths;
}

void wireDockToThemes(DockModel &model, ThemeController &themes, WorldAreas &areas,
                      DockBadgeBoard *badges)
{
    model.setBadges(badges);
    if (DockLightCoordinator *lights = areas.dockLights)
        model.setLights(lights);
    areas.dock = &model;

    wireDockCustomization(model, themes, areas.appSymbols);

    // A folder tile shows the painting the desktop shows on that folder. The desktop places its
    // paintings as it lays its icons out, after a world or its items change: the row reads its
    // tiles again once it has, on the next turn.
    if (SceneFolderCoordinator *scenes = areas.sceneFolders) {
        model.icons().setFolderPainting(dockFolderPainting(*scenes));
        QObject::connect(scenes, &SceneFolderCoordinator::scenesShownChanged, &model,
                         &DockModel::changed, Qt::QueuedConnection);
    }

    // A tile shows "painting…" and its sparkles while its object is painted: when the painting
    // starts or ends, the row reads its tiles again, or they would keep the look until the Dock
    // changed for another reason.
    if (AppSymbolCoordinator *symbols = areas.appSymbols) {
        if (AppSymbolActivity *activity = symbols->activity().get())
            QObject::connect(activity, &AppSymbolActivity::paintingChanged, &model,
                             &DockModel::changed);
    }

    const QPointer<ThemeController> weakThemes = &themes;
    DockModel::Callbacks &callbacks = model.callbacks();
    callbacks.onCustomize = [weakThemes](const QString &key, const QString &title) {
        if (weakThemes)
            weakThemes->customizeDockObject(key, title);
    };
    // The Library puts its pieces into the engine's world: without the engine, nothing.
    callbacks.onVersions = [weakThemes, &areas](const QString &key, const QString &title) {
        if (LibraryPresenting *library = weakThemes ? areas.library.data() : nullptr)
            library->showItemVersions(key, title);
    };
    callbacks.onLibraryDrop = [weakThemes, &areas](const LibraryDrop &drop, const QString &key,
                                                   const QString &title) {
        LibraryPresenting *library = weakThemes ? areas.library.data() : nullptr;
        return library && library->useDroppedOnDock(drop, key, title);
    };
}

DockBadgeBoard *makeDockBadges(CompositionHost &host, ThemeController &themes,
                               std::shared_ptr<ImageGenerating> painter,
                               LivingWorldsController *living, const QDBusConnection &bus)
{
    auto *board = new DockBadgeBoard(&host);
    const QPointer<ThemeController> weakThemes = &themes;
    board->setShowsBadge([weakThemes](const QString &appKey) {
        return dockBadgeOptionIsTrue(weakThemes, AppearanceOption::DockBadges, appKey);
    });
    board->setHopsForAttention([weakThemes] {
        return dockBadgeOptionIsTrue(weakThemes, AppearanceOption::BadgeHop, std::nullopt);
    });

    Q_ASSERT(painter);
    const DockBadgeArt art{&host.keep(std::move(painter)), DockBadgeArt::defaultFolder(),
                           &host.notifications()};
    // The board owns the artist: it lives exactly as long as the board that runs its update.
    auto *artist = new DockBadgeArtist(
        art, *board,
        [symbols = host.areas().appSymbols]() -> std::optional<AppSymbolWorld> {
            return symbols ? symbols->world() : std::nullopt;
        },
        board);
    board->setAfterUpdate([artist] { artist->update(); });
    host.areas().badgeArtist = artist;

    auto *reader = new LauncherEntryBadges(
        *board, bus,
        [weakLiving = QPointer(living)] {
            const LivingPowerMonitor *power = weakLiving ? weakLiving->power() : nullptr;
            if (!power)
                return LauncherEntryBadges::PowerState{};
            const LivingSystemState &state = power->state();
            return LauncherEntryBadges::PowerState{state.isOnBattery, state.isLowPowerMode,
                                                   state.areDisplaysAsleep};
        },
        host.sleeper());
    board->setReader(reader);
    reader->start();
    return board;
}

} // namespace brivel::AppComposition
