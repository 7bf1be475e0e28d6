// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "art/palette/PaletteHarmonizer.h"
#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtProducing.h"
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopAppearance.h"
#include "look/ShowcaseSettings.h"
#include "wallpaper/WallpaperImageCache.h"
#include "foundation/PictureMemory.h"
#include "look/WeatherEffectSettings.h"
#include "look/FolderFrameMaterial.h"
#include "look/SceneFolderTokens.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/NoticePresenting.h"
#include "foundation/SetIfChanged.h"
#include "recipe/DockStyleMapping.h"
#include "recipe/RecipeSanitizer.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/WorldWidgetFrame.h"
#include "look/AppearanceSettings.h"
#include "look/WorldFolderPainting.h"
#include "look/WorldFramePainting.h"
#include "look/WorldSymbolPainting.h"
#include "recipe/World.h"
#include "look/WorldRecording.h"

#include <QFileInfo>
#include <QCoroFuture>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>

namespace brivel {

namespace {

const QString themeMinimizedKey = QStringLiteral("brivel.minimized");
const QString themeMinimizedFunction = QStringLiteral(
    "the place where work set aside waits until it is needed again (a chest, drawer, or basket of "
    "this world)");

// Seconds with one decimal, rounded half to even ("12.3 sec"); nearbyint follows the default
// rounding mode, which is to nearest with ties to even.
QString themeDurationText(double seconds)
{
    const double tenths = std::nearbyint(seconds * 10.0);
    return QString::number(tenths / 10.0, 'f', 1) + QStringLiteral(" sec");
}

ArtPromptBuilder::IconZone themeIconZone(double scale, GridDensity density)
{
    const bool airy = density == GridDensity::Airy;
    if (scale > 1.15)
        return airy ? ArtPromptBuilder::IconZone::Third : ArtPromptBuilder::IconZone::Quarter;
    return airy ? ArtPromptBuilder::IconZone::Quarter : ArtPromptBuilder::IconZone::Fifth;
}

// Loads the first of `ids` the cache holds, off the main thread: reading and decoding a
// wallpaper takes long enough to stall the desktop.
QCoro::Task<std::shared_ptr<const ThemeArtwork>> themeLoadArt(const ArtCache *cache,
                                                              QStringList ids)
{
    QFuture<std::shared_ptr<const ThemeArtwork>> loading = QtConcurrent::run([cache, ids]() {
        for (const QString &id : ids) {
            if (std::shared_ptr<const ThemeArtwork> artwork = cache->load(id))
                return artwork;
        }
        return std::shared_ptr<const ThemeArtwork>();
    });
    co_return co_await loading;
}

QString themeSizeName(DesktopIconSize size)
{
    return rawValue(size);
}

// Log lines are written outside the coroutines: g++ 12 cannot expand the function-name macros
// the logging macros use inside a coroutine body.
void themeLogInfo(const QString &line)
{
    qCInfo(lcThemeEngine).noquote() << line;
}

void themeLogError(const QString &line)
{
    qCCritical(lcThemeEngine).noquote() << line;
}

QString themePlacementName(LabelPlacement placement)
{
    switch (placement) {
    case LabelPlacement::Below:
        return QStringLiteral("below");
    case LabelPlacement::Hidden:
        return QStringLiteral("hidden");
    case LabelPlacement::OnHover:
        return QStringLiteral("onHover");
    }
    return {};
}

} // namespace

ThemeController::ThemeController(Parts parts, QObject *parent)
    : ThemeShowing(parent)
    , m_store(std::move(parts.store))
    , m_fonts(std::move(parts.fonts))
    , m_mapper{m_fonts}
    , m_wallpapers(parts.wallpapers)
    , m_screenSizes(std::move(parts.screenSizes))
    , m_clock(parts.clock)
    , m_sleeper(parts.sleeper)
    , m_artProducer(parts.artProducer)
    , m_appSymbols(parts.optional.appSymbols)
    , m_widgetFrames(parts.optional.widgetFrames)
    , m_sceneFolders(parts.optional.sceneFolders)
    , m_iconPreferences(parts.optional.iconPreferences)
    , m_showcase(parts.optional.showcase)
    , m_customization(parts.optional.customization)
    , m_weatherEffects(parts.optional.weatherEffects)
    , m_worldRecorder(parts.optional.worldRecorder)
    , m_dockAppPaths(std::move(parts.optional.dockAppPaths))
    , m_beginNewWorld(std::move(parts.optional.beginNewWorld))
    , m_dockDirector(parts.optional.dockDirector)
    , m_worldAnimation(std::move(parts.optional.worldAnimation))
    , m_prompter(parts.optional.prompter)
    , m_notices(parts.optional.notices)
    , m_modelAccess(std::move(parts.optional.modelAccess))
{
    m_history = m_store.load(ThemeRecipe::defaultRecipe(), m_clock.now());
    m_appearance = new DesktopAppearance(m_mapper.map(sanitized(m_history.currentRecipe())), this);
    if (m_appSymbols)
        connect(m_appSymbols, &WorldSymbolPainting::symbolsChanged, this,
                &ThemeController::appSymbolsChanged);
    if (m_widgetFrames)
        connect(m_widgetFrames, &WorldFramePainting::frameChanged, this,
                &ThemeController::widgetFrameChanged);
    if (m_sceneFolders)
        connect(m_sceneFolders, &WorldFolderPainting::picturesChanged, this,
                &ThemeController::sceneFoldersChanged);
    if (m_iconPreferences)
        connect(m_iconPreferences, &DesktopIconPreferences::chosen, this,
                &ThemeController::iconPreferencesChanged);
}

ThemeController::~ThemeController() = default;

void ThemeController::tellHistorySetAside(NoticePresenting &notices)
{
    const std::optional<QString> &kept = m_store.setAsidePath();
    if (!kept || m_toldHistorySetAside)
        return;
    m_toldHistorySetAside = true;
    const QFileInfo file(*kept);
    notices.present(QStringLiteral("Your earlier worlds couldn’t be read"),
                    QStringLiteral("Brivel started a new history of worlds. The one it couldn’t "
                                   "read is kept as “%1” in %2.")
                        .arg(file.fileName(), file.absolutePath()));
}

void ThemeController::setHistory(const ThemeHistory &history)
{
    setIfChanged<ThemeShowing>(this, m_history, history, &ThemeController::historyChanged);
}

void ThemeController::setArtActivity(const ArtActivity &activity)
{
    setIfChanged<ThemeShowing>(this, m_artActivity, activity, &ThemeController::artActivityChanged);
}

void ThemeController::setPendingPortrait(std::optional<PersonPortrait> portrait)
{
    m_pendingPortrait = std::move(portrait);
}

DesktopIconPreferences *ThemeController::iconPreferences() const
{
    return m_iconPreferences;
}
ShowcaseSettings *ThemeController::showcase() const
{
    return m_showcase;
}
WeatherEffectSettings *ThemeController::weatherEffects() const
{
    return m_weatherEffects;
}

QString ThemeController::recipeID(const ThemeRecipe &recipe)
{
    return World::computeRecipeID(recipe);
}

ThemeRecipe ThemeController::sanitized(const ThemeRecipe &recipe) const
{
    return RecipeSanitizer::sanitized(recipe, m_fonts.availableSet());
}

double ThemeController::elapsedSeconds(const QDateTime &start) const
{
    return start.msecsTo(m_clock.now()) / 1000.0;
}

std::optional<AppearanceResolution> ThemeController::worldOption(AppearanceOption option,
                                                                 const QString &recipeID) const
{
    if (!m_customization)
        return std::nullopt;
    const AppearanceSettings::Layers layers = m_customization->layers(recipeID);
    return resolve(option, layers.item, layers.world, layers.global);
}

AppSymbolWorld ThemeController::appSymbolWorld(const ThemeRecipe &recipe,
                                               const ThemeRecipe &sanitizedRecipe) const
{
    return AppSymbolWorld{recipeID(recipe), recipe.name, sanitizedRecipe.art.value_or(ThemeArt()),
                          sanitizedRecipe.palette};
}

SceneFolderWorld ThemeController::sceneFolderWorldOf(const ThemeRecipe &recipe,
                                                     const ThemeRecipe &sanitizedRecipe) const
{
    SceneFolderWorld world;
    world.recipeID = recipeID(recipe);
    world.name = recipe.name;
    world.art = sanitizedRecipe.art.value_or(ThemeArt());
    world.palette = sanitizedRecipe.palette;
    return world;
}

// ---------------------------------------------------------------------------------------------
// Staging and the reveal in parts

QCoro::Task<> ThemeController::stageWorld(ThemeRecipe recipe, std::optional<QString> wish)
{
    QPointer<ThemeController> self = this;
    if (!artRequest(recipe, false)) {
        co_await applyWorld(recipe, wish, std::nullopt);
        co_return;
    }
    const bool cached = co_await hasCachedArt(recipe);
    if (!self)
        co_return;
    if (cached) {
        co_await applyWorld(recipe, wish, std::nullopt);
        co_return;
    }
    // Painting takes long: the new world becomes current in the history while the installed
    // style stays, so the previous world remains on screen until the reveal.
    m_explicitApplyPending = true;
    recordStagedWorld(recipe, wish);
    m_stagedRecipeID = recipeID(recipe);
    themeLogInfo(
        QStringLiteral("Staged a new world; the current one stays on screen while it is painted"));
}

QCoro::Task<bool> ThemeController::hasCachedArt(ThemeRecipe recipe)
{
    const std::optional<ArtRequest> request = artRequest(recipe, false);
    if (!request)
        co_return false;
    // No braced lists in coroutine bodies: g++ 12 rejects their backing arrays there.
    QStringList ids;
    ids.append(m_artProducer.cacheKey(*request));
    const std::shared_ptr<const ThemeArtwork> artwork = co_await themeLoadArt(
        &m_artProducer.cache(), ids);
    co_return artwork != nullptr;
}

QStringList ThemeController::cachedArtIDs(const ThemeRecipe &recipe) const
{
    const std::optional<ArtRequest> request = artRequest(recipe, false);
    if (!request)
        return {};
    // The entry's own painting goes first: it may differ from the one the request names (a
    // Library wallpaper put into the world), and it is the one the user last saw.
    QStringList ids;
    const ThemeHistoryEntry &entry = m_history.currentEntry();
    if (entry.recipe == recipe && entry.artID)
        ids.append(*entry.artID);
    ids.append(m_artProducer.cacheKey(*request));
    return ids;
}

QCoro::Task<std::shared_ptr<const ThemeArtwork>> ThemeController::cachedArtwork(ThemeRecipe recipe)
{
    const QStringList ids = cachedArtIDs(recipe);
    if (ids.isEmpty())
        co_return std::shared_ptr<const ThemeArtwork>();
    QPointer<ThemeController> self = this;
    ++m_artShowsUnderWay;
    const auto done = qScopeGuard([self] {
        if (self)
            --self->m_artShowsUnderWay;
    });
    // A prefetch serves one reading only, so a painting changed later is read afresh.
    const TaskHandle<std::shared_ptr<const ThemeArtwork>> prefetched = std::exchange(
        m_prefetchedArt, {});
    if (prefetched.isValid() && std::exchange(m_prefetchedArtIDs, {}) == ids)
        co_return co_await prefetched.result();
    co_return co_await themeLoadArt(&m_artProducer.cache(), ids);
}

void ThemeController::prefetchCurrentLook()
{
    const QStringList ids = cachedArtIDs(m_history.currentRecipe());
    if (ids.isEmpty() || m_prefetchedArt.isValid())
        return;
    const ArtCache *cache = &m_artProducer.cache();
    const QList<QSizeF> sizes = displaySizes();
    QPointer<WallpaperImageCache> wallpapers = &m_wallpapers;
    m_prefetchedArtIDs = ids;
    m_prefetchedArt = TaskHandle<std::shared_ptr<const ThemeArtwork>>::start(
        [cache, ids, sizes, wallpapers](CancelToken) {
            return prefetchArt(cache, ids, sizes, wallpapers);
        });
    m_lookAheadID = recipeID(m_history.currentRecipe());
    m_lookAhead = TaskHandle<std::optional<MadeLook>>::start(
        [self = QPointer(this), recipe = m_history.currentRecipe(),
         art = m_prefetchedArt](CancelToken) { return makeLookAhead(self, recipe, art); });
}

QCoro::Task<std::optional<ThemeController::MadeLook>>
ThemeController::makeLookAhead(QPointer<ThemeController> self, ThemeRecipe recipe,
                               TaskHandle<std::shared_ptr<const ThemeArtwork>> art)
{
    if (!self)
        co_return std::nullopt;
    // The world's parts are read beside its painting: they need it only to be shown with it.
    const LookParts parts = self->startLookParts(recipe, true, false);
    const std::shared_ptr<const ThemeArtwork> artwork = co_await art.result();
    if (!self || !artwork)
        co_return std::nullopt;
    co_return co_await self->makeLook(std::move(recipe), artwork, parts);
}

QCoro::Task<std::optional<ThemeController::MadeLook>>
ThemeController::takeLookAhead(ThemeRecipe recipe, std::shared_ptr<const ThemeArtwork> artwork)
{
    const TaskHandle<std::optional<MadeLook>> ahead = std::exchange(m_lookAhead, {});
    if (!ahead.isValid() || !artwork || std::exchange(m_lookAheadID, {}) != recipeID(recipe))
        co_return std::nullopt;
    QPointer<ThemeController> self = this;
    std::optional<MadeLook> look;
    try {
        look = co_await ahead.result();
    } catch (...) {
        // Made afresh by the show that asked for it.
    }
    if (!self || !look || look->style.artwork != artwork || look->style.worldID != recipeID(recipe)
        || look->displaySizes != displaySizes())
        co_return std::nullopt;
    co_return look;
}

void ThemeController::startInCurrentLook()
{
    if (m_shownRecipeID)
        return;
    const ThemeRecipe &recipe = m_history.currentRecipe();
    // The whole look is ready: the start shows the world as it is, and its first show is this.
    if (const std::optional<MadeLook> *ahead = m_lookAhead.finishedValue();
        ahead && *ahead && (*ahead)->style.worldID == recipeID(recipe)
        && (*ahead)->displaySizes == displaySizes()) {
        MadeLook look = **ahead;
        m_lookAhead = {};
        m_startHoldsNews = true;
        installLook(std::move(look), recipe);
        return;
    }
    // Only the manifest is read here, a few hundred bytes: the painting itself is decoded on
    // the workers and comes with the first show.
    std::optional<ArtAnalysis> analysis;
    for (const QString &id : cachedArtIDs(recipe)) {
        if (const std::optional<ArtCache::Manifest> manifest = m_artProducer.cache().manifest(id)) {
            analysis = manifest->analysis;
            break;
        }
    }
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    const ThemeRecipe look = analysis ? PaletteHarmonizer::harmonize(sanitizedRecipe, *analysis)
                                      : sanitizedRecipe;
    DesktopStyle style = m_mapper.map(look);
    style.palette = look.palette;
    style.worldID = recipeID(recipe);
    style = applyWorldOptions(style, analysis.has_value());
    style = applyDesktopIcons(style);
    // The painting, when already read, is in the first frames too: the first show then changes
    // nothing on screen.
    if (const std::shared_ptr<const ThemeArtwork> *artwork = m_prefetchedArt.finishedValue();
        analysis && artwork && *artwork)
        style.artwork = *artwork;
    // Without a world the desktop counts this as the starting look, which the first show
    // replaces at once instead of fading over it.
    style.worldID.reset();
    m_startAwaitsPainting = analysis.has_value();
    m_lookDisplaySizes = displaySizes();
    m_appearance->setStyle(style);
}

QCoro::Task<std::shared_ptr<const ThemeArtwork>>
ThemeController::prefetchArt(const ArtCache *cache, QStringList ids, QList<QSizeF> sizes,
                             QPointer<WallpaperImageCache> wallpapers)
{
    std::shared_ptr<const ThemeArtwork> artwork = co_await themeLoadArt(cache, ids);
    // The screens' pictures too: the show then finds them stored, or being made.
    for (const QSizeF &size : sizes) {
        if (!artwork || !wallpapers)
            break;
        co_await wallpapers->prepareArt(artwork, size);
    }
    co_return artwork;
}

void ThemeController::recordStagedWorld(const ThemeRecipe &recipe,
                                        const std::optional<QString> &wish)
{
    ThemeHistory next = m_history;
    next.push(recipe, wish, m_clock.now());
    setHistory(next);
    saveHistory();
}

QCoro::Task<ArtResult> ThemeController::paintInParts(ThemeRecipe recipe, ArtRequest request,
                                                     ArtProducing *producer)
{
    QPointer<ThemeController> self = this;
    const Clock *clock = &m_clock;
    Sleeper *sleeper = &m_sleeper;
    const QDateTime start = clock->now();
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);

