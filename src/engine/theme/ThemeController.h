// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontCatalog.h"
#include "art/pipeline/ArtActivity.h"
#include "art/pipeline/ArtRequest.h"
#include "look/DesktopStyle.h"
#include "look/history/ThemeHistory.h"
#include "look/history/ThemeHistoryStore.h"
#include "look/ThemeShowing.h"
#include "look/SceneFolderWorld.h"
#include "look/SceneFolderWorldReading.h"
#include "foundation/TaskHandle.h"
#include "recipe/ThemeRecipe.h"
#include "look/ThemeStyleMapper.h"
#include "look/AppearanceOption.h"
#include "look/customize/CustomizeViewInputs.h"
#include "art/prompts/AppSymbolWorld.h"
#include "look/DockObjectSnapshot.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class AppearanceSettings;
class ArtCache;
class ArtProducing;
class Clock;
class ConfirmationPrompting;
class DesktopAppearance;
class DesktopIconPreferences;
class DockDirecting;
class ModelAccess;
class NoticePresenting;
class PaintingProgressShowing;
class ShowcaseSettings;
class Sleeper;
class ThemeArtwork;
class WallpaperImageCache;
class WeatherEffectSettings;
class WidgetFrameArt;
class WorldFolderPainting;
class WorldFramePainting;
class WorldRecording;
class WorldSymbolPainting;
enum class DesktopAppearanceKind;
struct AppSymbolSet;
struct SceneVignetteSet;

