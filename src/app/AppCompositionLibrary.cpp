// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "engine/theme/ThemeController.h"
#include "library/ArtLibraryImporter.h"
#include "library/ArtLibraryKeeper.h"
#include "library/ArtLibraryStore.h"
#include "library/LibraryPlacement.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryUI.h"
#include "library/window/LibraryReplacePanel.h"
#include "platform/workspace/DesktopEntry.h"
#include "dock/shelf/DockBadgeArtist.h"
#include "folders/SceneFolderCoordinator.h"
#include "symbols/AppSymbolCoordinator.h"
#include "look/PaintedApp.h"

#include <QFileInfo>
#include <QPointer>

namespace brivel::AppComposition {

namespace {

QCoro::Task<> keepNewPieces(QPointer<ArtLibraryKeeper> keeper)
{
    if (keeper)
        co_await keeper->importNewPieces(false);
}

QList<LibraryActions::DockApp> libraryDockApps(const QStringList &paths)
{
    QList<LibraryActions::DockApp> apps;
    for (const QString &path : paths) {
        // The name the file manager shows: the entry's own, else the file's without ".desktop".
        const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
        QString name = entry ? entry->name : QString();
        if (name.isEmpty())
            name = QFileInfo(path).completeBaseName();
        apps.append({name, PaintedApp::fromBundlePath(path).key});
    }
    return apps;
}

} // namespace

LibraryUI *makeLibrary(CompositionHost &host, ThemeController &themes, AccountController *account,
                       FeaturedWorlds *featured, const LibraryWindows &windows)
{
    const ArtLibraryStore store(ArtLibraryStore::defaultRoot());
    auto *keeper = new ArtLibraryKeeper(store, ArtLibraryImporter(store), host.sleeper(), &host);

    auto *replaceSettings = new LibraryReplaceSettings(host.defaults(), &host);
    auto *replacePanel = new LibraryReplacePanel(&host);
    auto *replacer = new LibraryReplacer(*replaceSettings, *replacePanel, &host);

    AppSymbolCoordinator *symbols = host.areas().appSymbols;
    auto *placement = new LibraryPlacement(keeper->store(), themes, symbols,
                                           host.areas().sceneFolders.data(), &host);
    if (DockBadgeArtist *badges = host.areas().badgeArtist)
        QObject::connect(placement, &LibraryPlacement::badgeArtChanged, badges,
                         &DockBadgeArtist::reload);

    auto *library = new LibraryUI(*keeper, placement, *replacer,
                                  windows.window ? windows.window() : nullptr,
                                  windows.versions ? windows.versions() : nullptr, &host);
    library->setFeatured(featured);

    host.areas().library = library;

    library->setAppSymbols(symbols);
    if (symbols)
        symbols->setKeepInLibrary([keeper = QPointer(keeper)] { return keepNewPieces(keeper); });

    library->setDockApps([weak = QPointer(&themes)] {
        return weak ? libraryDockApps(weak->dockAppPaths()) : QList<LibraryActions::DockApp>();
    });

    if (account)
        library->attachAccount(account);

    keeper->start(host.notifications());
    return library;
}

} // namespace brivel::AppComposition