    // The parts are tasks of their own, not children of the reveal: nothing cancels them and
    // they outlive it, publishing late results through their coordinators.
    const TaskHandle<double> objects = TaskHandle<double>::start(
        [self, recipe, sanitizedRecipe, start](CancelToken) {
            return paintObjectsPart(self, recipe, sanitizedRecipe, start);
        });
    const TaskHandle<double> folders = TaskHandle<double>::start(
        [self, recipe, sanitizedRecipe, start](CancelToken) {
            return paintFoldersPart(self, recipe, sanitizedRecipe, start);
        });

    ArtResult result = co_await producer->paint(std::move(request));
    const double wallpaper = start.msecsTo(clock->now()) / 1000.0;

    const TaskHandle<void> recorder = TaskHandle<void>::start(
        [self, objects, folders, wallpaper](CancelToken) {
            return recordRevealParts(self, objects, folders, wallpaper);
        });
    const bool everything = co_await recorder.finishesWithin(
        std::chrono::duration_cast<std::chrono::milliseconds>(revealGraceLimit), *sleeper);

    const double total = start.msecsTo(clock->now()) / 1000.0;
    themeLogInfo(QStringLiteral("New world ready in %1 (wallpaper %2); %3")
                     .arg(themeDurationText(total), themeDurationText(wallpaper),
                          everything ? QStringLiteral("everything painted")
                                     : QStringLiteral(
                                         "revealed at the grace limit, the rest still painting")));
    if (self)
        self->m_lastRevealSeconds = total;
    co_return result;
}