/// The world engine: owns the current world (the theme history), knows which world is on screen
/// and which one is being painted, and drives every painter of a world. A new world whose art must
/// be painted is staged (current in the history while the previous world stays on screen) and
/// revealed when its wallpaper is ready; a world whose art is cached is shown at once.
///
/// Main thread only; asynchronous operations resume there and re-check that the engine still
/// exists after every wait. Observed: `history` (`historyChanged`) and `artActivity`
/// (`artActivityChanged`), each notifying only when the value differs. Its parts are given at its
/// making and not owned; QObjects among them are held weakly, the others must outlive the engine.
class ThemeController final
    : public ThemeShowing
    , public SceneFolderWorldReading
{
    Q_OBJECT
public:
    /// Timings of the last reveal in parts, in seconds from its start.
    struct RevealParts
    {
        double wallpaperSeconds = 0;
        double objectSeconds = 0;
        double folderSeconds = 0;

        friend bool operator==(const RevealParts &, const RevealParts &) = default;
    };

    /// How long a reveal waits for the Dock objects and folder pictures after the wallpaper.
    static constexpr std::chrono::seconds revealGraceLimit{25};

    /// Awaited before a new world's art is painted; fails only with ImageGenerationError.
    using BeginNewWorld = std::function<QCoro::Task<>(ThemeRecipe)>;
    /// The world's Animated/Still switch for a world identifier, when it has one.
    using WorldAnimation =
        std::function<std::optional<CustomizeViewInputs::Binding>(const QString &worldID)>;

    /// The parts the engine may be without. Without a painter that part of a world is not
    /// painted, without the asker nothing that costs is painted; the windows that show the
    /// engine's settings run it with none (and the engine's tests without each in turn).
    struct OptionalParts
    {
        WorldSymbolPainting *appSymbols = nullptr;
        WorldFramePainting *widgetFrames = nullptr;
        WorldFolderPainting *sceneFolders = nullptr;
        DesktopIconPreferences *iconPreferences = nullptr;
        ShowcaseSettings *showcase = nullptr;
        /// The appearance options of worlds and their items; without them nothing can be
        /// customised and every world shows its built-in options.
        AppearanceSettings *customization = nullptr;
        WeatherEffectSettings *weatherEffects = nullptr;
        /// My Worlds, where a world is kept when the user saves it; without it none is kept.
        WorldRecording *worldRecorder = nullptr;
        /// The account's announcement of a new world; none without an account to tell.
        BeginNewWorld beginNewWorld;
        /// Desktop-entry paths of the apps shown in the Dock, in Dock order; none: no Dock.
        std::function<QStringList()> dockAppPaths;
        /// The living worlds' switch of a world; none: no world can be animated.
        WorldAnimation worldAnimation;
        /// The designer of Docks for worlds without one of their own; without one, such worlds
        /// keep the derived dock.
        DockDirecting *dockDirector = nullptr;
        /// The asker of the engine's own paid questions and the presenter of its notices.
        ConfirmationPrompting *prompter = nullptr;
        NoticePresenting *notices = nullptr;
        /// How the models are reached, for the words of a painting that failed for want of
        /// access; none: the account's words.
        std::shared_ptr<const ModelAccess> modelAccess;
    };

    /// What the engine works with: these are always there, the optional parts may not be.
    struct Parts
    {
        ThemeHistoryStore store;
        FontCatalog fonts;
        WallpaperImageCache &wallpapers;
        /// The displays' sizes in points, the primary one first.
        std::function<QList<QSizeF>()> screenSizes;
        const Clock &clock;
        Sleeper &sleeper;
        ArtProducing &artProducer;
        OptionalParts optional;
    };

    /// Loads the history through the parts' store (the default recipe when there is no usable
    /// file) and makes the appearance from the current world's style. The engine takes the
    /// painters' change signals and the icon preferences' choices.
    explicit ThemeController(Parts parts, QObject *parent = nullptr);
    ~ThemeController() override;

    // Observed state.
    const ThemeHistory &history() const override { return m_history; }
    void setHistory(const ThemeHistory &history);
    const ArtActivity &artActivity() const override { return m_artActivity; }
    void setArtActivity(const ArtActivity &activity);

    /// The holder of the installed style (owned by the engine).
    DesktopAppearance *appearance() const override { return m_appearance; }
    /// The world staged and being painted but not yet shown, and the world whose style is
    /// installed (recipe identifiers).
    const std::optional<QString> &stagedRecipeID() const { return m_stagedRecipeID; }
    bool isStaging() const override { return m_stagedRecipeID.has_value(); }
    const std::optional<QString> &shownRecipeID() const { return m_shownRecipeID; }
    /// Diagnostics of the last reveal in parts.
    std::optional<double> lastRevealSeconds() const { return m_lastRevealSeconds; }
    const std::optional<RevealParts> &lastRevealParts() const { return m_lastRevealParts; }

    bool explicitApplyPending() const override { return m_explicitApplyPending; }
    void setExplicitApplyPending(bool pending) override { m_explicitApplyPending = pending; }
    const std::optional<PersonPortrait> &pendingPortrait() const override
    {
        return m_pendingPortrait;
    }
    void setPendingPortrait(std::optional<PersonPortrait> portrait) override;

    ArtProducing &artProducer() const { return m_artProducer; }

    /// The customisation settings; null without them (nothing can be customised) or once gone.
    AppearanceSettings *customization() const override;
    // The settings objects the settings window shows; each null without it or once gone.
    DesktopIconPreferences *iconPreferences() const override;
    ShowcaseSettings *showcase() const override;
    WeatherEffectSettings *weatherEffects() const override;
    const BeginNewWorld &beginNewWorld() const { return m_beginNewWorld; }

    // Staging and the reveal in parts.
    QCoro::Task<> stageWorld(ThemeRecipe recipe, std::optional<QString> wish) override;
    /// Whether the recipe's art (without preferences) is in the art cache.
    QCoro::Task<bool> hasCachedArt(ThemeRecipe recipe);
    /// The recipe's painting from the art cache: the current entry's own painting first (when the
    /// recipe is the current one), then the painting its request names. Never paints.
    QCoro::Task<std::shared_ptr<const ThemeArtwork>> cachedArtwork(ThemeRecipe recipe);
    /// The art identifiers `cachedArtwork` tries for `recipe`, in order; empty without art.
    QStringList cachedArtIDs(const ThemeRecipe &recipe) const;
    /// Pushes `recipe` as the current entry and saves; the screen is not touched.
    void recordStagedWorld(const ThemeRecipe &recipe, const std::optional<QString> &wish);
    /// Paints the wallpaper while the Dock objects and folder pictures paint beside it; returns
    /// once the wallpaper is done and the other two are done or the grace limit has passed.
    /// Rethrows the producer's ImageGenerationError; the two parts run on regardless.
    QCoro::Task<ArtResult> paintInParts(ThemeRecipe recipe, ArtRequest request,
                                        ArtProducing *producer);

    // Showing worlds and moving through the history.
    /// Builds the style of `recipe` with `artwork`, warms the wallpaper for every display and
    /// installs it. `mayPaintScenes` lets the folder painter start on the world's pictures. A
    /// call overtaken by a newer one while it waited installs nothing.
    QCoro::Task<> applyLook(ThemeRecipe recipe, std::shared_ptr<const ThemeArtwork> artwork,
                            bool mayPaintScenes);
    QCoro::Task<bool> applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                 std::optional<QString> artID) override;
    QCoro::Task<bool> undo() override;
    QCoro::Task<bool> redo() override;
    QCoro::Task<bool> reset(std::optional<QString> wish) override;
    /// Shows the current entry with its cached art (a newer show or paint run wins).
    QCoro::Task<> showCurrentWorld();
    /// Writes the dock look `style` into the current world (keeping tint and strength), saves
    /// and redraws with the art on screen.
    QCoro::Task<> setDockAppIconStyle(DockAppIconStyle style) override;
    void saveHistory();
    void saveToMyWorlds() override;

    // Painting entry points.
    /// Starts reading the current world's painting from the art cache and fitting it to the
    /// screens, off the main thread, while the rest of the app starts, then making the world's
    /// whole look with it (its Dock objects, widgets' frame and folder pictures read from disk).
    /// The next reading of the same painting (the start's `paintCurrentWorld`) takes the painting
    /// instead of reading it again, and the world's first show takes the look.
    void prefetchCurrentLook();
    /// True while that reading goes on: a start that waits for it shows the world whole in its
    /// first frames.
    bool isPrefetching() const
    {
        return (m_prefetchedArt.isValid() && !m_prefetchedArt.isFinished())
               || (m_lookAhead.isValid() && !m_lookAhead.isFinished());
    }
    /// Before the desktop and the Dock are first shown. With the world's whole look made ahead,
    /// shows it, so the views' first frames are the world's and nothing changes after; the news
    /// of it (`desktopCue`, `worldPresented`, `worldShown`) waits for the start's
    /// `paintCurrentWorld`, once the desktop and the Dock run. Otherwise puts the current world's
    /// look as it will show with its painting (colours from the painting's stored analysis,
    /// fonts, shelf, icon choices, the painting when read) into the appearance; the revision
    /// stays and the first show replaces this look at once. Nothing once a world has been shown.
    void startInCurrentLook();
    QCoro::Task<ArtPaintResult> paintCurrentWorld(bool paintingAllowed) override;

    // Art-side helpers.
    /// What the art pipeline is asked to paint for `recipe`; none without art direction. With
    /// preferences the user's icon size and designed lanes count, else the recipe's own scale
    /// and no lanes.
    std::optional<ArtRequest> artRequest(const ThemeRecipe &recipe, bool withPreferences) const;
    bool designedLanes(const ThemeRecipe &recipe) const;
    /// The style a saved world would have, with its cached painting; installs nothing.
    QCoro::Task<DesktopStyle> previewWorld(ThemeRecipe recipe,
                                           std::optional<QString> artID) override;
    bool canPaintFolderPictures(const ThemeRecipe &recipe) const override;
    /// Folder frames, Dock accent, shelf and frame material, shelf edge and weather from the
    /// world's appearance options.
    /// `painted`: the world shows with its painting, whose frame material the Dock's shelf takes
    /// unless a shelf was chosen.
    DesktopStyle applyWorldOptions(DesktopStyle style, bool painted) const;
    /// Icon size and name visibility from the user's preferences and the world's options.
    DesktopStyle applyDesktopIcons(DesktopStyle style) const;

    // Change handlers of painters that finish late; each ignores other worlds.
    void appSymbolsChanged(std::shared_ptr<const AppSymbolSet> set);
    void sceneFoldersChanged(std::shared_ptr<const SceneVignetteSet> set);
    void widgetFrameChanged(std::shared_ptr<const WidgetFrameArt> art);
    QCoro::Task<> reapplyCurrentLook() override;
    /// Whether the widget frame of the world `id` is being painted now.
    bool widgetFramePaintingFor(const QString &id) const;

    // What the folder painter reads of the worlds.
    std::optional<SceneFolderWorld> sceneFolderWorld(const QString &recipeID) const override;
    std::optional<QImage> shownWallpaper(const QString &recipeID) const override;
    /// A user choice of icon size or names: the look on screen is drawn again with it.
    void iconPreferencesChanged();
    /// The displays changed: one came or went, or a display's size, pixel ratio or work area.
    /// Only the icon size of the showcase depends on them (a share of the display): a look with
    /// showcase icons is made again when the display sizes differ from the ones it was made
    /// for. A changed work area (a panel, or our own Dock reserving its strip) leaves the look
    /// as it is; the desktop moves its icons into the new area itself.
    void displaysChanged();

    /// The identifier of a recipe as given (not of its sanitised copy).
    static QString recipeID(const ThemeRecipe &recipe);

    // Dock design.
    /// Has the current world's Dock designed when its recipe has no dock part or only the
    /// derived one. Each world (recipe identifier, which leaves the dock out) gets one attempt per
    /// run; a second call for it waits for that attempt. The design is written into the history
    /// only while the same entry is still current with the recipe that was sent; a failure is
    /// logged and the derived dock stays.
    QCoro::Task<> designDockIfNeeded();

    // Customising parts of a world.
    const WorldAnimation &worldAnimation() const { return m_worldAnimation; }
    /// Tells the user, once, that the stored history could not be read and was kept aside, when
    /// it was; `notices` must reach the user wherever they look (the start shows no window).
    void tellHistorySetAside(NoticePresenting &notices);

    /// The world on screen: the shown world, else the current entry's recipe identifier.
    QString currentWorldID() const override;
    /// Asks for the Customize panel (customizeRequested) for a desktop item (`itemKey` its
    /// scene-folder item key, no `kind` for applications, aliases and links), a whole world, or a
    /// painted Dock object. Each does nothing without the customization settings.
    void customizeItem(const QString &itemKey, const QString &displayName,
                       std::optional<DesktopAppearanceKind> kind);
    void customizeWorld(const ThemeRecipe &recipe) override;
    void customizeDockObject(const QString &appKey, const QString &name);
    /// Asks, then has the painter of the Dock's objects repaint the app `appKey` (not awaited).
    /// `source` names where the user asked. Nothing is painted for an app not in the Dock.
    void repaintObject(const QString &appKey, const QString &name, const QString &source) override;
    /// Asks, then paints four more folder pictures of the current world and gives the item
    /// `itemKey` the first. Stops silently without art or without a readable picture record.
    QCoro::Task<> paintNewFolderPicture(QString itemKey);
    /// Asks through `prompter`, then paints four more folder pictures of the current world while
    /// `pill` shows the progress; the pill stays alive until its pending hide has run.
    QCoro::Task<> paintMoreFolderPictures(std::shared_ptr<ConfirmationPrompting> prompter,
                                          std::shared_ptr<PaintingProgressShowing> pill);
    /// Shows the current world's look again with the art on screen, as an explicit apply.
    QCoro::Task<> reapplyCurrentWorld() override;

    /// The font families this machine can draw, as the engine sanitises recipes with them.
    const FontCatalog &fonts() const override { return m_fonts; }
    /// Desktop-entry paths of the apps shown in the Dock, in Dock order; empty without a Dock.
    QStringList dockAppPaths() const override
    {
        return m_dockAppPaths ? m_dockAppPaths() : QStringList();
    }

