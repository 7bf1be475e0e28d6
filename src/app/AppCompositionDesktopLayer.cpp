// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "ui/AlertNoticePresenter.h"
#include "app/CompositionHost.h"
#include "ui/AlertConfirmationPrompter.h"
#include "desktop/layer/ShowDesktopTriggers.h"
#include "desktop/filemanager/FileManagerDesktopController.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "desktop/items/DesktopQuickPreview.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "desktop/items/QuickPreviewWindow.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopLayerContext.h"
#include "desktop/layer/DesktopLayerController.h"
#include "desktop/layer/DesktopRevealController.h"
#include "desktop/layer/DesktopDisplays.h"
#include "desktop/layer/ShowDesktopPreference.h"
#include "desktop/layer/ShownIcons.h"
#include "desktop/widgets/WidgetController.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/AppFolders.h"
#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"
#include "foundation/RealSystemGuard.h"
#include "foundation/Timeline.h"
#include "living/AmbientActivityMonitor.h"
#include "living/LivingPlayerPool.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingWorldsController.h"
#include "living/MediaClipPlayer.h"
#include "platform/files/LocalPath.h"
#include "platform/screens/SystemScreenSource.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishPillSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

namespace brivel::AppComposition {

namespace {

// Listing the home folder as the Desktop would put every dotfile and document on the wallpaper;
// the user-dirs rule reads that setting as "no Desktop".
class HomeDesktopReading final : public DesktopResourceReading
{
public:
    FolderListing list(const QString &) const override
    {
        FolderListing listing;
        listing.error = FileReadError{
            ENOTDIR, QStringLiteral("The Desktop folder is the home folder"), {}};
        return listing;
    }
    std::optional<DesktopResourceValues> resourceValues(const QString &) const override
    {
        return std::nullopt;
    }
};

QString canonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool isHomeDesktop(const QString &folder)
{
    const QString desktop = canonicalOrClean(folder);
    const QString home = canonicalOrClean(QDir::homePath());
    if (desktop == home)
        return true;
    const QString container = desktop.endsWith(u'/') ? desktop : desktop + u'/';
    return home.startsWith(container);
}

DesktopLayer makeDesktopLayer(CompositionHost &host, const DesktopLayerParts &parts)
{
    Q_ASSERT(parts.themes && parts.fileManager && parts.domains && parts.appIcons && parts.trash);
    DesktopLayer layer;
    Workspace &workspace = *host.services().workspace;

    const QString folder = parts.desktopFolder.isEmpty() ? desktopFolder() : parts.desktopFolder;
    std::shared_ptr<const DesktopResourceReading> reader;
    const bool homeDesktop = isHomeDesktop(folder);
    if (homeDesktop) {
        qCWarning(lcDesktopLayer) << "The Desktop folder is the home folder; not reading it";
        reader = std::make_shared<HomeDesktopReading>();
    } else {
        reader = std::make_shared<LocalDesktopResources>();
    }
    layer.store = new DesktopItemStore(folder, reader, &host);
    // Watching the home folder would only repeat the failed read at every change there.
    layer.store->setWatchesFolder(!homeDesktop);
    layer.arrangement = new DesktopArrangement(
        DesktopLayoutPersistence(
            QDir(appSupportFolder()).filePath(QStringLiteral("desktop-layout.json"))),
        &host);
    layer.selection = new DesktopSelection(&host);
    layer.icons = &host.keep(std::make_shared<DesktopIconProvider>(workspace, *parts.appIcons));

    auto &prompter = host.keep(std::make_shared<AlertConfirmationPrompter>(lcSafety()));
    auto &notices = host.keep(std::make_shared<AlertNoticePresenter>());
    ShowDesktopChain *chain = parts.showDesktop;
    if (!chain)
        chain = &host.keep(std::shared_ptr<ShowDesktopChain>(makeShowDesktopChain()));
    auto &preference = host.keep(std::make_shared<SystemShowDesktopPreference>(*parts.domains));
    layer.reveal = &host.keep(std::make_shared<DesktopRevealController>(preference, *chain));
    auto &panel = host.keep(std::make_shared<QuickPreviewWindow>(workspace));
    auto *quickPreview = new DesktopQuickPreview(&panel, &host);

    DesktopItemActions::Collaborators collaborators;
    collaborators.desktopFolder = QUrl::fromLocalFile(folder);
    collaborators.store = layer.store;
    collaborators.arrangement = layer.arrangement;
    collaborators.selection = layer.selection;
    collaborators.icons = layer.icons;
    collaborators.workspace = &workspace;
    collaborators.prompter = &prompter;
    collaborators.notices = &notices;
    collaborators.quickPreview = quickPreview;
    collaborators.reveal = layer.reveal;
    collaborators.placesItems = !homeDesktop;
    collaborators.mainBundle = QUrl::fromLocalFile(appBundlePath());
    collaborators.trasher = [trash = parts.trash](const QUrl &item) {
        RealSystemGuard::trashItem(LocalPath::fromUrl(item), *trash);
    };
    collaborators.recycle = [trash = parts.trash](QStringList paths) {
        return recycleToTrash(std::move(paths), *trash);
    };
    layer.actions = new DesktopItemActions(std::move(collaborators), &host);

    auto *ambient = new AmbientActivityMonitor(*host.services().livingSignals, &host);
    layer.shownIcons = &host.keep(std::make_shared<ShownIcons>());
    ShownIcons *shown = layer.shownIcons;
    layer.actions->shownIcon = [shown](const QUrl &url, const std::optional<QString> &world) {
        return shown->lookup(world, url);
    };

    // A file gone from the Desktop takes its cached icon, its selection and its shown icons along.
    // The set of the items' URLs is made once for all three, and not at all while none of them
    // holds anything (the first scan of a Desktop of thousands), as it costs milliseconds.
    // Then the pictures of the first items are looked up in idle turns, before they are drawn.
    layer.store->addItemsChangedHandler([icons = layer.icons, selection = QPointer(layer.selection),
                                         shown](const QList<DesktopItem> &items) {
        if (!icons->isEmpty() || (selection && !selection->isEmpty())
            || !shown->icons().isEmpty()) {
            QSet<QUrl> urls;
            urls.reserve(items.size());
            for (const DesktopItem &item : items)
                urls.insert(item.url);
            icons->prune(urls);
            if (selection) {
                selection->prune(urls);
                // The arrow keys must not start from a file that is gone.
                if (selection->anchor() && !urls.contains(*selection->anchor()))
                    selection->setAnchor(std::nullopt);
            }
            shown->retain(urls);
        }
        icons->warm(items);
    });

    ThemeController &themes = *parts.themes;
    DesktopLayerContext context;
    context.appearance = themes.appearance();
    context.wallpapers = parts.wallpapers;
    context.ambientActivity = ambient;
    context.store = layer.store;
    context.arrangement = layer.arrangement;
    context.selection = layer.selection;
    context.icons = layer.icons;
    context.actions = layer.actions;
    context.wishSession = parts.wishSession;
    context.wishBarLauncher = parts.launcher;
    context.dockReservation = parts.reservation;
    context.pill = parts.pill;
    context.widgets = parts.widgets;
    // The widget faces (the clock, the calendar's day) redraw on its minute and midnight ticks.
    context.timeline = new Timeline(&host.clock(), &host);
    context.sceneFolders = host.areas().sceneFolders;
    context.fileManager = parts.fileManager;
    context.living = parts.living;
    // A living world's loop plays over the wallpaper, one player per clip for every display.
    context.livingPlayers = new LivingPlayerPool([] { return std::make_unique<MediaClipPlayer>(); },
                                                 &host);
    context.livingLight = parts.livingLight;
    context.sleeper = &host.sleeper();
    context.reducesMotion = [power = QPointer(&host.power())] {
        return power && power->state().reducesMotion;
    };

    wireSceneFolders(host, *layer.store, themes, parts.folderIconSetter);

    layer.actions->onOpenBrivel = [launcher = parts.launcher] {
        if (launcher)
            launcher->open();
    };

    // The menus' own entries; the customization wraps both closures once more.
    DesktopMenuSources menuSources{parts.launcher, parts.widgets, parts.pill, &themes,
                                   &host.areas()};
    BackgroundItems background = [menuSources](QPointF point) {
        return desktopBackgroundItems(point, menuSources);
    };
    layer.actions->extraBackgroundItems = [background,
                                           living = QPointer(parts.living)](QPointF point) {
        return livingBackgroundItems(point, background, living);
    };
    layer.actions->extraItemMenuItems = [engine = QPointer(&themes), &areas = host.areas(),
                                         appIcons = parts.appIcons](const QUrl &url) {
        return repaintIconItems(url, engine, areas.appSymbols, appIcons);
    };
    installCustomization(host, *layer.actions, *layer.store, themes, *parts.appIcons);
    layer.actions->styleProvider = [engine = QPointer(&themes)]() -> DesktopStyle {
        if (!engine || !engine->appearance())
            return DesktopStyle::standard();
        return engine->appearance()->style();
    };

    ScreenSource *screens = parts.screens;
    if (!screens)
        screens = new SystemScreenSource(&host);
    layer.coordinator = new DesktopDisplays(*screens, context, &host);

    FileManagerDesktopController *fileManager = parts.fileManager;
    layer.controller = new DesktopLayerController(*layer.coordinator, layer.store, fileManager,
                                                  nullptr, host.defaults(), &host);
    layer.controller->setFolderAccess(parts.folderAccess);

    QPointer<FileManagerDesktopController> weakFileManager = fileManager;
    FileManagerIconsPolicy::FileManager fileManagerSide;
    fileManagerSide.hide = [weakFileManager] {
        if (weakFileManager)
            weakFileManager->hide();
    };
    fileManagerSide.restore = [weakFileManager] {
        if (weakFileManager)
            weakFileManager->restore();
    };
    fileManagerSide.isHiddenByBrivel = [weakFileManager] {
        return weakFileManager && weakFileManager->isHiddenByBrivel();
    };
    fileManagerSide.fileManagerDrawsIcons = [weakFileManager] {
        return weakFileManager && weakFileManager->fileManagerDrawsIcons();
    };
    QPointer<DesktopLayerController> controller = layer.controller;
    layer.fileManagerIcons = &host.keep(std::make_shared<FileManagerIconsPolicy>(
        std::move(fileManagerSide),
        [controller] { return controller && controller->folderReadable(); },
        [controller] { return controller && controller->storedShowsFileManagerIcons(); }));
    layer.controller->setFileManagerIconsPolicy(layer.fileManagerIcons);

    layer.store->setOnReadResult([controller](DesktopReadOutcome outcome) {
        if (controller)
            controller->handleReadOutcome(outcome);
    });

    // The windows start at the level that matches whether the file manager draws its icons now.
    layer.coordinator->setFileManagerDrawsIcons(fileManager->fileManagerDrawsIcons());
    fileManager->setOnDrawsIconsChange([controller](bool draws) {
        if (controller)
            controller->fileManagerIconsChanged(draws);
    });
    return layer;
}

} // namespace brivel::AppComposition