QCoro::Task<double> ThemeController::paintObjectsPart(QPointer<ThemeController> self,
                                                      ThemeRecipe recipe,
                                                      ThemeRecipe sanitizedRecipe, QDateTime start)
{
    if (!self)
        co_return 0.0;
    const Clock *clock = &self->m_clock;
    QPointer<WorldSymbolPainting> symbols = self->m_appSymbols;
    if (!symbols || !sanitizedRecipe.art
        || resolvedAppIcons(sanitizedRecipe).style != DockAppIconStyle::Painted)
        co_return start.msecsTo(clock->now()) / 1000.0;

    // The Dock's apps and the minimized windows' tile.
    QList<PaintedApp> apps;
    const QStringList paths = self->dockAppPaths();
    for (const QString &path : paths)
        apps.append(PaintedApp::fromBundlePath(path));
    apps.append(PaintedApp{themeMinimizedKey, themeMinimizedFunction, AppSymbolCategory::Files});
    QCoro::Task<> painting = symbols->paintObjects(self->appSymbolWorld(recipe, sanitizedRecipe),
                                                   std::move(apps));
    co_await std::move(painting);
    co_return start.msecsTo(clock->now()) / 1000.0;
}

QCoro::Task<double> ThemeController::paintFoldersPart(QPointer<ThemeController> self,
                                                      ThemeRecipe recipe,
                                                      ThemeRecipe sanitizedRecipe, QDateTime start)
{
    if (!self)
        co_return 0.0;
    const Clock *clock = &self->m_clock;
    QPointer<WorldFolderPainting> scenes = self->m_sceneFolders;
    const QString id = recipeID(recipe);
    if (scenes && sanitizedRecipe.art && scenes->showsSceneFolders(id)) {
        co_await scenes->paintScenes(self->sceneFolderWorldOf(recipe, sanitizedRecipe));
    }
    co_return start.msecsTo(clock->now()) / 1000.0;
}

