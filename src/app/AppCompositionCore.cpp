// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "ai/AnthropicClient.h"
#include "ai/AIProxyEndpoint.h"
#include "ai/AnthropicModelProfile.h"
#include "ai/ModelAccess.h"
#include "ai/SecretItem.h"
#include "ai/OpenAIImageClient.h"
#include "ui/AlertNoticePresenter.h"
#include "app/CompositionHost.h"
#include "dock/shelf/ComputerLocation.h"
#include "ui/AlertConfirmationPrompter.h"
#include "style/FontCatalog.h"
#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtPipeline.h"
#include "art/references/StyleReferences.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/ShowcaseSettings.h"
#include "look/AppearanceSettings.h"
#include "look/WeatherEffectSettings.h"
#include "desktop/widgets/WidgetFrameCoordinator.h"
#include "desktop/widgets/WidgetFramePainter.h"
#include "desktop/widgets/WidgetFrameStore.h"
#include "art/prompts/DockObjectQuality.h"
#include "dock/shelf/DockLightPainter.h"
#include "engine/dock/DockDirector.h"
#include "look/history/ThemeHistoryStore.h"
#include "engine/theme/ThemeController.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperRenderer.h"
#include "folders/SceneFolderDirector.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneFolderSettings.h"
#include "folders/SceneVignettePainter.h"
#include "folders/SceneVignetteStore.h"
#include "foundation/BundleInfo.h"
#include "foundation/AppNotifications.h"
#include "foundation/Logging.h"
#include "foundation/SerialWrites.h"
#include "living/LivingPowerMonitor.h"
#include "living/ProgressPillPanel.h"
#include "onboarding/putmeinit/PrepaintedImageGenerator.h"
#include "wallpaper/PrepaintedWallpapers.h"
#include "look/AppIconStylePreference.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolCoordinator.h"
#include "symbols/AppSymbolPainter.h"
#include "symbols/AppSymbolStore.h"
#include "symbols/AppSymbolDirector.h"
#include "worlds/WorldLibrary.h"

#include <QPointer>

namespace brivel::AppComposition {

namespace {

/// The quality every app symbol is painted with.
const QString appSymbolQualityName = QStringLiteral("B · gpt-image-2.5-sunburst medium");
constexpr std::chrono::seconds appSymbolRepaintTimeout{180};
constexpr double repaintResultSeconds = 4;
const QString dockLightModel = QStringLiteral("gpt-image-2.5-sunburst");

// The base URL a bundle value names for a provider's direct calls; none when unset, or when it
// is not https (plain http only to this machine), since the user's key travels with each call.
std::optional<QUrl> providerBaseURL(const BundleInfo &bundle, const QString &name)
{
    const std::optional<QString> text = bundle.string(name);
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty() && isSendableURL(url))
        return url;
    qCWarning(lcApp).noquote() << name << "is not an https address; calling the provider itself";
    return std::nullopt;
}

} // namespace

Core makeCore(CompositionHost &host)
{
    const CompositionHost::Services &services = host.services();
    const FontCatalog fonts = FontCatalog::fromInstalledFamilies(services.fontFamilies());
    auto *wallpapers = new WallpaperImageCache(std::make_shared<WallpaperRenderer>(), &host);
    AccountParts account = makeAccountParts(host);

    // Keys are read only on the direct route, when a request is made: never here.
    const std::shared_ptr<SecretBackend> &keys = account.modelAccess->keys();
    auto anthropicKey = std::make_shared<SecretAPIKeyStore>(SecretItem::anthropicAPIKey(), keys);
    auto client = std::make_shared<AnthropicClient>(
        host.network(), [anthropicKey] { return anthropicKey->apiKey(); }, account.route,
        services.sleeper);
    auto images = std::make_shared<OpenAIImageClient>(
        host.network(), std::make_shared<SecretAPIKeyStore>(SecretItem::openAIAPIKey(), keys),
        account.route, services.sleeper);
    // Where the direct calls go: the providers' own hosts unless the bundle (or the environment,
    // for a gateway or a test) names others.
    if (const std::optional<QUrl> base = providerBaseURL(services.bundle,
                                                         QStringLiteral("BrivelAnthropicURL")))
        client->setDirectBaseURL(*base);
    if (const std::optional<QUrl> base = providerBaseURL(services.bundle,
                                                         QStringLiteral("BrivelOpenAIURL")))
        images->setDirectBaseURL(*base);
    // How long a model's answer may take in all, in seconds, where a deployment (or a test)
    // wants it other than the client's own two minutes.
    if (const std::optional<QString> seconds = BundleInfo::fromResources().string(
            QStringLiteral("BrivelModelAnswerSeconds"));
        seconds && seconds->toInt() > 0)
        client->setAnswerDeadline(std::chrono::seconds(seconds->toInt()));
    host.keep(client);
    host.keep(images);

    Core core;
    core.wallpapers = wallpapers;
    core.client = client;
    core.images = images;
    core.worldLibrary = makeWorldLibrary(host);
    core.themes = makeThemes(host, fonts, *wallpapers, client, images, account, *core.worldLibrary);
    core.extras = makeDesktopExtras(host);
    wireAccount(host, account, *core.themes, *core.extras.iconStyle);
    core.account = std::move(account);
    return core;
}

