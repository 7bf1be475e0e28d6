// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "account/AccountClient.h"
#include "account/AccountController.h"
#include "ai/AnthropicClient.h"
#include "ai/AnthropicModelProfile.h"
#include "ai/GeminiVideoClient.h"
#include "ai/ModelAccess.h"
#include "app/CompositionHost.h"
#include "ui/AlertConfirmationPrompter.h"
#include "ui/AlertNoticePresenter.h"
#include "art/pipeline/ArtCache.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/PictureMemory.h"
#include "foundation/TaskHandle.h"
#include "living/MotionDirector.h"
#include "living/DesktopCoverage.h"
#include "living/LivingCredits.h"
#include "living/LivingTimings.h"
#include "living/LivingWorldMaker.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldStore.h"
#include "living/LivingWorldsController.h"
#include "worlds/ThemeLivingSource.h"
#include "platform/x11/X11WindowList.h"
#include "platform/x11/X11WorkspaceEvents.h"
#include "symbols/AppSymbolStore.h"
#include "wish/RoutingWishInterpreter.h"
#include "wish/WishSession.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldLibraryNotices.h"
#include "worlds/WorldLibraryStore.h"
#include "worlds/WorldThumbnailRenderer.h"
#include "worlds/WorldsController.h"

#include <QDir>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

namespace brivel::AppComposition {

namespace {

QCoro::Task<QByteArray> downloadWith(std::shared_ptr<AccountClient> client, QUrl url,
                                     CancelToken cancel)
{
    co_return co_await client->download(std::move(url), std::move(cancel));
}

QCoro::Task<> loadStarterThumbnails(QPointer<FeaturedWorlds> featured, QList<StarterWorld> starters)
{
    if (featured)
        co_await featured->loadThumbnails(std::move(starters));
}

void showStarters(const QPointer<FeaturedWorlds> &featured, const QList<StarterWorld> &starters)
{
    if (!featured)
        return;
    featured->setEntries(FeaturedWorlds::makeEntries(starters));
    TaskHandle<void>::start(
        [featured, starters](CancelToken) { return loadStarterThumbnails(featured, starters); });
}

// Draws world thumbnails with a renderer made at the first render and let go as soon as renders
// have stopped: its sample icons, read at full size from the icon theme (about 16 MB), serve
// only the rare render (a world saved or found without a thumbnail), not the app at rest. A
// queue of thumbnails renders one after another with a turn of the event loop between, so a
// short pause already means the queue is done. Each new renderer shows the apps the Brivel Dock
// pins then.
class ThumbnailRendererOnDemand final : public WorldThumbnailRendering
{
public:
    static constexpr std::chrono::milliseconds idleDelay{1000};

    explicit ThumbnailRendererOnDemand(Workspace &workspace)
        : m_workspace(workspace)
    {
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleDelay);
        QObject::connect(&m_idle, &QTimer::timeout, [this] { letGo(); });
    }

    bool render(const DesktopStyle &style, const QString &path) override
    {
        if (!m_renderer)
            m_renderer = std::make_unique<WorldThumbnailRenderer>(
                m_workspace,
                PreviewApps::read(QDir(appSupportFolder()).filePath(QStringLiteral("dock.json"))));
        m_idle.start();
        return m_renderer->render(style, path);
    }

private:
    void letGo()
    {
        m_renderer.reset();
        // The theme's icons were read at full size and scaled for the samples; Qt keeps the
        // scaled pixmaps, which nothing shows any more. (The full-size files it read stay in
        // Qt's own icon cache, which cannot be emptied from outside.)
        QPixmapCache::clear();
        returnFreedPictureMemory();
    }

    Workspace &m_workspace;
    std::unique_ptr<WorldThumbnailRenderer> m_renderer;
    QTimer m_idle;
};

} // namespace

WishSessionParts makeWishSession(CompositionHost &host, const Core &core)
{
    const CompositionHost::Services &services = host.services();
    auto video = std::make_shared<GeminiVideoClient>(host.network(), core.client->route(),
                                                     services.sleeper);
    host.keep(video);

    WishSessionParts parts;
    parts.worlds = makeWorlds(host, *core.themes, *core.worldLibrary);
    parts.living = makeLiving(
        host, *core.themes, *parts.worlds, *core.wallpapers, core.client, video,
        [account = QPointer(core.account.controller)] {
            return account && account->videoAvailable();
        },
        core.account.modelAccess->hasAccountService());
    parts.worlds->setLiving(parts.living);

    auto &interpreter = host.keep(RoutingWishInterpreter::make(core.client, core.themes->fonts(),
                                                               AnthropicModelProfile::sonnet(),
                                                               AnthropicModelProfile::haiku()));
    WishSession::Collaborators collaborators;
    collaborators.interpreter = &interpreter;
    collaborators.themes = core.themes;
    collaborators.worlds = parts.worlds;
    collaborators.living = parts.living;
    collaborators.iconStyle = core.extras.iconStyle;
    collaborators.sleeper = services.sleeper.get();
    collaborators.clock = services.clock.get();
    collaborators.access = core.account.modelAccess;
    parts.wishes = new WishSession(collaborators, &host);
    QObject::connect(core.themes, &ThemeController::historyChanged, parts.wishes,
                     &WishSession::noteHistoryChanged);

    host.areas().living = parts.living;
    wireFeaturedWorlds(host, *parts.worlds, core.account.controller);
    return parts;
}