QCoro::Task<> ThemeController::recordRevealParts(QPointer<ThemeController> self,
                                                 TaskHandle<double> objects,
                                                 TaskHandle<double> folders,
                                                 double wallpaperSeconds)
{
    const double objectSeconds = co_await objects.result();
    const double folderSeconds = co_await folders.result();
    if (self)
        self->m_lastRevealParts = RevealParts{wallpaperSeconds, objectSeconds, folderSeconds};
}

// ---------------------------------------------------------------------------------------------
// Showing worlds and moving through the history

QCoro::Task<> ThemeController::applyLook(ThemeRecipe recipe,
                                         std::shared_ptr<const ThemeArtwork> artwork,
                                         bool mayPaintScenes)
{
    QPointer<ThemeController> self = this;
    const bool withArt = artwork != nullptr;
    if (withArt)
        ++m_artShowsUnderWay;
    const auto done = qScopeGuard([self, withArt] {
        if (self && withArt)
            --self->m_artShowsUnderWay;
    });
    // Calls may overtake each other while they wait below; only the newest may install, or a
    // slow older one would put a world back that the user has already left.
    const qint64 call = ++m_lookCalls;
    std::optional<MadeLook> look = co_await takeLookAhead(recipe, artwork);
    if (!self)
        co_return;
    if (!look) {
        // Named, not a temporary inside the co_await: GCC 12 destroys such a temporary argument
        // a second time after the coroutine that took it has already freed it.
        LookParts parts = startLookParts(recipe, artwork != nullptr, mayPaintScenes);
        look = co_await makeLook(recipe, artwork, std::move(parts));
    }
    if (!self || !look || call != m_lookCalls)
        co_return;
    installLook(std::move(*look), recipe);
}

ThemeController::LookParts ThemeController::startLookParts(const ThemeRecipe &recipe, bool withArt,
                                                           bool mayPaintScenes)
{
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    const bool painted = withArt
                         && resolvedAppIcons(sanitizedRecipe).style == DockAppIconStyle::Painted;
    LookParts parts;
    parts.symbols = TaskHandle<std::shared_ptr<const AppSymbolSet>>::start(
        [this, recipe, sanitizedRecipe, painted](CancelToken) {
            return syncAppSymbols(recipe, sanitizedRecipe, painted);
        });
    parts.frame = TaskHandle<std::shared_ptr<const WidgetFrameArt>>::start(
        [this, recipe, sanitizedRecipe, withArt](CancelToken) {
            return syncWidgetFrame(recipe, sanitizedRecipe, withArt);
        });
    if (withArt && sanitizedRecipe.art) {
        parts.scenes = TaskHandle<std::shared_ptr<const SceneVignetteSet>>::start(
            [folders = m_sceneFolders, world = sceneFolderWorldOf(recipe, sanitizedRecipe),
             mayPaintScenes](CancelToken) {
                return switchSceneFolders(folders, world, mayPaintScenes);
            });
    }
    return parts;
}

QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
ThemeController::switchSceneFolders(QPointer<WorldFolderPainting> folders, SceneFolderWorld world,
                                    bool mayPaintScenes)
{
    if (!folders)
        co_return std::shared_ptr<const SceneVignetteSet>();
    // Named, not converted inside the co_await: GCC 12 destroys such a temporary twice.
    std::optional<SceneFolderWorld> switched = std::move(world);
    co_return co_await folders->switchWorld(std::move(switched), mayPaintScenes);
}

QCoro::Task<std::optional<ThemeController::MadeLook>>
ThemeController::makeLook(ThemeRecipe recipe, std::shared_ptr<const ThemeArtwork> artwork,
                          LookParts parts)
{
    QPointer<ThemeController> self = this;
    const QString id = recipeID(recipe);

    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    const ThemeRecipe look = artwork ? PaletteHarmonizer::harmonize(sanitizedRecipe,
                                                                    artwork->analysis())
                                     : sanitizedRecipe;
    DesktopStyle style = m_mapper.map(look);
    style.artwork = artwork;

    style.appSymbols = co_await parts.symbols.result();
    if (!self)
        co_return std::nullopt;
    const std::shared_ptr<const WidgetFrameArt> frame = co_await parts.frame.result();
    if (!self)
        co_return std::nullopt;
    m_pendingWidgetFrame.reset();
    if (style.widgetFrame) {
        const std::optional<WidgetFrameTokens> &shown = m_appearance->style().widgetFrame;
        if (!frame && shown && shown->art && widgetFramePaintingFor(recipeID(recipe))) {
            // The world's frame is still being painted: the widgets keep the frame they show,
            // with its text colours, until it comes, rather than show the bare material and
            // then the painting, two looks in a moment.
            m_pendingWidgetFrame = style.widgetFrame;
            style.widgetFrame = shown;
        } else {
            style.widgetFrame = style.widgetFrame->withArt(frame);
        }
    }

    if (parts.scenes.isValid()) {
        style.sceneFolders = co_await parts.scenes.result();
        if (!self)
            co_return std::nullopt;
    }
    style.worldID = id;
    style.palette = look.palette;
    style = applyWorldOptions(style, artwork != nullptr);
    style = applyDesktopIcons(style);

    // Warm the wallpaper for every display so the wallpaper layer draws at once on install.
    const QList<QSizeF> sizes = displaySizes();
    // The displays this look is made for: a change of them from here on makes the look again,
    // in a newer call that takes this one's place.
    m_lookDisplaySizes = sizes;
    for (const QSizeF &size : sizes) {
        QPointer<WallpaperImageCache> wallpapers = &m_wallpapers;
        if (!wallpapers)
            break;
        if (artwork)
            co_await wallpapers->prepareArt(artwork, size);
        else
            co_await wallpapers->prepareImage(style.wallpaper, size);
        if (!self)
            co_return std::nullopt;
    }
    std::optional<MadeLook> made = MadeLook{std::move(style), frame, sizes};
    co_return made;
}

