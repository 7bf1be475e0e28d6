// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/SymbolIsolator.h"
#include "art/prompts/DockObjectQuality.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/TaskHandle.h"
#include "style/AppSymbolDesign.h"
#include "symbols/AppSymbolPainting.h"
#include "symbols/AppSymbolRequesting.h"
#include "look/AppSymbolSet.h"
#include "symbols/AppSymbolStore.h"
#include "art/prompts/AppSymbolWorld.h"
#include "look/DockObjectSnapshot.h"
#include "look/PaintedApp.h"
#include "look/WorldSymbolPainting.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class AppSymbolActivity;
class AppSymbolDirecting;
class Clock;
class ConfirmationPrompting;
class PaintingProgressShowing;
class Sleeper;

/// Gives every app of the Dock an object painted for the world on screen. Holds the shown world
/// and its loaded symbols; gathers requests for apps without an object until they stop coming
/// for `debounce`, has the director design and the painter paint them in one batch, stores them
/// in the world's plan and publishes the merged set through symbolsChanged(). Without a director or a
/// painter nothing is requested. Main thread only, except paintDesigns and the store work it
/// hands to the thread pool. The world engine's tests override the virtual members with fakes.
class AppSymbolCoordinator
    : public WorldSymbolPainting
    , public AppSymbolRequesting
{
    Q_OBJECT
public:
    using LibraryKeeping = std::function<QCoro::Task<>()>;

    /// A coordinator on `store`, measuring the debounce on `clock` and pausing on `sleeper` (both
    /// must outlive it).
    AppSymbolCoordinator(AppSymbolStore store, const Clock &clock, Sleeper &sleeper,
                         QObject *parent = nullptr);
    /// One on the store at its default root, the system clock and real pauses.
    explicit AppSymbolCoordinator(QObject *parent = nullptr);
    ~AppSymbolCoordinator() override;

    /// The preset every batch is painted with: "B · gpt-image-2.5-sunburst medium".
    static DockObjectQuality batchPreset();
    static constexpr std::chrono::milliseconds debounce{800};

    const AppSymbolStore &store() const { return m_store; }
    const std::shared_ptr<AppSymbolDirecting> &director() const { return m_director; }
    void setDirector(std::shared_ptr<AppSymbolDirecting> director)
    {
        m_director = std::move(director);
    }
    const std::shared_ptr<AppSymbolPainting> &painter() const { return m_painter; }
    void setPainter(std::shared_ptr<AppSymbolPainting> painter) { m_painter = std::move(painter); }
    /// Whether the Dock shows this program's own app; answers false until set.
    void setShowsOwnApp(std::function<bool()> showsOwnApp)
    {
        m_showsOwnApp = std::move(showsOwnApp);
    }
    const std::function<bool()> &showsOwnApp() const { return m_showsOwnApp; }
    /// Asks the cost question of a repaint; may be null; must outlive the coordinator.
    void setPrompter(ConfirmationPrompting *prompter) { m_prompter = prompter; }
    /// The progress pill of a repaint; may be null; must outlive the coordinator.
    void setRepaintProgress(PaintingProgressShowing *progress) { m_repaintProgress = progress; }
    /// Imports the art pieces not yet in the library, around a repaint; may be unset.
    void setKeepInLibrary(LibraryKeeping keep) { m_keepInLibrary = std::move(keep); }
    const LibraryKeeping &keepInLibrary() const { return m_keepInLibrary; }

    /// The keys being painted, shown as the painting animation; never null, shared with views.
    const std::shared_ptr<AppSymbolActivity> &activity() const override { return m_activity; }
    const std::optional<AppSymbolWorld> &world() const override { return m_world; }
    bool isLoading() const { return m_loading; }
    /// Apps requested and not yet taken into a batch, by key.
    const QMap<QString, PaintedApp> &pending() const { return m_pending; }
    /// The keys of the batch being painted.
    const QSet<QString> &inFlight() const { return m_inFlight; }
    /// Per recipe id, the apps that got no object and are not requested again in that world.
    const QHash<QString, QSet<QString>> &failed() const { return m_failed; }
    const QHash<QString, PaintedApp> &failedApps() const { return m_failedApps; }
    /// "{recipe id}|{app key}" of every object published since launch.
    const QSet<QString> &paintedThisSession() const { return m_paintedThisSession; }

    /// Makes `world` (none: no world) the shown one and answers the set to show for it (the
    /// caller shows it; onChange is not called). An equal world is reloaded; the same recipe id
    /// with another name, art or palette changes nothing and answers the shown set. Adopting
    /// drops the pending requests and the painting animation; a running batch goes on.
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorld(std::optional<AppSymbolWorld> world) override;
    /// Switches to `world`, requests every app of `apps`, then waits for the isolation of
    /// painted objects and for the painting worker, through every hand-over to a new worker, and
    /// lets their failures pass (they report their own).
    QCoro::Task<> paintObjects(AppSymbolWorld world, QList<PaintedApp> apps) override;
    /// Queues `app` for painting when there is a world, no load runs, a director and a painter
    /// are set, and the app's key has no object, no request, no running paint and no failure
    /// mark in this world. Each accepted request moves the deadline to now + debounce.
    void snapshotOrRequest(const PaintedApp &app) override;
    bool isPainting(const QString &key) const override;
    /// The running isolation of painted objects and the painting worker; empty handles when idle.
    virtual TaskHandle<void> isolationTask() const { return m_isolationTask; }
    virtual TaskHandle<void> worker() const { return m_worker; }
    /// The shown world's symbols; null when none are loaded.
    std::shared_ptr<const AppSymbolSet> symbols() const override { return m_symbols; }
    /// The longest side, in pixels, of a shown bitmap (`AppSymbolSet::heldSide` of the screens);
    /// `AppSymbolSet::largestHeldSide` until set.
    int heldSide() const { return m_heldSide; }
    /// Holds the shown pictures at `side` from now on. A change makes the shown world's objects
    /// again from their stored pictures (one the store lacks keeps its shown picture) and
    /// publishes them through symbolsChanged(): a sharper screen gets sharp objects, not the
    /// smaller held ones enlarged. Unchanged: nothing happens.
    void setHeldSide(int side);

    /// Adds the objects of `set` (of the shown world; others are ignored) that the shown set does
    /// not have yet, keeping the shown ones, and calls onChange with the merged set.
    void mergeSymbols(const std::shared_ptr<const AppSymbolSet> &set);
    /// Writes the set's images and `sheets` into the set's world, then merges into the stored
    /// plan what this job adds: `plan`'s entries for the set's keys, `addedCostUSD`, its
    /// `unpaintable` marks (united), failure and isolation version 1, its motifs where the stored
    /// plan has none, its world name. Without a stored plan `plan` itself is written. Runs in the
    /// background under the store's write lock. Answers the plan as written; none when the write
    /// failed, which is logged, never thrown.
    QCoro::Task<std::optional<AppSymbolStore::Plan>>
    cacheAppSymbols(AppSymbolStore::Plan plan, std::shared_ptr<const AppSymbolSet> set,
                    QList<QByteArray> sheets, double addedCostUSD);
    /// Marks the apps failed in the world `recipeID` and remembers each under its key.
    void markFailed(const QList<PaintedApp> &apps, const QString &recipeID);
    /// Sets `paintedWith` of the plan's entries under `keys` to the preset's name; keys without
    /// an entry are passed over.
    static void stampPaintedWith(const QStringList &keys, const DockObjectQuality &quality,
                                 AppSymbolStore::Plan &plan);
    static void stampPaintedWith(const QMap<QString, QImage> &byKey,
                                 const DockObjectQuality &quality, AppSymbolStore::Plan &plan)
    {
        stampPaintedWith(byKey.keys(), quality, plan);
    }
    /// Paints `designs` with a copy of `painter` set to `quality` (with its quota retry and
    /// Showcase enlargement), then paints the rejected positions once more. Indices of the result
    /// are positions in `designs`. Uses no coordinator state.
    static QCoro::Task<AppSymbolPaintResult>
    paintDesigns(std::shared_ptr<AppSymbolPainting> painter, QList<AppSymbolDesign> designs,
                 AppSymbolWorld world, QStringList motifs, DockObjectQuality quality);
    /// One painting pass of `painter` as it is, with its own follow-ups: the quota refusals it
    /// repeats after a pause and the objects it paints again larger for the Showcase.
    static QCoro::Task<AppSymbolPaintResult>
    paintDesignsOnce(std::shared_ptr<AppSymbolPainting> painter, QList<AppSymbolDesign> designs,
                     AppSymbolWorld world, QStringList motifs);

    // Repainting one object.
    /// Where a repaint was asked for.
    enum class RepaintSource {
        DockMenu,
        DesktopMenu,
        Customize,
        Library
    };
    /// The source as the start line names it: "the Dock's Repaint Icon", "the desktop's Repaint
    /// Icon", "Customize › Repaint This Object", "the Library's Repaint…".
    static QString repaintSourceText(RepaintSource source);
    /// What one repaint is expected to cost.
    static constexpr double repaintCostUSD = 0.016;
    /// The cost question: "Repaint this icon?", the cost in the locale of its first use.
    static const ConfirmationRequest &repaintConfirmation();
    /// Paints a new object for `app` in the current world, with the batch preset, and on success
    /// stores it, publishes it and keeps the old one in the library. `source` names where the
    /// user asked ("the Dock's Repaint Icon", "Customize › Repaint This Object", …); the user is
    /// asked about the cost only when `approvedUSD` is below repaintCostUSD. Waits at most the
    /// repaint time-out; a late painting is dropped. Every failure keeps the current painting
    /// and answers kept with one line for the user. Never throws.
    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                              double approvedUSD) override;
    QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, RepaintSource source,
                                              double approvedUSD)
    {
        return repaintSymbol(std::move(app), repaintSourceText(source), approvedUSD);
    }
    void setRepaintTimeout(std::chrono::milliseconds timeout) { m_repaintTimeout = timeout; }
    /// The keys whose repaint runs.
    const QSet<QString> &repainting() const { return m_repainting; }
    // Library pieces in the current world. Main thread; the disk work is synchronous and waits
    // for the store's write lock.
    /// Writes `image` as the object of `key` in the current world (its image file and a plan entry
    /// without light, from a fresh plan when none is readable) and publishes the set with it.
    /// `subjectName` replaces the entry's object when given; an empty `prompt` keeps the
    /// description. False, with a log line and the published set unchanged, when there is no
    /// world or the write fails.
    bool useLibraryObject(const QImage &image, const QString &key,
                          const std::optional<QString> &subjectName,
                          const QString &prompt) override;
    /// The app's stored object in the current world (plan entry and stored image, whole; the
    /// published one where the file is unreadable; either missing). Writes nothing.
    DockObjectSnapshot storedSnapshot(const QString &key) const override;
    /// Puts a snapshot back into the current world: its image and design through
    /// useLibraryObject, or, when it had no image, removes the key's entry and published object
    /// (its file stays). False when there is no world, no readable plan or the write fails.
    bool undoLibraryObject(const DockObjectSnapshot &snapshot) override;

    // Repairs of a world's stored objects. Each pass runs once per world: it stamps its version
    // in the plan and answers zero at once afterwards. Both read the plan and write it under the
    // store's write lock (updatePlan); a world without a readable plan or a stored set is left
    // unstamped for the next clean-up, and a failed save is ignored (left unstamped). Any
    // thread; they read only the store and the isolator.
    /// What the recovery pass did: objects cut again from the world's sheets, and objects whose
    /// plan entry moved to "pendingRepaint" (their image files stay).
    struct Recovery
    {
        int restored = 0;
        int moved = 0;
        friend bool operator==(const Recovery &, const Recovery &) = default;
    };
    /// The launch clean-up: after the isolation task held now, cleans every stored world but the
    /// one on screen in the pool (cleanStoredWorlds), logs one line per world it cleaned and then
    /// starts the re-cut. Its task becomes isolationTask() and stays there when finished.
    void startCacheCleanup();
    /// The preset set-aside objects are repainted with: the batch preset.
    static DockObjectQuality isolationRepaintQuality() { return batchPreset(); }
    /// What the isolation pass did to one world: app objects kept and set aside for repainting,
    /// category objects dropped.
    struct CleanResult
    {
        QString worldName;
        int kept = 0;
        int toRepaint = 0;
        int droppedCategories = 0;
        friend bool operator==(const CleanResult &, const CleanResult &) = default;
    };
    /// The isolation pass, once per world ("isolationVersion" 1): cuts every stored object out
    /// again; failing app objects leave "apps" for "pendingRepaint" (or leave it, without an
    /// entry), failing category objects are set aside as "categories/{raw}.dropped.png" so they
    /// are never loaded again, and the kept ones are written again. None when already stamped or
    /// the plan is unreadable. A failed write is ignored (the world stays unstamped). Any thread.
    static std::optional<CleanResult> isolateStoredObjects(const AppSymbolStore &store,
                                                           const SymbolIsolator &isolator,
                                                           const QString &recipeID);
    /// The set with every object passed through the isolator's removeBackdrop (those it cannot
    /// cut out are left out), and how many category objects were left out.
    static std::pair<std::shared_ptr<const AppSymbolSet>, int>
    reisolate(const AppSymbolSet &set, const SymbolIsolator &isolator);
    /// Every stored world but `skipped` through the passes in order (forgetting old marks,
    /// solidity, one object per motif, recovery, isolation), each pass over all worlds before the
    /// next; the isolation results. Any thread.
    static QList<CleanResult> cleanStoredWorlds(const AppSymbolStore &store,
                                                const SymbolIsolator &isolator,
                                                const QString &skipped);
    /// What cleaning the shown world did: the isolation result (an empty one when only the
    /// solidity or recovery pass changed objects) and how many never-repaint marks were forgotten.
    struct ShownWorldClean
    {
        std::optional<CleanResult> result;
        int forgotten = 0;
    };
    static ShownWorldClean cleanShownWorld(const AppSymbolStore &store,
                                           const SymbolIsolator &isolator, const QString &recipeID);
    /// Repaints the shown world's set-aside objects (key → entry) with isolationRepaintQuality:
    /// the painted ones go back into "apps" and are published, the others become never-repaint
    /// marks; "pendingRepaint" is cleared either way. Ends by releasing the keys from the
    /// painting activity and clearing isolationTask. Without a painter nothing changes.
    QCoro::Task<> repaintPending(QMap<QString, AppSymbolStore::Entry> pending,
                                 AppSymbolWorld world);
    /// The keys a clean-up repaint is painting.
    const QSet<QString> &regenerating() const { return m_regenerating; }

    /// Makes every stored object of the world solid (ObjectRaster::firmInterior), rewriting only
    /// the objects whose pixels change, and stamps "solidityVersion"; the number rewritten.
    int solidifyStoredObjects(const QString &recipeID) const
    {
        return solidifyStoredObjects(m_store, recipeID);
    }
    static int solidifyStoredObjects(const AppSymbolStore &store, const QString &recipeID);
    /// Cuts every weak stored object again from the world's app sheets when its twin is found
    /// there (ObjectRaster::bestMatch; the plan entry stays); otherwise moves its plan entry to
    /// "pendingRepaint" (an object without an entry is left alone). Stamps "recoveryVersion".
    Recovery recoverWeakObjects(const QString &recipeID) const
    {
        return recoverWeakObjects(m_store, m_isolator, recipeID);
    }
    static Recovery recoverWeakObjects(const AppSymbolStore &store, const SymbolIsolator &isolator,
                                       const QString &recipeID);
    /// The world's app sheets ("sheets/apps-*.png"), ascending by path, the unreadable ones skipped.
    QList<QImage> sheetImages(const QString &recipeID) const;
    /// The entries whose solid share is below ObjectRaster::solidLine.
    static QMap<QString, QImage> weakObjects(const QMap<QString, QImage> &symbols);
    /// The same for any store.
    static QList<QImage> sheetImages(const AppSymbolStore &store, const QString &recipeID);

    // Re-cut from sheets: each stored object replaced by its own piece of the world's sheets,
    // sharper and in the colours as painted, once per world ("cutoutVersion" 2).
    /// Starts the re-cut job on the main thread (holding the coordinator weakly and a copy of the
    /// store): the shown world first, then every stored world, one at a time in the pool; each
    /// world that got objects back is logged and, when shown, reloaded and published. Stops
    /// before the next world once cancelled. An earlier job's handle is let go, not cancelled.
    void startRecut();
    /// The re-cut job, kept when finished; empty before startRecut.
    TaskHandle<void> recutTask() const { return m_recutTask; }
    /// When `recipeID` is the shown world: loads its set in the pool and, if it is still shown
    /// and a set came back, makes it `symbols()` and calls onChange with it.
    QCoro::Task<> reloadIfShown(QString recipeID);
    /// The re-cut difference a match may have at most.
    static constexpr double recutMaximumDifference = 0.06;
    /// Re-cuts one world of `store`: matches its objects to the pieces of its app sheets, then,
    /// under the write lock from re-reading the plan to the save, writes the replacements whose
    /// stored object did not change meanwhile and stamps "cutoutVersion" 2 (plan entries stay).
    /// The number written; 0 when the world is already re-cut, its plan or set cannot be read
    /// (before or under the lock), or the save failed. Any thread.
    static int recutWorld(const AppSymbolStore &store, const QString &recipeID,
                          const SymbolIsolator &isolator);
    /// Replacements for `objects` among the sheets' pieces: first the separate objects of each
    /// sheet (SheetPieces::pieces); then, for the objects left unmatched, the isolator's
    /// instances of each sheet that are solid enough. One map per pass.
    static std::pair<QMap<QString, QImage>, QMap<QString, QImage>>
    recutObjects(const QMap<QString, QImage> &objects, const QList<QImage> &sheets,
                 const SymbolIsolator &isolator);
    /// Each object's piece: pairs whose box thumbnails (alpha 200) overlap by at least 60 % of
    /// both and differ by at most recutMaximumDifference, taken closest first (ties in the order
    /// found: object map order, then piece order), each key and each piece used once.
    static QMap<QString, QImage> matchObjectsToPieces(const QMap<QString, QImage> &objects,
                                                      const QList<QImage> &pieces);
    /// The replacements whose key has the same pixels in `before` and `after`.
    static QMap<QString, QImage> unchangedRecuts(const QMap<QString, QImage> &replacements,
                                                 const AppSymbolSet &before,
                                                 const AppSymbolSet &after);

    // Sharper objects: once per world and run, the shown objects painted with a preset weaker
    // than the batch preset are painted again with it, keeping their designs.
    /// Whether `key` is chosen: it has a shown image and the entry's preset ("A · current" when
    /// `paintedWith` names none) has a lower base index than `target`.
    static bool needsSharperObject(const QString &key, const AppSymbolStore::Entry &entry,
                                   const AppSymbolSet &symbols, const DockObjectQuality &target);
    /// The chosen keys of the plan's apps, ascending.
    static QStringList sharperCandidates(const AppSymbolSet &symbols,
                                         const AppSymbolStore::Plan &plan,
                                         const DockObjectQuality &target);
    /// Worlds whose sharper pass was started this run.
    const QSet<QString> &resolutionRepaints() const { return m_resolutionRepaints; }

    /// Cuts the objects out of sheets for the recovery pass; the connected-components one until
    /// set.
    void setIsolator(SymbolIsolator isolator) { m_isolator = std::move(isolator); }

    // Failures, fallbacks and retries. Automatic painting never shows a failure: each is logged
    // in one line and falls back to category symbols, drawn glyphs or the current object.
    /// The art director threw for `apps`: logs the reasons ("directorUnavailable" for each app
    /// unless it said why), marks them failed in the world and runs the category fallback.
    QCoro::Task<> directionFailed(std::exception_ptr error, QList<PaintedApp> apps,
                                  AppSymbolWorld world, AppSymbolStore::Plan plan,
                                  QStringList motifs);
    /// Paints the world's category sheet once per world and run (none when `plan` has them),
    /// draws a glyph for each category left without an object, publishes the set and, unless a
    /// service failed, stores it with "hasCategories" (only the category fields of the stored
    /// plan change).
    QCoro::Task<> paintCategoryFallback(AppSymbolWorld world, AppSymbolStore::Plan plan,
                                        QStringList motifs);
    /// The category sheet, asked once more (told of the backgrounds) when the first came back
    /// with isolation failures; with no painter, no object and "directorUnavailable" for all.
    static QCoro::Task<CategorySymbolPaintResult>
    paintCategorySymbols(std::shared_ptr<AppSymbolPainting> painter, AppSymbolWorld world,
                         QStringList motifs);
    /// Logs which of `apps` got no symbol and why; `positions` maps each design to its app.
    void logUnpaintedApps(const QList<PaintedApp> &unpainted,
                          const QMap<int, SymbolFailureReason> &directionReasons,
                          const AppSymbolPaintResult &result, const QList<int> &positions,
                          const QList<PaintedApp> &apps);
    /// Once per world and run: unmarks `apps` and asks for them again `rateLimitPause` later, if
    /// the world is still shown then.
    void scheduleRateLimitRetry(const QList<PaintedApp> &apps, const AppSymbolWorld &world);
    /// After the account changed: asks again for every failed app of the shown world.
    void retryAfterAccountChange();
    static constexpr std::chrono::seconds rateLimitPause{120};
    /// An app key as log lines show it: a key that is a path (an app without a desktop-file id)
    /// is private.
    static QString keyForLog(const QString &key);
    const QSet<QString> &categoryAttempts() const { return m_categoryAttempts; }
    const QSet<QString> &rateLimitRetries() const { return m_rateLimitRetries; }

