// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "desktop/items/DesktopItemStore.h"
#include "userfiles/ImageFilePreviews.h"
#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "engine/theme/ThemeController.h"
#include "folders/FileManagerFolderIconLedger.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "folders/FileManagerFolderIconWriter.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderSettings.h"
#include "look/SceneVignetteSet.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "platform/foldericons/GioFolderIconSetter.h"

#include <QCoroTask>
#include <QDir>
#include <QPointer>

namespace brivel::AppComposition {

namespace {

const DesktopStyle &engineStyle(const ThemeController *themes)
{
    return themes && themes->appearance() ? themes->appearance()->style()
                                          : DesktopStyle::standard();
}

} // namespace

QStringList desktopFolderNames(const DesktopItemStore *store)
{
    QStringList names;
    if (!store)
        return names;
    for (const DesktopItem &item : store->items()) {
        // A package is a file to the user: no scene painting goes on it.
        if (item.isDirectory && !item.isPackage)
            names.append(item.name);
    }
    return names;
}

FileManagerFolderIcons::Source folderIconsSource(const ThemeController *themes,
                                                 const SceneFolderCoordinator *folders,
                                                 const DesktopItemStore *store)
{
    FileManagerFolderIcons::Source source;
    if (store)
        source.items = store->items();
    if (folders) {
        if (folders->lastPlacements())
            source.paintings = folders->lastPlacements()->images;
    }
    const DesktopStyle &style = engineStyle(themes);
    source.tokens = style.sceneFolderTokens;
    if (style.sceneFolders)
        source.swatch = style.sceneFolders->swatch;
    return source;
}

void setFolderIconsActive(FileManagerFolderIcons *icons, bool visible)
{
    if (!icons)
        return;
    // Cancels the pending pass first, then schedules one or puts every earlier icon back.
    icons->setActive(visible);
}

FileManagerFolderIcons *makeFileManagerFolderIcons(CompositionHost &host, ThemeController &themes,
                                                   DesktopItemStore &store,
                                                   FolderIconSetter *setter)
{
    const QString support = appSupportFolder();
    // The ledger may be the only record of the folders' earlier icons: a damaged one is set
    // aside, one that is there but cannot be read is never written over.
    auto &ledger = host.keep(std::make_shared<FileManagerFolderIconLedger>(
        QDir(support).filePath(QStringLiteral("finder-icons.json"))));
    if (!ledger.isUsable()) {
        qCWarning(lcDesktopLayer)
            << "Folder icons stay off this run: their ledger could not be read";
        return nullptr;
    }
    if (!setter) {
        setter = &host.keep(std::make_shared<GioFolderIconSetter>(
            QDir(support).filePath(QStringLiteral("folder-icons"))));
    }
    auto &writer = host.keep(std::make_shared<FileManagerFolderIconWriter>(
        &ledger, setter, QDir::homePath(),
        QDir(support).filePath(QStringLiteral("finder-icons-backups")), &host.clock()));
    auto *settings = new FileManagerFolderIconSettings(&host.defaults(), &host);
    settings->setCanShowHere(setter->canShowIcons());
    if (!settings->canShowHere())
        qCInfo(lcDesktopLayer) << "Folder pictures can't be shown in the file manager here: GIO "
                                  "keeps no file metadata";
    auto *icons = new FileManagerFolderIcons(settings, &writer, &host.sleeper(), &host);

    QPointer<ThemeController> engine = &themes;
    QPointer<DesktopItemStore> items = &store;
    icons->setSource([engine, folders = host.areas().sceneFolders, items] {
        return folderIconsSource(engine, folders, items);
    });
    host.areas().fileManagerIcons = icons;

    // Every presented world gets a new pass, after whatever else reacts to it.
    QObject::connect(&themes, &ThemeController::desktopCue, icons,
                     &FileManagerFolderIcons::scheduleSync);

    icons->scheduleSync();
    return icons;
}

void wireSceneFolders(CompositionHost &host, DesktopItemStore &store, ThemeController &themes,
                      FolderIconSetter *setter)
{
    SceneFolderCoordinator *folders = host.areas().sceneFolders;
    if (folders) {
        folders->setFolderNames([items = QPointer(&store)] { return desktopFolderNames(items); });
    }
    makeFileManagerFolderIcons(host, themes, store, setter);
    if (!folders)
        return;
    folders->setPreviews(new ImageFilePreviews(&host));
    if (SceneFolderSettings *settings = folders->settings()) {
        settings->setOnChange([engine = QPointer(&themes)] { refreshOnSettingsChange(engine); });
    }
}

} // namespace brivel::AppComposition