void ThemeController::installLook(MadeLook look, const ThemeRecipe &recipe)
{
    const QString id = recipeID(recipe);
    const QString name = recipe.name;
    DesktopStyle &style = look.style;
    // The frame's painting may have ended while the look was being made, before the world was
    // shown and could take what it gave: the world takes it now, the frame or, where the
    // painting gave up, its bare material.
    if (!look.frame && style.widgetFrame) {
        const WorldFramePainting *frames = m_widgetFrames;
        if (std::shared_ptr<const WidgetFrameArt> late = frames ? frames->art() : nullptr;
            late && late->recipeID() == id) {
            style.widgetFrame = std::exchange(m_pendingWidgetFrame, std::nullopt)
                                    .value_or(*style.widgetFrame)
                                    .withArt(std::move(late));
        } else if (m_pendingWidgetFrame && !widgetFramePaintingFor(id)) {
            style.widgetFrame = std::exchange(m_pendingWidgetFrame, std::nullopt);
        }
    }
    const bool wasStaged = m_stagedRecipeID == id;
    m_stagedRecipeID.reset();
    m_shownRecipeID = id;
    m_lookDisplaySizes = look.displaySizes;
    m_appearance->apply(style, wasStaged);
    if (const std::shared_ptr<const ThemeArtwork> &artwork = style.artwork) {
        // Every screen's picture is made: the painting is needed again only to make them anew
        // (another display, scale or focus), which reads it again. Held a while longer for what
        // follows a show at once (the folder paintings' check, a living world, a thumbnail).
        QTimer::singleShot(
            WallpaperImageCache::settleDelay, this,
            [shown = std::weak_ptr<const ThemeArtwork>(artwork)] {
                if (const std::shared_ptr<const ThemeArtwork> artwork = shown.lock()) {
                    artwork->letGoOfWallpaper();
                    returnFreedPictureMemory();
                }
            });
    }
    m_unannouncedShow = name;
    if (!m_startHoldsNews)
        announceShownWorld();
}

void ThemeController::announceShownWorld()
{
    const std::optional<QString> name = std::exchange(m_unannouncedShow, std::nullopt);
    if (!name)
        return;
    // Read before the news: its listeners may show another look.
    const DesktopStyle &style = m_appearance->style();
    const QString id = style.worldID.value_or(QString());
    const bool withArt = style.artwork != nullptr;
    Q_EMIT desktopCue();
    Q_EMIT worldPresented();
    Q_EMIT worldShown(id);
    themeLogInfo(QStringLiteral("Showing theme “%1”%2")
                     .arg(*name, withArt ? QStringLiteral(" with art") : QString()));
}

QCoro::Task<bool> ThemeController::applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                              std::optional<QString> artID)
{
    QPointer<ThemeController> self = this;
    m_explicitApplyPending = true;
    ThemeHistory next = m_history;
    next.push(recipe, wish, m_clock.now());
    setHistory(next);
    if (artID)
        setCurrentArtID(*artID);
    saveHistory();
    co_await showCurrentWorld();
    if (!self)
        co_return false;
    const bool shown = !recipe.art || m_appearance->style().artwork != nullptr;
    setArtActivity(ArtActivity::idle());
    co_return shown;
}

QCoro::Task<bool> ThemeController::undo()
{
    ThemeHistory next = m_history;
    const bool moved = next.stepBack().has_value();
    QCoro::Task<bool> step = showHistoryStep(std::move(next), moved);
    co_return co_await std::move(step);
}

QCoro::Task<bool> ThemeController::redo()
{
    ThemeHistory next = m_history;
    const bool moved = next.stepForward().has_value();
    QCoro::Task<bool> step = showHistoryStep(std::move(next), moved);
    co_return co_await std::move(step);
}

// Undo and redo: the history after the step is kept either way (an unchanged one notifies
// nobody); only a step that moved is saved and shown.
QCoro::Task<bool> ThemeController::showHistoryStep(ThemeHistory next, bool moved)
{
    setHistory(next);
    if (!moved)
        co_return false;
    m_explicitApplyPending = true;
    saveHistory();
    co_await showCurrentWorld();
    co_return true;
}

QCoro::Task<bool> ThemeController::reset(std::optional<QString> wish)
{
    if (m_history.currentRecipe() == m_history.entries.first().recipe)
        co_return false;
    ThemeHistory next = m_history;
    next.resetToFirst(wish, m_clock.now());
    setHistory(next);
    m_explicitApplyPending = true;
    saveHistory();
    co_await showCurrentWorld();
    co_return true;
}

QCoro::Task<> ThemeController::showCurrentWorld()
{
    QPointer<ThemeController> self = this;
    const qint64 token = ++m_paintToken;
    const ThemeRecipe recipe = m_history.currentRecipe();
    const std::shared_ptr<const ThemeArtwork> artwork = co_await cachedArtwork(recipe);
    if (!self || m_paintToken != token)
        co_return;
    co_await applyLook(recipe, artwork, false);
    if (!self)
        co_return;
    if (artwork)
        setArtActivity(ArtActivity::idle());
    designDockIfNeeded();
}

QCoro::Task<> ThemeController::setDockAppIconStyle(DockAppIconStyle style)
{
    const ThemeRecipe recipe = m_history.currentRecipe();
    // The dock the world shows: a plain palette dock left by the recipe model is not it, and a
    // style written into that one would never be read.
    ThemeDock dock = resolvedDock(recipe);
    const DockAppIcons current = resolvedAppIcons(recipe);
    dock.appIcons = DockAppIcons{style, current.tint, current.tintStrength};
    ThemeHistory next = m_history;
    next.replaceCurrentDock(dock);
    setHistory(next);
    saveHistory();
    saveToMyWorlds();
    co_await applyLook(m_history.currentRecipe(), m_appearance->style().artwork, false);
}

void ThemeController::saveHistory()
{
    // The store logs its own failure; the operation goes on with the history in memory, which
    // the next successful save writes whole.
    m_store.save(m_history);
}

void ThemeController::saveToMyWorlds()
{
    const ThemeHistoryEntry &entry = m_history.currentEntry();
    if (entry.recipe == m_history.entries.first().recipe || !m_worldRecorder)
        return;
    m_worldRecorder->record(entry.recipe, entry.wish, entry.artID);
}

void ThemeController::setCurrentArtID(const QString &artID)
{
    ThemeHistory next = m_history;
    next.currentEntry().artID = artID;
    setHistory(next);
}

// ---------------------------------------------------------------------------------------------
// Painting entry points