ThemeController *makeThemes(CompositionHost &host, const FontCatalog &fonts,
                            WallpaperImageCache &wallpapers,
                            std::shared_ptr<AnthropicClient> client,
                            std::shared_ptr<OpenAIImageClient> images, const AccountParts &account,
                            WorldLibrary &worlds)
{
    const CompositionHost::Services &services = host.services();
    AppNotifications *notifications = services.notifications;

    auto &dockDirector = host.keep(
        std::make_shared<DockDirector>(client, AnthropicModelProfile::haiku(), fonts));

    // Only the art pipeline hands out a wallpaper an imported world left ready; every other
    // painter paints with the bare image client.
    auto &artPipeline = host.keep(std::make_shared<ArtPipeline>(
        std::make_shared<PrepaintedImageGenerator>(*images, *account.prepainted),
        ArtCache(ArtCache::defaultRoot(), notifications), services.recognizer, services.clock));

    auto *frames = new WidgetFrameCoordinator(
        WidgetFrameStore{WidgetFrameStore::defaultRoot(), notifications},
        std::make_shared<WidgetFramePainter>(images), &host);

    auto *symbols = new AppSymbolCoordinator(
        AppSymbolStore(AppSymbolStore::defaultRoot(), host.appSymbolWrites(), notifications),
        host.clock(), host.sleeper(), &host);
    symbols->setDirector(
        std::make_shared<AppSymbolDirector>(client, AnthropicModelProfile::haiku()));
    symbols->setPainter(
        std::make_shared<AppSymbolPainter>(images, services.sleeper, StyleReferences::standard(),
                                           DockObjectQuality::named(appSymbolQualityName)
                                               .value_or(AppSymbolPainter::standardQuality())));
    // The engine's and the Dock objects' paid questions are asked by the same alert.
    auto &prompter = host.keep(std::make_shared<AlertConfirmationPrompter>(lcSafety()));
    symbols->setPrompter(&prompter);
    symbols->setRepaintProgress(
        &host.keep(std::make_shared<ProgressPillPanel>(host.sleeper(), repaintResultSeconds)));
    symbols->setShowsOwnApp([] { return false; });
    symbols->setRepaintTimeout(appSymbolRepaintTimeout);
    // Asked at every tick of the painting animation: the monitor's cached state, never the bus.
    symbols->activity()->setReduceMotion(
        [power = QPointer(&host.power())] { return power && power->state().reducesMotion; });

    auto *sceneSettings = new SceneFolderSettings(services.defaults, &host);
    auto *scenes = new SceneFolderCoordinator(
        SceneVignetteStore(SceneVignetteStore::defaultRoot(), std::make_shared<SerialWrites>(),
                           notifications),
        std::make_shared<SceneFolderDirector>(client, AnthropicModelProfile::sonnet()),
        std::make_shared<SceneVignettePainter>(images, StyleReferences::standard()), sceneSettings,
        &host);
    scenes->setSleeper(services.sleeper);

    auto *iconPreferences = new DesktopIconPreferences(services.defaults, &host);
    auto *showcase = new ShowcaseSettings(services.defaults, &host);
    // Their global values and change hooks are wired once the rest of the app is made
    // (wireCustomization).
    auto *customization = new AppearanceSettings(AppearanceSettings::defaultFilePath(), {}, &host);
    auto *weather = new WeatherEffectSettings(*services.defaults, &host);

    // Without an asker the engine paints nothing it would have to ask about (a new folder
    // picture, a repainted Dock object), and without a presenter its notices go unseen.
    auto *themes = new ThemeController(
        ThemeController::Parts{
            .store = ThemeHistoryStore(),
            .fonts = fonts,
            .wallpapers = wallpapers,
            .screenSizes = services.screenSizes,
            .clock = *services.clock,
            .sleeper = *services.sleeper,
            .artProducer = artPipeline,
            .optional =
                {
                    .appSymbols = symbols,
                    .widgetFrames = frames,
                    .sceneFolders = scenes,
                    .iconPreferences = iconPreferences,
                    .showcase = showcase,
                    .customization = customization,
                    .weatherEffects = weather,
                    .worldRecorder = &worlds,
                    .beginNewWorld = worldAnnouncement(account),
                    // The Dock and the living worlds are made after the engine; it reads them
                    // where the composition puts them.
                    .dockAppPaths = [&areas = host.areas()] { return pinnedAppPaths(areas.dock); },
                    .worldAnimation = worldAnimation(host.areas(), worlds),
                    .dockDirector = &dockDirector,
                    .prompter = &prompter,
                    .notices = &host.keep(std::make_shared<AlertNoticePresenter>()),
                    .modelAccess = account.modelAccess,
                },
        },
        &host);
    scenes->setModelAccess(account.modelAccess);

    scenes->setWorldReader(themes);
    host.areas().appSymbols = symbols;
    host.areas().sceneFolders = scenes;

    // The Dock lights paint with the bare image client too.
    DockLightPainter lightPainter;
    lightPainter.generator = images.get();
    lightPainter.model = dockLightModel;
    auto *location = new ComputerLocation(host.defaults(), {}, &host);
    return &attachDockLights(host, std::move(lightPainter), *location, *themes);
}

} // namespace brivel::AppComposition