private:
    static QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorldTask(QPointer<AppSymbolCoordinator> self, std::optional<AppSymbolWorld> world);
    static QCoro::Task<> paintObjectsTask(QPointer<AppSymbolCoordinator> self, AppSymbolWorld world,
                                          QList<PaintedApp> apps);
    static QCoro::Task<> runWorker(QPointer<AppSymbolCoordinator> self, CancelToken token);
    /// Takes the pending apps without an object, by key ascending, and empties `pending`.
    QList<PaintedApp> takeBatch();
    static QCoro::Task<> paintBatch(QPointer<AppSymbolCoordinator> self, QList<PaintedApp> apps,
                                    AppSymbolWorld world);

    static QCoro::Task<> categoryFallbackTask(QPointer<AppSymbolCoordinator> self,
                                              AppSymbolWorld world, AppSymbolStore::Plan plan,
                                              QStringList motifs);
    static QCoro::Task<> rateLimitRetryTask(QPointer<AppSymbolCoordinator> self, QString recipeID,
                                            QList<PaintedApp> apps, CancelToken token);
    static QCoro::Task<> runRecut(QPointer<AppSymbolCoordinator> self, AppSymbolStore store,
                                  SymbolIsolator isolator, CancelToken token);
    static QCoro::Task<> reloadShownTask(QPointer<AppSymbolCoordinator> self, QString recipeID);
    void refreshOwnAppSymbol(const AppSymbolWorld &world);
    struct PaintedReplacement
    {
        QImage image; // null: failed, with `failureLine` for the user
        AppSymbolStore::Plan plan;
        double costUSD = 0;
        QString failureLine;
    };
    static QCoro::Task<PaintedReplacement>
    paintReplacement(std::shared_ptr<AppSymbolDirecting> director,
                     std::shared_ptr<AppSymbolPainting> painter, AppSymbolStore store,
                     PaintedApp app, AppSymbolWorld world);
    static QCoro::Task<RepaintOutcome> repaintTask(QPointer<AppSymbolCoordinator> self,
                                                   PaintedApp app, QString source,
                                                   double approvedUSD);
    static QCoro::Task<> applyReplacement(QPointer<AppSymbolCoordinator> self, QString key,
                                          PaintedReplacement replacement, AppSymbolWorld world);
    RepaintOutcome keepCurrentPainting(const QString &key, const QString &line);
    /// Starts the sharper pass on the shown world when it has candidates and was not handled this
    /// run; returns at once.
    void requestSharperObjects(const AppSymbolWorld &world);
    struct SharperJob
    {
        AppSymbolWorld world;
        QStringList keys; // in the order of `designs`
        QList<AppSymbolStore::Entry> entries;
        QList<AppSymbolDesign> designs;
        QMap<QString, QImage> shown; // the pictures the pass started from
        QStringList motifs;
    };
    static QCoro::Task<> sharperTask(QPointer<AppSymbolCoordinator> self,
                                     std::shared_ptr<AppSymbolPainting> painter, SharperJob job);
    /// Runs the passes on the world about to be shown and answers the set to show (reloaded when
    /// a pass changed it); loads its never-repaint marks and starts the repaint of its set-aside
    /// objects.
    QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    checkShownWorld(std::shared_ptr<const AppSymbolSet> set, AppSymbolWorld world);
    static QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    checkShownWorldTask(QPointer<AppSymbolCoordinator> self,
                        std::shared_ptr<const AppSymbolSet> set, AppSymbolWorld world);
    static QCoro::Task<> cleanupTask(QPointer<AppSymbolCoordinator> self, AppSymbolStore store,
                                     SymbolIsolator isolator, QString skipped,
                                     TaskHandle<void> before);
    static QCoro::Task<> repaintPendingTask(QPointer<AppSymbolCoordinator> self,
                                            QMap<QString, AppSymbolStore::Entry> pending,
                                            AppSymbolWorld world);
    void finishPendingRepaint(const QStringList &keys);
    /// What a plan write left: the plan as written, or why nothing was.
    struct PlanWrite
    {
        std::optional<AppSymbolStore::Plan> plan;
        QString failure;
    };
    /// Under the write lock from read to write: hands `change` the stored plan (none when missing
    /// or unreadable); it writes what goes with the plan and answers the plan to write, or none
    /// to write nothing. Errors are captured as text, never thrown.
    static PlanWrite writePlanCapturing(const AppSymbolStore &store, const QString &recipeID,
                                        const std::function<std::optional<AppSymbolStore::Plan>(
                                            const std::optional<AppSymbolStore::Plan> &)> &change);
    /// Publishes `set` as the shown symbols.
    void publish(std::shared_ptr<const AppSymbolSet> set);
    /// Makes the shown set again at `m_heldSide` from the stored pictures, again while the shown
    /// set or the side changed during a read; runs once at a time (`m_reholding`).
    static QCoro::Task<> reholdTask(QPointer<AppSymbolCoordinator> self);
    void rehold();

    std::unique_ptr<Clock> m_ownClock;
    std::shared_ptr<Sleeper> m_ownSleeper; // shared with pauses that may outlive the coordinator
    AppSymbolStore m_store;
    std::shared_ptr<AppSymbolDirecting> m_director;
    std::shared_ptr<AppSymbolPainting> m_painter;
    const Clock *m_clock = nullptr;
    Sleeper *m_sleeper = nullptr;
    std::optional<AppSymbolWorld> m_world;
    std::shared_ptr<const AppSymbolSet> m_symbols;
    int m_heldSide = AppSymbolSet::largestHeldSide;
    bool m_reholding = false;
    std::function<bool()> m_showsOwnApp;
    std::shared_ptr<AppSymbolActivity> m_activity;
    ConfirmationPrompting *m_prompter = nullptr;
    QMap<QString, PaintedApp> m_pending; // ordered by key: a batch is taken in key order
    QSet<QString> m_inFlight;
    QHash<QString, QSet<QString>> m_failed;
    QHash<QString, PaintedApp> m_failedApps;
    bool m_loading = false;
    QSet<QString> m_paintedThisSession;
    QSet<QString> m_repainting;
    std::chrono::milliseconds m_repaintTimeout{180'000};
    QSet<QString> m_ownAppRefreshes; // worlds whose own-app object was repainted this run
    PaintingProgressShowing *m_repaintProgress = nullptr;
    LibraryKeeping m_keepInLibrary;
    QSet<QString> m_regenerating;
    TaskHandle<void> m_isolationTask;
    TaskHandle<void> m_recutTask;
    SymbolIsolator m_isolator;
    QSet<QString> m_categoryAttempts;
    QSet<QString> m_rateLimitRetries;
    QList<TaskHandle<void>> m_retryTasks; // woken when the coordinator goes, to end at once
    QSet<QString> m_resolutionRepaints;
    std::optional<QDateTime> m_deadline;
    TaskHandle<void> m_worker;
};

} // namespace brivel