QCoro::Task<ArtPaintResult> ThemeController::paintCurrentWorld(bool paintingAllowed)
{
    // The start's first call: the desktop and the Dock run, and may hear of the world shown.
    const bool startShown = std::exchange(m_startHoldsNews, false);
    announceShownWorld();
    QPointer<ThemeController> self = this;
    const qint64 token = ++m_paintToken;
    const ThemeRecipe recipe = m_history.currentRecipe();
    ArtProducing *producer = &m_artProducer;
    const std::optional<ArtRequest> request = artRequest(recipe, false);
    if (!request) {
        setArtActivity(ArtActivity::idle());
        co_return ArtPaintResult::notNeeded();
    }

    // A waiting portrait belongs to the staged world only; any other run drops it.
    std::optional<PersonPortrait> portrait;
    if (m_stagedRecipeID && *m_stagedRecipeID == recipeID(recipe))
        portrait = m_pendingPortrait;
    m_pendingPortrait.reset();

    if (portrait) {
        if (!paintingAllowed) {
            setArtActivity(ArtActivity::idle());
            co_return ArtPaintResult::notCached();
        }
        co_return co_await paintArt(*request, recipe, portrait, producer, token);
    }

    // The starting look may carry the painting before the world itself shows. A start that
    // showed the world whole showed it with the painting it reads first, the entry's own.
    const std::shared_ptr<const ThemeArtwork> &shown = m_appearance->style().artwork;
    const bool shownAtStart = startShown && shown && cachedArtIDs(recipe).contains(shown->id());
    if (shown && (shown->id() == producer->cacheKey(*request) || shownAtStart)
        && m_shownRecipeID == recipeID(recipe))
        co_return ArtPaintResult::cached();

    const std::shared_ptr<const ThemeArtwork> artwork = co_await cachedArtwork(recipe);
    if (!self || m_paintToken != token)
        co_return ArtPaintResult::superseded();
    if (artwork) {
        co_await showArtwork(artwork, recipe, false);
        co_return ArtPaintResult::cached();
    }
    if (!paintingAllowed) {
        // Nothing on screen yet (the start): the world shows with its colours and fonts until
        // its painting is made.
        if (!m_shownRecipeID) {
            co_await applyLook(recipe, nullptr, false);
            if (!self)
                co_return ArtPaintResult::notCached();
        }
        setArtActivity(ArtActivity::idle());
        co_return ArtPaintResult::notCached();
    }
    co_return co_await paintArt(*request, recipe, portrait, producer, token);
}

QCoro::Task<ArtPaintResult> ThemeController::paintArt(ArtRequest request, ThemeRecipe recipe,
                                                      std::optional<PersonPortrait> portrait,
                                                      ArtProducing *producer, qint64 token)
{
    QPointer<ThemeController> self = this;
    setArtActivity(ArtActivity::painting(m_clock.now()));
    const QString id = recipeID(recipe);
    const bool newWorld = m_stagedRecipeID == id || !m_history.currentEntry().artID;
    if (std::optional<ArtRequest> rebuilt = artRequest(recipe, true))
        request = *rebuilt;
    request.portrait = portrait;

    std::optional<ArtResult> result;
    std::optional<ImageGenerationError> failure;
    try {
        if (newWorld) {
            if (m_beginNewWorld)
                co_await m_beginNewWorld(recipe);
            if (self)
                result = co_await paintInParts(recipe, request, producer);
        } else {
            result = co_await producer->paint(request);
        }
    } catch (const ImageGenerationError &error) {
        failure = error;
    }
    if (!self)
        co_return failure ? ArtPaintResult::failed(*failure) : ArtPaintResult::superseded();

    if (result) {
        if (portrait)
            Q_EMIT portraitPainted(result->artwork->id());
        if (m_paintToken != token)
            co_return ArtPaintResult::superseded();
        const bool kept = result->notKept.isEmpty();
        co_await showArtwork(result->artwork, recipe, true, kept);
        if (!kept)
            themeLogError(
                QStringLiteral("The paintings could not be kept: %1").arg(result->notKept));
        co_return ArtPaintResult::painted(result->stats, result->notKept);
    }

    if (!failure || m_paintToken != token)
        co_return ArtPaintResult::superseded();
    // A staged world that cannot be painted must not stay current yet unshown for good: show it
    // with its colours and fonts, which is what the reply promises.
    if (m_stagedRecipeID == id) {
        co_await applyLook(recipe, nullptr, false);
        if (!self)
            co_return ArtPaintResult::failed(*failure);
    }
    setArtActivity(
        ArtActivity::failed(ArtPaintResult::failureReply(*failure, m_modelAccess.get())));
    themeLogError(QStringLiteral("Art failed: %1").arg(failure->description()));
    co_return ArtPaintResult::failed(*failure);
}

QCoro::Task<> ThemeController::showArtwork(std::shared_ptr<const ThemeArtwork> artwork,
                                           ThemeRecipe recipe, bool fresh, bool kept)
{
    QPointer<ThemeController> self = this;
    if (fresh)
        Q_EMIT newWorldShown();
    // Art that is not on disk is shown, never recorded: no world may refer to it.
    if (kept && m_history.currentEntry().artID != artwork->id()) {
        setCurrentArtID(artwork->id());
        saveHistory();
    }
    co_await applyLook(recipe, artwork, fresh);
    if (self)
        setArtActivity(ArtActivity::idle());
}

// ---------------------------------------------------------------------------------------------
// Art-side helpers

std::optional<ArtRequest> ThemeController::artRequest(const ThemeRecipe &recipe,
                                                      bool withPreferences) const
{
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    if (!sanitizedRecipe.art)
        return std::nullopt;
    double scale = sanitizedRecipe.icons.sizeScale;
    if (withPreferences && m_iconPreferences) {
        switch (m_iconPreferences->size()) {
        case DesktopIconSize::Small:
            scale = 0.75;
            break;
        case DesktopIconSize::Standard:
            break;
        case DesktopIconSize::Large:
            scale = 2.0;
            break;
        case DesktopIconSize::ExtraLarge:
            scale = 2.5;
            break;
        case DesktopIconSize::Showcase:
            // Showcase icons are 7.5 % of the display width; the zone is sized for 64-pt icons.
            if (const QList<QSizeF> sizes = displaySizes(); !sizes.isEmpty())
                scale = sizes.first().width() * 0.075 / 64.0;
            break;
        }
    }
    ArtRequest request;
    request.art = *sanitizedRecipe.art;
    request.palette = sanitizedRecipe.palette;
    request.alignment = sanitizedRecipe.grid.alignment;
    request.iconZone = themeIconZone(scale, sanitizedRecipe.grid.density);
    request.lanes = withPreferences && designedLanes(recipe);
    return request;
}

