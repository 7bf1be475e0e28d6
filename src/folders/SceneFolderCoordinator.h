// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopImageFileStyle.h"
#include "userfiles/DesktopItem.h"
#include "userfiles/ImageFilePreviews.h"
#include "folders/FolderArtVerdict.h"
#include "folders/GrowthBudget.h"
#include "folders/SceneFolderAssignments.h"
#include "folders/SceneFolderDirecting.h"
#include "look/SceneFolderPaintOutcome.h"
#include "folders/SceneFolderPlacement.h"
#include "folders/SceneFolderSettings.h"
#include "look/SceneFolderWorld.h"
#include "look/SceneFolderWorldReading.h"
#include "folders/SceneVignettePainting.h"
#include "folders/SceneVignetteRecord.h"
#include "look/SceneVignetteSet.h"
#include "folders/SceneVignetteStore.h"
#include "foundation/OneShotEvent.h"
#include "foundation/Sleeper.h"
#include "foundation/TaskHandle.h"
#include "look/AppearanceOption.h"
#include "look/AppearanceSettings.h"
#include "look/ThemedIcon.h"
#include "look/LibraryFolderPainting.h"
#include "look/WorldFolderPainting.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class ModelAccess;

class AppSymbolActivity;
struct DesktopStyle;

/// Paints and assigns the folder pictures of a world. This is the part the world engine drives;
/// planning and painting belong to the scene-folder subsystem. Main thread only.
class SceneFolderCoordinator
    : public WorldFolderPainting
    , public LibraryFolderPainting
{
    Q_OBJECT
public:
    /// The names of the folders on the Desktop.
    using FolderNames = std::function<QStringList()>;

    /// One computation of which paintings go on which folders, kept until what it was computed
    /// from changes.
    struct Placements
    {
        QString recipeID;
        QList<SceneFolderPlacement> placements;
        QMap<QString, QImage> images; // file URL → picture placed on that item
        QSet<int> reserved;           // slots held back from automatic assignment
    };

    /// A coordinator without store, director, painter or settings (the engine's stand-ins).
    explicit SceneFolderCoordinator(QObject *parent = nullptr);
    /// `settings` supplies the desktop-wide look options; it must outlive the coordinator.
    explicit SceneFolderCoordinator(SceneFolderSettings *settings, QObject *parent = nullptr);
    /// The coordinator the composition root builds: every other field starts empty, with a new
    /// painting activity of its own, a 2 s growth pause and a 120 s first retry pause.
    SceneFolderCoordinator(SceneVignetteStore store, std::shared_ptr<SceneFolderDirecting> director,
                           std::shared_ptr<SceneVignettePainting> painter,
                           SceneFolderSettings *settings, QObject *parent = nullptr);
    ~SceneFolderCoordinator() override;

    /// The desktop-wide look options; null only for a coordinator made without them.
    SceneFolderSettings *settings() const { return m_settings; }

    // Look options.
    /// The option's text for world `world` and item `itemKey`: resolved over the appearance
    /// layers when `appearance` is set, else from `settings` (folder style, file styles, painting
    /// on its own) or the built-in default. None when nothing gives a value.
    std::optional<QString> optionValue(AppearanceOption option,
                                       const std::optional<QString> &world = std::nullopt,
                                       const std::optional<QString> &itemKey = std::nullopt) const;
    /// Whether folders show scene paintings in world `world` (for one item when `item` is set):
    /// the folder style must be "scene" and the item's own `classicLook` not "true".
    bool showsSceneFolders(const std::optional<QString> &world,
                           const std::optional<QString> &item = std::nullopt) const override;
    /// Whether scene growth may paint for the world: its world-level `paintsNewScenes` is "true".
    bool paintsNewScenes(const QString &world) const;
    /// Plans, paints and stores the world's pictures: not needed when its record is complete,
    /// failed with "No painter" without director or painter and with "Already painting" while
    /// the world is painted; a director, painter or store failure lists the world for a retry,
    /// schedules a backed-off one and comes back failed with the error's plain description.
    QCoro::Task<SceneFolderPaintOutcome> paintScenes(SceneFolderWorld world) override;
    /// The world's stored pictures, or null (also without a world). Without stored pictures and
    /// with `mayPaint`, starts one automatic painting per world per run (not awaited); else a
    /// world owing a retry gets one at once. Both only while the world shows scene folders and
    /// may paint new ones. The only writer of `attempted`.
    QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
    switchWorld(std::optional<SceneFolderWorld> world, bool mayPaint) override;
    /// True when the world's stored record is complete: at least 8 subjects (1 when imported)
    /// stored at least 384 pixels wide; false without a readable record.
    bool loadRecord(const QString &recipeID) const override;
    /// Arranges one later painting of the world unless one is pending or the world has had its
    /// six retries of this run; `backoff` waits the next backed-off pause instead of `pause`.
    void scheduleRetry(const SceneFolderWorld &world, std::chrono::milliseconds pause,
                       bool backoff);
    /// The pause the world's next backed-off retry waits (120 s first, doubling up to 1800 s).
    std::chrono::milliseconds nextRetryPause(const QString &recipeID);
    /// Ends the world's painting state and its animation.
    void finishPainting(const SceneFolderWorld &world);
    /// Stores a successful painting off the main thread, then its swatch, logs it and hands the
    /// pictures to `onChange`. Throws what the store throws.
    QCoro::Task<> saveResult(SceneVignettePaintResult result, SceneFolderDirection direction,
                             bool usedFolderNames, SceneFolderWorld world);
    /// The sentence shown to the user for a painting failure; what is missing for access is
    /// worded as `access` reaches the models (none: the account's words).
    static QString failureMessage(const std::exception_ptr &error,
                                  const ModelAccess *access = nullptr);
    /// How the models are reached, for the words of a failure.
    void setModelAccess(std::shared_ptr<const ModelAccess> access)
    {
        m_modelAccess = std::move(access);
    }
    /// The pauses of retries; a real timer unless tests inject one. Never null.
    const std::shared_ptr<Sleeper> &sleeper() const { return m_sleeper; }
    void setSleeper(std::shared_ptr<Sleeper> sleeper) { m_sleeper = std::move(sleeper); }
    /// The most retries one world gets in a run; it stays listed for the next launch after.
    static constexpr int kRetriesPerRun = 6;
    /// Worlds being painted now.
    QSet<QString> paintingRecipeIDs() const override { return m_paintingRecipeIDs; }

    // More pictures for a world.
    /// The world's stored record; none when it is missing or does not decode.
    virtual std::optional<SceneVignetteRecord> storedRecord(const QString &recipeID) const
    {
        return m_store ? m_store->record(recipeID) : std::nullopt;
    }
    /// The subjects of the world's stored record.
    std::optional<qsizetype> storedPictureCount(const QString &recipeID) const override;
    /// Paints `count` more pictures for the world after those its record lists, appends them to
    /// its store and hands the whole set to `onChange`; a world never painted gets a full
    /// painting instead. Failures are logged and never scheduled for a retry.
    QCoro::Task<MoreScenesOutcome> paintMoreScenes(SceneFolderWorld world, int count) override;
    /// Asks for `count` new paintings of a world whose new folders have none: at most 12, within
    /// the growth budget, only while the world may paint new scenes and is not being painted.
    /// Requests within the debounce pause collapse into the last one.
    void scheduleGrowth(const QString &recipeID, int count);
    /// The most paintings one growth batch asks for.
    static constexpr int kGrowthBatch = 12;
    // Library pieces in the current world. Recipe identifiers handed in are 64 lowercase hex.
    /// Pins a picture to one desktop item of `world` in the item's appearance overrides: the
    /// world's own picture `pool` when given (as "painting"), else the file at `path` (as
    /// "ownImage"). Any other item of the world pinned to the same picture loses its pin, and the
    /// placements are dropped. Does nothing without `appearance`.
    void useLibraryPainting(const QString &path, std::optional<int> pool, const QString &itemKey,
                            const QString &world) override;
    /// Where the world's own folder picture `index` is stored ("vignette-<index>.png" in the
    /// world's folder of the store), whether or not it exists; none without a store.
    std::optional<QString> picturePath(const QString &recipeID, int index) const override;
    /// Writes `image` as the world's frame swatch; false when that fails.
    bool saveFrameSwatch(const QImage &image, const QString &recipeID) override;
    /// The frame material in the world's record; none when the record is missing, unreadable or
    /// frameless.
    std::optional<FolderFrameMaterial> recordedFrame(const QString &recipeID) const override;
    /// Stores `frame` in the world's record; false when the record cannot be read or written.
    bool setFrame(const FolderFrameMaterial &frame, const QString &recipeID) override;
    /// The world's stored picture set, or null.
    virtual std::shared_ptr<const SceneVignetteSet> storedSet(const QString &recipeID) const;
    /// Hands the world's stored set to `onChange`, the placements dropped first.
    void showStoredPictures(const QString &recipeID) override;
    /// The picture last placed on the desktop item at `url`; none without cached placements.
    std::optional<QImage> placedImage(const QString &url) const override;
    /// The world's scene painting the desktop last drew on `item` in world `world` (the one the
    /// item's own choice names, or one placed on it); none for its own image, a thumbnail, an
    /// item without a painting, or another world. Reads what itemAppearance last decided.
    std::optional<QImage> sceneFor(const DesktopItem &item, const QString &world) const;
    /// Every world scene painting the desktop last drew on its items in `world`, by file URL;
    /// empty for another world.
    QMap<QString, QImage> shownScenes(const QString &world) const;
    /// A desktop item's place on the grid by its name; none when it has none.
    using SlotOf = std::function<std::optional<GridSlot>(const QString &)>;
    /// The world's paintings on `candidates` that get one (file URL → picture), least recently
    /// used first and `reserved` slots held back. The same world, candidates, slots and
    /// reserved slots as last time give the cached result without any other work; otherwise
    /// folders that arrived after the world's baseline and got nothing ask growth for more.
    QMap<QString, QImage> placePaintings(const QList<DesktopItem> &candidates, const SlotOf &slot,
                                         const SceneVignetteSet &vignettes,
                                         const QSet<int> &reserved);
    /// How many folders that appeared after the world's baseline are still without a painting;
    /// takes the baseline at the first call for a world whose record lists no seen folders.
    int noteNewFolders(const QSet<QString> &unassigned,
                       const QList<SceneFolderPlacement> &placements, const QString &world);
    /// Forgets the cached placements, so the pictures are placed anew.
    void dropPlacements() override { m_lastPlacements.reset(); }
    /// The last computed placement of paintings on folders; none once dropped.
    const std::optional<Placements> &lastPlacements() const { return m_lastPlacements; }
    void setLastPlacements(std::optional<Placements> placements)
    {
        m_lastPlacements = std::move(placements);
    }
    /// Folder-to-painting assignments per world (recipe identifier → assignments).
    QMap<QString, SceneFolderAssignments> &assignmentCache() { return m_assignmentCache; }
    /// The appearance overrides that hold the items' picture choices; may be null.
    AppearanceSettings *appearance() const override { return m_appearance; }
    /// Its changes of overrides are passed on as looksChanged.
    void setAppearance(AppearanceSettings *appearance);

    /// Worlds whose automatic painting `switchWorld` started in this run; never cleared.
    const QSet<QString> &attempted() const { return m_attempted; }

    // The parts it works with; the composition root sets the closures.
    /// The painting animation; its keys are recipe identifiers. Owned by this coordinator alone.
    AppSymbolActivity &activity() const { return *m_activity; }
    /// Each world's stored paintings and record; none for the engine's stand-ins.
    const std::optional<SceneVignetteStore> &store() const { return m_store; }
    const std::shared_ptr<SceneFolderDirecting> &director() const { return m_director; }
    const std::shared_ptr<SceneVignettePainting> &painter() const { return m_painter; }
    const FolderNames &folderNames() const { return m_folderNames; }
    void setFolderNames(FolderNames names) { m_folderNames = std::move(names); }
    /// Who answers which worlds there are and the wallpaper each shows (the engine); held weakly
    /// when it is a QObject. Without one no world is known and no picture is checked.
    const SceneFolderWorldReading *worldReader() const;
    void setWorldReader(const SceneFolderWorldReading *reader);
    /// Real previews of image files; null until the composition sets them (it must outlive them).
    /// Setting them marks the thumbnails being made on `previewActivity`, and their changes are
    /// passed on as looksChanged.
    ImageFilePreviews *previews() const { return m_previews; }
    void setPreviews(ImageFilePreviews *previews);
    /// The painting animation of thumbnails being made; its keys are preview cache keys.
    const std::shared_ptr<AppSymbolActivity> &previewActivity() const { return m_previewActivity; }
    /// Image files whose preview repeats the picture of a file earlier in key order (file URLs).
    const QSet<QString> &duplicatePreviews() const { return m_duplicatePreviews; }

    // What desktop items look like.
    /// How a picture or document shows its file: the item's `imageFiles` or `documentFiles`
    /// option (any unknown text: real previews); folders and other items get world paintings.
    DesktopImageFileStyle fileStyle(const DesktopItem &item,
                                    const std::optional<QString> &world) const;
    /// Whether the item shows its own thumbnail: a picture or document with previews not hidden,
    /// not styled for world paintings, not known to have no thumbnail and not a duplicate.
    bool showsRealPreview(const DesktopItem &item, const std::optional<QString> &world) const;
    /// Whether the item wears the scene frame with a world picture: folders of a world showing
    /// scene folders, and pictures or documents unless they show a plain preview; never an
    /// application, alias or link.
    bool showsWorldPainting(const DesktopItem &item, const std::optional<QString> &world) const;
    /// The thumbnails of `items` (file URL → picture) without repeats: of files whose pictures
    /// are alike only the first in key order keeps its own, the others are listed in
    /// duplicatePreviews (a changed list drops the placements). Empty without previews; starts
    /// making the thumbnails that are not there yet.
    QMap<QString, QImage> previewImages(const QList<DesktopItem> &items);
    /// The picture inside the frame of every framed item (file URL → picture): the item's own
    /// image, its chosen painting, its thumbnail or a painting placed on it. `world` defaults to
    /// the paintings' world; paintings of another world are ignored. Called once per redraw;
    /// unchanged input costs no file read.
    QMap<QString, QImage> itemAppearance(const QList<DesktopItem> &items,
                                         std::shared_ptr<const SceneVignetteSet> vignettes,
                                         std::optional<QString> world, const SlotOf &slot);
    /// The icon the desktop draws for `item`, from the icon it would have without scene folders
    /// and `pictures` (itemAppearance's answer) in `style`.
    ThemedIcon look(const ThemedIcon &icon, const DesktopItem &item,
                    const QMap<QString, QImage> &pictures, const DesktopStyle &style);
    /// The look without scene folders: a picture or document shows its thumbnail when one is
    /// there (keeping the label placement), anything else the given icon.
    ThemedIcon plainLook(const ThemedIcon &icon, const DesktopItem &item);
    /// The largest own image file read for an item; larger ones are not shown.
    static constexpr qint64 kOwnImageFileBytes = 64LL * 1024 * 1024;
    /// The looks keep the pictures they wrapped, so that a picture drawn again keeps its identity
    /// and no view takes it for a new look: at most this many bytes and kPaintedPictureLimit
    /// pictures, the least recently asked for going first (the newest stays even when larger).
    static constexpr qint64 kPaintedBudgetBytes = 64LL * 1024 * 1024;
    static constexpr qsizetype kPaintedPictureLimit = 1024;
    /// Replaces the byte budget (a negative one counts as 0) and keeps within it at once.
    void setPaintedBudgetBytes(qint64 bytes);
    /// The bytes of the wrapped pictures kept now.
    qint64 paintedBytes() const { return m_paintedBytes; }
    /// The picture at `path` pinned as an item's own image: null unless it is a regular file of
    /// at most kOwnImageFileBytes that decodes within the allocation limit. Read once per
    /// (path, modification time, size).
    QImage ownImage(const QString &path);

    // Growth and retries.
    std::chrono::milliseconds debounce() const { return m_debounce; }
    void setDebounce(std::chrono::milliseconds pause) { m_debounce = pause; }
    GrowthBudget &growthBudget() { return m_growthBudget; }
    const GrowthBudget &growthBudget() const { return m_growthBudget; }
    TaskHandle<void> &growthTask() { return m_growthTask; }
    QMap<QString, TaskHandle<void>> &retryTasks() { return m_retryTasks; }
    std::chrono::milliseconds retryPause() const { return m_retryPause; }
    void setRetryPause(std::chrono::milliseconds pause) { m_retryPause = pause; }
    QMap<QString, std::chrono::milliseconds> &retryPauses() { return m_retryPauses; }
    /// Item keys already seen as painting candidates, and those new since, per world.
    QMap<QString, QSet<QString>> &seenFolders() { return m_seenFolders; }
    QMap<QString, QSet<QString>> &newFolderKeys() { return m_newFolderKeys; }

    // Whether the paintings are the world's own.
    /// The indexes of the world's paintings set aside as not its own. Starts a check when the
    /// world has no verdict or its verdict was made for another number of paintings; until that
    /// check ends, the earlier verdict's indexes (none without one) are returned. A world whose
    /// wallpaper cannot be had is not checked.
    QSet<int> artRejections(const SceneVignetteSet &set);
    /// Grows by one each time a check sets paintings aside; observed through artRevisionChanged.
    int artRevision() const { return m_artRevision; }
    /// The verdict of every world checked since launch.
    const QMap<QString, FolderArtVerdict> &artChecks() const { return m_artChecks; }
    const QSet<QString> &artChecksInProgress() const { return m_artChecksInProgress; }
    /// The body of a check, run off the main thread on copies: the paintings not the world's own
    /// (inside its wallpaper or repeating `otherPrints`) plus the record's set-aside indexes, and
    /// the prints of the paintings. An unreadable record sets nothing aside.
    /// A check whose `stop` turns true ends within a step, its verdict incomplete.
    static ArtCheckResult runArtCheck(const std::optional<SceneVignetteStore> &store,
                                      const QString &recipeID, const QList<QImage> &images,
                                      const std::optional<QImage> &wallpaper,
                                      const QList<FolderArtCheck::Thumbnail> &otherPrints,
                                      int count, const std::atomic<bool> *stop = nullptr);

Q_SIGNALS:
    void paintingRecipeIDsChanged();
    void artRevisionChanged(int revision);
    /// Something the desktop items' looks are made from changed: the worlds being painted, the
    /// set-aside paintings, the painting animations' keys, the appearance overrides, the look
    /// settings or the thumbnails. Views draw their items again.
    void looksChanged();
    /// The scene paintings the desktop draws on its items (`shownScenes`) changed.
    void scenesShownChanged();

private:
    struct ItemOptions;
    ItemOptions optionsFor(const std::optional<QString> &world,
                           const std::optional<QString> &itemKey) const;
    ItemOptions optionsFor(const DesktopItem &item, const std::optional<QString> &world) const;
    AppearanceResolution resolutionWith(const ItemOptions &options, AppearanceOption option) const;
    std::optional<QString> valueWith(const ItemOptions &options, AppearanceOption option) const;
    /// The value only when the item's own layer gives it; none without appearance.
    std::optional<QString> itemValueWith(const ItemOptions &options, AppearanceOption option) const;
    bool showsSceneFoldersWith(const ItemOptions &options) const;
    DesktopImageFileStyle fileStyleWith(const ItemOptions &options) const;
    bool showsRealPreviewWith(const DesktopItem &item, const ItemOptions &options) const;
    bool showsWorldPaintingWith(const DesktopItem &item, const ItemOptions &options) const;
    bool hidesFilePreviews() const;
    ThemedIcon plainLookWith(const ThemedIcon &icon, const DesktopItem &item,
                             const ItemOptions &options);
    PaintedImage painted(const QImage &image);
    void startArtCheck(const SceneVignetteSet &set);
    QCoro::Task<> runArtCheckTask(QString recipeID, QList<QImage> images, QImage wallpaper,
                                  QList<FolderArtCheck::Thumbnail> otherPrints, int count);
    void finishArtCheck(const QString &recipeID, const ArtCheckResult &result);
    void noteArtStrike(const QString &recipeID, const QSet<int> &found);
    static QCoro::Task<> runRetry(QPointer<SceneFolderCoordinator> self, SceneFolderWorld world,
                                  std::chrono::milliseconds pause, OneShotEvent listed,
                                  CancelToken token);
    static QCoro::Task<> runGrowth(QPointer<SceneFolderCoordinator> self, QString recipeID,
                                   int count, CancelToken token);
    static QCoro::Task<> runAutomaticPainting(QPointer<SceneFolderCoordinator> self,
                                              SceneFolderWorld world);

    QSet<QString> m_paintingRecipeIDs;
    std::shared_ptr<AppSymbolActivity> m_activity;
    QPointer<SceneFolderSettings> m_settings;
    FolderNames m_folderNames = [] { return QStringList(); };
    std::optional<SceneVignetteStore> m_store;
    std::shared_ptr<SceneFolderDirecting> m_director;
    std::shared_ptr<SceneVignettePainting> m_painter;
    QSet<QString> m_attempted;
    QMap<QString, SceneFolderAssignments> m_assignmentCache;
    std::optional<Placements> m_lastPlacements;
    QPointer<AppearanceSettings> m_appearance;
    const SceneFolderWorldReading *m_worldReader = nullptr;
    QPointer<const QObject> m_worldReaderObject; // the reader as a QObject, when it is one
    bool m_worldReaderIsObject = false;
    std::chrono::milliseconds m_debounce{2000};
    TaskHandle<void> m_growthTask;
    QString m_growthWorld; // whose batch m_growthTask waits to paint
    GrowthBudget m_growthBudget;
    QMap<QString, FolderArtVerdict> m_artChecks;
    QSet<QString> m_artChecksInProgress;
    // Turned on when the coordinator goes: a check still running would hold up the app's quit,
    // which waits for every worker.
    std::shared_ptr<std::atomic<bool>> m_artChecksStop = std::make_shared<std::atomic<bool>>(false);
    int m_artRevision = 0;
    QMap<QString, TaskHandle<void>> m_retryTasks;
    std::chrono::milliseconds m_retryPause{120000};
    QMap<QString, std::chrono::milliseconds> m_retryPauses;
    QMap<QString, int> m_retriesThisRun;
    std::shared_ptr<Sleeper> m_sleeper;
    std::shared_ptr<const ModelAccess> m_modelAccess;
    QMap<QString, QSet<QString>> m_seenFolders;
    QMap<QString, QSet<QString>> m_newFolderKeys;
    QPointer<ImageFilePreviews> m_previews;
    std::shared_ptr<AppSymbolActivity> m_previewActivity;
    QSet<QString> m_duplicatePreviews;
    struct OwnImage
    {
        qint64 modified = 0;
        qint64 size = 0;
        QImage image;
    };
    QHash<QString, OwnImage> m_ownImages; // by path
    struct PaintedEntry
    {
        PaintedImage image;
        quint64 lastUse = 0;
    };
    void keepPaintedWithinBudget();
    void letGoOfWrappedPictures();
    QHash<qint64, PaintedEntry> m_painted; // by QImage::cacheKey, so a look keeps its identity
    QMap<quint64, qint64> m_paintedByUse;  // least recently asked for first
    quint64 m_paintedUses = 0;
    qint64 m_paintedBytes = 0;
    qint64 m_paintedBudgetBytes = kPaintedBudgetBytes;
    // The pictures of the last redraw and their list, which every stand-in choice reads.
    QMap<QString, QImage> m_shownPictures;
    QList<QImage> m_shownPictureList;
    // The world's own paintings among them (file URL → painting) and their world.
    QString m_shownScenesWorld;
    QMap<QString, QImage> m_shownScenes;
    QMetaObject::Connection m_appearanceChanges;
    QList<QMetaObject::Connection> m_previewChanges;
};

} // namespace brivel