Q_SIGNALS:
    /// A world has been shown: the desktop layer's cue, before worldPresented.
    void desktopCue();
    /// Freshly painted art is shown.
    void newWorldShown();
    /// Art with the user's portrait was painted, under the art identifier `artID`.
    void portraitPainted(const QString &artID);
    /// The user asked to customise `view.target`: the Customize panel is to show `view`.
    void customizeRequested(const CustomizeViewInputs &view);

private:
    /// Nothing shown yet while the current world's painting is being read or shown, or while
    /// the starting look waits for its painting's first show.
    bool firstShowUnderWay() const;
    /// The sizes of the displays, the primary one first.
    QList<QSizeF> displaySizes() const;
    /// The icon size the world `id` shows, and whether it is the world's own rather than the
    /// user's setting.
    std::pair<DesktopIconSize, bool> iconSizeOf(const QString &id) const;
    QCoro::Task<bool> showHistoryStep(ThemeHistory next, bool moved);
    ThemeRecipe sanitized(const ThemeRecipe &recipe) const;
    double elapsedSeconds(const QDateTime &start) const;
    std::optional<AppearanceResolution> worldOption(AppearanceOption option,
                                                    const QString &recipeID) const;
    AppSymbolWorld appSymbolWorld(const ThemeRecipe &recipe, const ThemeRecipe &sanitized) const;
    SceneFolderWorld sceneFolderWorldOf(const ThemeRecipe &recipe,
                                        const ThemeRecipe &sanitized) const;
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    syncAppSymbols(ThemeRecipe recipe, ThemeRecipe sanitizedRecipe, bool painted);
    QCoro::Task<std::shared_ptr<const WidgetFrameArt>>
    syncWidgetFrame(ThemeRecipe recipe, ThemeRecipe sanitizedRecipe, bool hasArt);
    /// A world's look, made and ready to install.
    struct MadeLook
    {
        DesktopStyle style;
        std::shared_ptr<const WidgetFrameArt> frame; // the world's painted frame, if it came
        QList<QSizeF> displaySizes;                  // the displays it was made for
    };
    /// A world's Dock objects, widgets' frame and folder pictures, read (or their painting
    /// started) side by side.
    struct LookParts
    {
        TaskHandle<std::shared_ptr<const AppSymbolSet>> symbols;
        TaskHandle<std::shared_ptr<const WidgetFrameArt>> frame;
        TaskHandle<std::shared_ptr<const SceneVignetteSet>> scenes; // none without a painting
    };
    /// Starts on `recipe`'s parts, to be shown with a painting or, without `withArt`, without.
    /// `mayPaintScenes` lets the folder painter start on the world's pictures.
    LookParts startLookParts(const ThemeRecipe &recipe, bool withArt, bool mayPaintScenes);
    /// The style of `recipe` with `artwork` and its `parts`, the wallpaper warmed for every
    /// display; none when the engine went meanwhile.
    QCoro::Task<std::optional<MadeLook>>
    makeLook(ThemeRecipe recipe, std::shared_ptr<const ThemeArtwork> artwork, LookParts parts);
    /// The look made ahead at the start, when it is `recipe`'s with `artwork` for the displays
    /// there are now; it serves once.
    QCoro::Task<std::optional<MadeLook>> takeLookAhead(ThemeRecipe recipe,
                                                       std::shared_ptr<const ThemeArtwork> artwork);
    /// Puts `look` on screen as `recipe`'s world and tells of it, unless the start holds the news.
    void installLook(MadeLook look, const ThemeRecipe &recipe);
    /// Tells the shown world's listeners it shows, once per show.
    void announceShownWorld();
    QCoro::Task<ArtPaintResult> paintArt(ArtRequest request, ThemeRecipe recipe,
                                         std::optional<PersonPortrait> portrait,
                                         ArtProducing *producer, qint64 token);
    /// Shows `artwork`; `kept` false: it is not on disk, so the world is not recorded with it.
    QCoro::Task<> showArtwork(std::shared_ptr<const ThemeArtwork> artwork, ThemeRecipe recipe,
                              bool fresh, bool kept = true);
    void setCurrentArtID(const QString &artID);

    static QCoro::Task<double> paintObjectsPart(QPointer<ThemeController> self, ThemeRecipe recipe,
                                                ThemeRecipe sanitizedRecipe, QDateTime start);
    static QCoro::Task<double> paintFoldersPart(QPointer<ThemeController> self, ThemeRecipe recipe,
                                                ThemeRecipe sanitizedRecipe, QDateTime start);
    static QCoro::Task<std::shared_ptr<const ThemeArtwork>>
    prefetchArt(const ArtCache *cache, QStringList ids, QList<QSizeF> sizes,
                QPointer<WallpaperImageCache> wallpapers);
    static QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
    switchSceneFolders(QPointer<WorldFolderPainting> folders, SceneFolderWorld world,
                       bool mayPaintScenes);
    static QCoro::Task<std::optional<MadeLook>>
    makeLookAhead(QPointer<ThemeController> self, ThemeRecipe recipe,
                  TaskHandle<std::shared_ptr<const ThemeArtwork>> art);
    static QCoro::Task<> recordRevealParts(QPointer<ThemeController> self,
                                           TaskHandle<double> objects, TaskHandle<double> folders,
                                           double wallpaperSeconds);

    ThemeHistoryStore m_store;
    FontCatalog m_fonts;
    ThemeStyleMapper m_mapper;
    ThemeHistory m_history;
    ArtActivity m_artActivity;
    DesktopAppearance *m_appearance = nullptr;
    WallpaperImageCache &m_wallpapers;
    std::function<QList<QSizeF>()> m_screenSizes;
    const Clock &m_clock;
    Sleeper &m_sleeper;

    ArtProducing &m_artProducer;
    QPointer<WorldSymbolPainting> m_appSymbols;
    QPointer<WorldFramePainting> m_widgetFrames;
    /// The shown world's own widget frame while the widgets keep the previous one until it is
    /// painted; none otherwise.
    std::optional<WidgetFrameTokens> m_pendingWidgetFrame;
    QPointer<WorldFolderPainting> m_sceneFolders;
    QPointer<DesktopIconPreferences> m_iconPreferences;
    QPointer<ShowcaseSettings> m_showcase;
    QPointer<AppearanceSettings> m_customization;
    QPointer<WeatherEffectSettings> m_weatherEffects;
    WorldRecording *const m_worldRecorder;
    const std::function<QStringList()> m_dockAppPaths;
    const BeginNewWorld m_beginNewWorld;

    std::optional<QString> m_stagedRecipeID;
    std::optional<QString> m_shownRecipeID;
    int m_artShowsUnderWay = 0;         // readings and shows of paintings not yet finished
    bool m_startAwaitsPainting = false; // the starting look is in place; its painting comes
    // The display sizes the look on screen (or the starting look) was made for.
    QList<QSizeF> m_lookDisplaySizes;
    // The painting `prefetchCurrentLook` is reading, for the identifiers it tried; handed to the
    // first reading of those identifiers, then let go.
    TaskHandle<std::shared_ptr<const ThemeArtwork>> m_prefetchedArt;
    QStringList m_prefetchedArtIDs;
    // The world's look made ahead with that painting, handed to its first show.
    TaskHandle<std::optional<MadeLook>> m_lookAhead;
    QString m_lookAheadID;
    // The start showed the world whole before the desktop and the Dock ran: the news of that show
    // and of any after it waits for the start's first `paintCurrentWorld`. Told at once, it would
    // turn the Dock on ahead of its own start.
    bool m_startHoldsNews = false;
    // The name of the world shown whose news waits.
    std::optional<QString> m_unannouncedShow;
    std::optional<double> m_lastRevealSeconds;
    std::optional<RevealParts> m_lastRevealParts;
    std::optional<PersonPortrait> m_pendingPortrait;
    bool m_explicitApplyPending = false;
    qint64 m_paintToken = 0; // every run showing the current world takes the next value
    qint64 m_lookCalls = 0;  // every applyLook takes the next value; only the newest installs

    // Dock design.
    static QCoro::Task<> runDockDesign(QPointer<ThemeController> self, DockDirecting *director,
                                       ThemeRecipe recipe, qint64 index);
    DockDirecting *const m_dockDirector;
    QHash<QString, TaskHandle<void>> m_dockDesigns; // by recipe identifier; never emptied

    // Customising parts of a world.
    const WorldAnimation m_worldAnimation;
    ConfirmationPrompting *const m_prompter;
    NoticePresenting *const m_notices;
    const std::shared_ptr<const ModelAccess> m_modelAccess;
    bool m_toldHistorySetAside = false;
};

} // namespace brivel