bool ThemeController::designedLanes(const ThemeRecipe &recipe) const
{
    if (!m_showcase)
        return false;
    const QString id = recipeID(recipe);
    if (const std::optional<AppearanceResolution> lanes = worldOption(
            AppearanceOption::DesignedLanes, id);
        lanes && lanes->source == AppearanceOptionLayer::World)
        return lanes->value == QLatin1String("true");
    const bool base = (m_iconPreferences && m_iconPreferences->size() == DesktopIconSize::Showcase)
                      || m_showcase->appliesToNewWorlds();
    return m_showcase->lanes().value(id, base);
}

QCoro::Task<DesktopStyle> ThemeController::previewWorld(ThemeRecipe recipe,
                                                        std::optional<QString> artID)
{
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    std::shared_ptr<const ThemeArtwork> artwork;
    if (const std::optional<ArtRequest> request = artRequest(recipe, false)) {
        QStringList ids;
        if (artID)
            ids.append(*artID);
        ids.append(m_artProducer.cacheKey(*request));
        // Only values are touched after the wait, so no check of the engine is needed.
        const FontCatalog fonts = m_fonts;
        // The world on screen lends its painting: read again, it would be a second decoded copy
        // held while the preview is drawn.
        if (const std::shared_ptr<const ThemeArtwork> &shown = m_appearance->style().artwork;
            shown && shown->id() == ids.first())
            artwork = shown;
        else
            artwork = co_await themeLoadArt(&m_artProducer.cache(), ids);
        const ThemeRecipe look = artwork ? PaletteHarmonizer::harmonize(sanitizedRecipe,
                                                                        artwork->analysis())
                                         : sanitizedRecipe;
        DesktopStyle style = ThemeStyleMapper{fonts}.map(look);
        style.artwork = artwork;
        co_return style;
    }
    DesktopStyle style = m_mapper.map(sanitizedRecipe);
    co_return style;
}

bool ThemeController::canPaintFolderPictures(const ThemeRecipe &recipe) const
{
    if (!m_sceneFolders)
        return false;
    const QString id = recipeID(recipe);
    return m_sceneFolders->showsSceneFolders(id)
           && !m_sceneFolders->paintingRecipeIDs().contains(id) && sanitized(recipe).art
           && !m_sceneFolders->loadRecord(id);
}

QCoro::Task<std::shared_ptr<const AppSymbolSet>>
ThemeController::syncAppSymbols(ThemeRecipe recipe, ThemeRecipe sanitizedRecipe, bool painted)
{
    QPointer<WorldSymbolPainting> symbols = m_appSymbols;
    if (!symbols)
        co_return std::shared_ptr<const AppSymbolSet>();
    if (painted && sanitizedRecipe.art)
        co_return co_await symbols->switchWorld(appSymbolWorld(recipe, sanitizedRecipe));
    co_return co_await symbols->switchWorld(std::nullopt);
}

QCoro::Task<std::shared_ptr<const WidgetFrameArt>>
ThemeController::syncWidgetFrame(ThemeRecipe recipe, ThemeRecipe sanitizedRecipe, bool hasArt)
{
    QPointer<WorldFramePainting> frames = m_widgetFrames;
    if (!frames)
        co_return std::shared_ptr<const WidgetFrameArt>();
    const std::optional<QString> description = widgetFramePhrase(sanitizedRecipe);
    if (hasArt && sanitizedRecipe.art && description) {
        // Named, not a temporary inside the co_await: GCC 12 destroys such a temporary argument
        // a second time after the coroutine that took it has already freed it.
        std::optional<WidgetFrameRequest> request = WidgetFrameRequest{
            recipeID(recipe), *description, *sanitizedRecipe.art, sanitizedRecipe.palette};
        QCoro::Task<std::shared_ptr<const WidgetFrameArt>> preparing = frames->prepare(
            std::move(request));
        co_return co_await std::move(preparing);
    }
    // No frame for this world: the painter lets the previous world's go.
    QCoro::Task<std::shared_ptr<const WidgetFrameArt>> clearing = frames->prepare(std::nullopt);
    co_return co_await std::move(clearing);
}

DesktopStyle ThemeController::applyWorldOptions(DesktopStyle style, bool painted) const
{
    const QString id = style.worldID.value_or(QString());
    const auto value = [this, &id](AppearanceOption option) {
        return worldOption(option, id).value_or(AppearanceResolution()).value;
    };
    const QString frame = value(AppearanceOption::FrameMaterial);
    const std::optional<FolderFrameMaterial> worldMaterial = style.sceneFolders
                                                                 ? style.sceneFolders->material
                                                                 : std::nullopt;
    style.sceneFolderTokens = SceneFolderTokens::resolved(frame, worldMaterial, style.palette);

    std::optional<DockShelf> shelf;
    if (m_customization) {
        if (const std::optional<ThemeColor> accent = ThemeColor::initHex(
                value(AppearanceOption::AccentColor)))
            style.dock.accentColor = *accent;
        shelf = enumFromRawValue<DockShelf>(value(AppearanceOption::ShelfMaterial));
    }
    if (shelf) {
        style.dock.shelf = *shelf;
        style.dock.frameMaterial.reset();
    } else if (painted) {
        QString name;
        if (FolderFramePresets::named(frame))
            name = frame;
        else if (worldMaterial)
            name = worldMaterial->name;
        style.dock.frameMaterial = DockFrameMaterial{style.sceneFolderTokens, style.sceneFolders,
                                                     name};
    }

    const QString edge = value(AppearanceOption::ShelfEdge);
    style.dock.shelfEdge = edge == QLatin1String("none")     ? DockShelfEdgeStyle::None
                           : edge == QLatin1String("ornate") ? DockShelfEdgeStyle::Ornate
                                                             : DockShelfEdgeStyle::Subtle;

    const QString weather = m_customization ? value(AppearanceOption::WeatherEffects)
                                            : QStringLiteral("off");
    AmbientEffect effect = AmbientEffect::None;
    if (weather == QLatin1String("suggested"))
        effect = style.suggestedAmbient.effect;
    else if (weather != QLatin1String("off"))
        effect = enumFromRawValue<AmbientEffect>(weather).value_or(AmbientEffect::None);
    style.ambient = ThemeAmbient{effect, style.suggestedAmbient.intensity,
                                 style.suggestedAmbient.colors};
    return style;
}