ThemeController::WorldAnimation worldAnimation(const WorldAreas &areas, WorldLibrary &library)
{
    return [&areas, library = QPointer(&library)](
               const QString &recipeID) -> std::optional<CustomizeViewInputs::Binding> {
        const QPointer<LivingWorldsController> living = areas.living;
        if (!living || !library)
            return std::nullopt;
        const std::optional<World> world = library->worldForRecipeID(recipeID);
        if (!world || !living->manifestForWorld(*world))
            return std::nullopt;
        CustomizeViewInputs::Binding binding;
        binding.get = [living, world = *world] {
            if (!living)
                return false;
            const std::optional<LivingManifest> manifest = living->manifestForWorld(world);
            return manifest && manifest->isEnabled;
        };
        binding.set = [living, world = *world](bool isLiving) {
            if (living)
                living->setLiving(world, isLiving);
        };
        binding.observe = [living](QObject *context, std::function<void()> changed) {
            if (living)
                QObject::connect(living, &LivingWorldsController::manifestsChanged, context,
                                 std::move(changed));
        };
        return binding;
    };
}

WorldLibrary *makeWorldLibrary(CompositionHost &host)
{
    AppNotifications *notifications = host.services().notifications;
    auto *library = new WorldLibrary(
        WorldLibraryStore(WorldLibraryStore::defaultRoot(), notifications),
        ArtCache(ArtCache::defaultRoot(), notifications),
        AppSymbolStore(AppSymbolStore::defaultRoot(), host.appSymbolWrites(), notifications),
        &host.clock(), &host);
    new WorldLibraryNotices(*library, host.keep(std::make_shared<AlertNoticePresenter>()), library);
    return library;
}

WorldsController *makeWorlds(CompositionHost &host, ThemeController &themes, WorldLibrary &library)
{
    auto &thumbnails = host.keep(
        std::make_shared<ThumbnailRendererOnDemand>(*host.services().workspace));
    return new WorldsController(&library, &themes, &thumbnails, &host);
}

LivingWorldsController *makeLiving(CompositionHost &host, ThemeController &themes,
                                   WorldsController &worlds, WallpaperImageCache &wallpapers,
                                   std::shared_ptr<AnthropicClient> client,
                                   std::shared_ptr<GeminiVideoClient> video,
                                   std::function<bool()> videoAvailable, bool hasAccountService)
{
    const CompositionHost::Services &services = host.services();
    AppNotifications *notifications = services.notifications;
    const QString worldsRoot = WorldLibraryStore::defaultRoot();

    LivingWorldMaker maker{std::make_shared<MotionDirector>(client, AnthropicModelProfile::haiku()),
                           video, LivingWorldStore(worldsRoot, notifications),
                           ArtCache(ArtCache::defaultRoot(), notifications), services.clock.get()};

    LivingWorldsController::Parts parts;
    parts.source = &host.keep(std::make_shared<ThemeLivingSource>(themes, *worlds.library()));
    parts.store = LivingWorldStore(worldsRoot, notifications);
    parts.maker = std::move(maker);
    parts.credits = new LivingCredits(host.defaults(), host.clock(), &host);
    parts.settings = new LivingWorldSettings(host.defaults(), &host);
    parts.timings = LivingTimings::fromDefaults(host.defaults());
    parts.prompter = &host.keep(std::make_shared<AlertConfirmationPrompter>(lcSafety()));
    parts.sleeper = services.sleeper.get();
    parts.wallpapers = &wallpapers;
    parts.power = &host.power();
    // A loop rests while other apps' windows cover its display.
    auto *windowChanges = new X11WorkspaceEvents(X11WorkspaceEvents::Watching::Frames, &host);
    parts.coverage = new DesktopCoverage(host.keep(std::make_shared<X11WindowList>()),
                                         *windowChanges, &host);
    parts.videoAvailable = std::move(videoAvailable);
    parts.hasAccountService = hasAccountService;
    parts.featuresPerson = [](const QString &) { return false; };

    auto *living = new LivingWorldsController(&host);
    // Reads the stored manifests at once.
    living->setParts(std::move(parts));
    return living;
}

FeaturedWorlds *wireFeaturedWorlds(CompositionHost &host, WorldsController &worlds,
                                   AccountController *account)
{
    if (!account)
        return nullptr;
    auto client = std::make_shared<AccountClient>(account->client());
    auto *featured = new FeaturedWorlds(
        appSupportFolder(), &worlds,
        [client](QUrl url, CancelToken cancel) {
            return downloadWith(client, std::move(url), std::move(cancel));
        },
        &host);
    worlds.setFeatured(featured);

    account->setOnStarters([weak = QPointer(featured)](const QList<StarterWorld> &starters) {
        showStarters(weak, starters);
    });
    showStarters(featured, account->starters());
    return featured;
}

} // namespace brivel::AppComposition