std::pair<DesktopIconSize, bool> ThemeController::iconSizeOf(const QString &id) const
{
    const DesktopIconSize setting = m_iconPreferences ? m_iconPreferences->size()
                                                      : DesktopIconSize::Standard;
    if (const std::optional<AppearanceResolution> own = worldOption(AppearanceOption::IconSize, id);
        own && own->source == AppearanceOptionLayer::World)
        return {enumFromRawValue<DesktopIconSize>(own->value).value_or(setting), true};
    return {setting, false};
}

DesktopStyle ThemeController::applyDesktopIcons(DesktopStyle style) const
{
    if (!m_iconPreferences)
        return style;
    const QString id = recipeID(m_history.currentRecipe());
    const bool scenes = style.sceneFolders && m_sceneFolders
                        && m_sceneFolders->showsSceneFolders(id);

    const auto [size, worldOwnSize] = iconSizeOf(id);

    std::optional<DesktopNameVisibility> names;
    if (const std::optional<AppearanceResolution> labels = worldOption(AppearanceOption::Labels,
                                                                       id);
        labels && labels->source == AppearanceOptionLayer::World) {
        names = enumFromRawValue<DesktopNameVisibility>(labels->value);
    } else {
        names = m_iconPreferences->names();
        if (!names && scenes)
            names = DesktopNameVisibility::OnHover;
    }

    const QList<QSizeF> displays = displaySizes();
    const std::optional<QSizeF> firstScreen = displays.isEmpty() ? std::nullopt
                                                                 : std::optional(displays.first());
    style = style.withIconChoices(size, names, firstScreen);

    const QString sizeText = QStringLiteral("%1 → %2 pt (setting %3, world's own %4)")
                                 .arg(themeSizeName(size))
                                 .arg(qRound(style.iconSize))
                                 .arg(themeSizeName(m_iconPreferences->size()))
                                 .arg(worldOwnSize ? QStringLiteral("true")
                                                   : QStringLiteral("false"));
    themeLogInfo(QStringLiteral("Desktop icons: %1, names %2")
                     .arg(sizeText, themePlacementName(style.labelPlacement)));
    return style;
}

// ---------------------------------------------------------------------------------------------
// Change handlers

void ThemeController::appSymbolsChanged(std::shared_ptr<const AppSymbolSet> set)
{
    if (!set)
        return;
    const QString current = recipeID(m_history.currentRecipe());
    if (m_appearance->style().dock.appIcons.style != DockAppIconStyle::Painted
        || set->recipeID != current || m_shownRecipeID != current)
        return;
    DesktopStyle style = m_appearance->style();
    style.appSymbols = std::move(set);
    m_appearance->apply(style, false);
}

void ThemeController::sceneFoldersChanged(std::shared_ptr<const SceneVignetteSet> set)
{
    const QString current = recipeID(m_history.currentRecipe());
    // While a world is staged the screen keeps the previous world; its scene updates wait.
    if (!set || set->recipeID != current || m_shownRecipeID != current || m_stagedRecipeID)
        return;
    // A task of its own, not inside the coordinator's callback, which may be mid-update.
    QTimer::singleShot(0, this, [this]() { reapplyCurrentLook(); });
}

void ThemeController::widgetFrameChanged(std::shared_ptr<const WidgetFrameArt> art)
{
    const QString current = recipeID(m_history.currentRecipe());
    if ((art && art->recipeID() != current) || m_shownRecipeID != current
        || !m_appearance->style().widgetFrame)
        return;
    // The frame the widgets waited for, or its painting gave up (no art): the world's own frame
    // from now on, painted or bare.
    const std::optional<WidgetFrameTokens> waiting = std::exchange(m_pendingWidgetFrame,
                                                                   std::nullopt);
    if (!art && !waiting)
        return;
    DesktopStyle style = m_appearance->style();
    style.widgetFrame = (waiting ? *waiting : *style.widgetFrame).withArt(std::move(art));
    m_appearance->apply(style, false);
}

bool ThemeController::widgetFramePaintingFor(const QString &id) const
{
    const WorldFramePainting *frames = m_widgetFrames;
    return frames && frames->isPainting(id);
}

// At the start the screen's size, the icon size and the settings settle while the world's
// painting is still being read, and from the moment the starting look is in place (the Dock
// reserves its strip before the reading begins). Nothing is on screen to show again yet, and
// the world's first show, with its painting, takes them as they are then; showing it now would
// draw the world without its painting first, then fade to it.
bool ThemeController::firstShowUnderWay() const
{
    return !m_shownRecipeID && (m_artShowsUnderWay > 0 || m_startAwaitsPainting);
}

QList<QSizeF> ThemeController::displaySizes() const
{
    return m_screenSizes ? m_screenSizes() : QList<QSizeF>();
}

QCoro::Task<> ThemeController::reapplyCurrentLook()
{
    if (firstShowUnderWay())
        co_return;
    co_await applyLook(m_history.currentRecipe(), m_appearance->style().artwork, false);
}

// ---------------------------------------------------------------------------------------------
// What the folder painter reads

std::optional<SceneFolderWorld> ThemeController::sceneFolderWorld(const QString &id) const
{
    const ThemeRecipe &recipe = m_history.currentRecipe();
    if (id != recipeID(recipe))
        return std::nullopt;
    const ThemeRecipe sanitizedRecipe = sanitized(recipe);
    if (!sanitizedRecipe.art)
        return std::nullopt;
    return sceneFolderWorldOf(recipe, sanitizedRecipe);
}

std::optional<QImage> ThemeController::shownWallpaper(const QString &id) const
{
    const std::shared_ptr<const ThemeArtwork> &artwork = m_appearance->style().artwork;
    if (!artwork || m_shownRecipeID != id || recipeID(m_history.currentRecipe()) != id)
        return std::nullopt;
    return artwork->wallpaper();
}

void ThemeController::iconPreferencesChanged()
{
    // A look made ahead holds the icon choices of before.
    m_lookAhead = {};
    if (m_stagedRecipeID)
        return;
    if (firstShowUnderWay())
        return;
    // The world and art on screen now are redrawn with the new icon size or name visibility.
    QTimer::singleShot(
        0, this,
        [this, recipe = m_history.currentRecipe(), artwork = m_appearance->style().artwork]() {
            if (firstShowUnderWay())
                return;
            applyLook(recipe, artwork, false);
        });
}

void ThemeController::displaysChanged()
{
    if (displaySizes() == m_lookDisplaySizes)
        return;
    // A world being staged takes the displays as they are when it shows.
    if (m_stagedRecipeID)
        return;
    if (iconSizeOf(recipeID(m_history.currentRecipe())).first != DesktopIconSize::Showcase)
        return;
    reapplyCurrentLook();
}

} // namespace brivel
