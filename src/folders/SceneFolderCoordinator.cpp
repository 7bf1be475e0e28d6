// SPDX-License-Identifier: MIT
#include "folders/SceneFolderCoordinator.h"

#include "ai/ModelAccess.h"
#include "folders/SceneFolderCoordinatorItemOptions_p.h"

#include "folders/SceneVignettePainter.h"

#include "ai/AnthropicError.h"
#include "ai/ImageGenerating.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/OneShotEvent.h"
#include "symbols/AppSymbolActivity.h"

#include <QCoroFuture>
#include <QtConcurrent>

#include <algorithm>
#include <limits>

namespace brivel {

SceneFolderCoordinator::SceneFolderCoordinator(QObject *parent)
    : SceneFolderCoordinator(nullptr, parent)
{
}

SceneFolderCoordinator::SceneFolderCoordinator(SceneFolderSettings *settings, QObject *parent)
    : WorldFolderPainting(parent)
    , m_activity(std::make_shared<AppSymbolActivity>())
    , m_settings(settings)
    , m_sleeper(std::make_shared<TimerSleeper>())
    , m_previewActivity(std::make_shared<AppSymbolActivity>())
{
    // Everything the desktop items' looks read is passed on as one signal the views follow.
    connect(this, &SceneFolderCoordinator::paintingRecipeIDsChanged, this,
            &SceneFolderCoordinator::looksChanged);
    connect(this, &SceneFolderCoordinator::artRevisionChanged, this,
            [this] { Q_EMIT looksChanged(); });
    for (AppSymbolActivity *activity : {m_activity.get(), m_previewActivity.get()}) {
        connect(activity, &AppSymbolActivity::paintingChanged, this,
                [this] { Q_EMIT looksChanged(); });
    }
    if (settings) {
        for (auto changed :
             {&SceneFolderSettings::styleChanged, &SceneFolderSettings::imageFilesChanged,
              &SceneFolderSettings::documentFilesChanged,
              &SceneFolderSettings::hidesFilePreviewsChanged}) {
            connect(settings, changed, this, &SceneFolderCoordinator::looksChanged);
        }
    }
}

SceneFolderCoordinator::SceneFolderCoordinator(SceneVignetteStore store,
                                               std::shared_ptr<SceneFolderDirecting> director,
                                               std::shared_ptr<SceneVignettePainting> painter,
                                               SceneFolderSettings *settings, QObject *parent)
    : SceneFolderCoordinator(settings, parent)
{
    m_store = std::move(store);
    m_director = std::move(director);
    m_painter = std::move(painter);
}

SceneFolderCoordinator::~SceneFolderCoordinator()
{
    m_artChecksStop->store(true);
    for (const TaskHandle<void> &retry : std::as_const(m_retryTasks))
        retry.cancel();
    m_growthTask.cancel();
}

std::optional<qsizetype> SceneFolderCoordinator::storedPictureCount(const QString &recipeID) const
{
    const std::optional<SceneVignetteRecord> record = storedRecord(recipeID);
    return record ? std::optional<qsizetype>(record->subjects.size()) : std::nullopt;
}

std::optional<QString> SceneFolderCoordinator::picturePath(const QString &recipeID, int index) const
{
    const std::optional<QString> folder = m_store ? m_store->worldFolder(recipeID) : std::nullopt;
    if (!folder || index < 0)
        return std::nullopt;
    return *folder + u'/' + SceneVignetteStore::vignetteFileName(index);
}

bool SceneFolderCoordinator::saveFrameSwatch(const QImage &image, const QString &recipeID)
{
    if (!m_store || image.isNull())
        return false;
    try {
        m_store->saveFrameSwatch(image, recipeID);
        return true;
    } catch (const std::exception &error) {
        qCWarning(lcThemeEngine) << "The frame swatch could not be saved:" << error.what();
        return false;
    }
}

std::optional<FolderFrameMaterial>
SceneFolderCoordinator::recordedFrame(const QString &recipeID) const
{
    const std::optional<SceneVignetteRecord> record = storedRecord(recipeID);
    return record ? record->frame : std::nullopt;
}

bool SceneFolderCoordinator::setFrame(const FolderFrameMaterial &frame, const QString &recipeID)
{
    // The store amends a record it can read and leaves a world without one alone.
    if (!m_store || !storedRecord(recipeID))
        return false;
    try {
        m_store->amendRecord(frame, recipeID);
        return true;
    } catch (const std::exception &error) {
        qCWarning(lcThemeEngine) << "The frame could not be stored:" << error.what();
        return false;
    }
}

std::shared_ptr<const SceneVignetteSet>
SceneFolderCoordinator::storedSet(const QString &recipeID) const
{
    return m_store ? m_store->load(recipeID) : nullptr;
}

std::optional<QImage> SceneFolderCoordinator::placedImage(const QString &url) const
{
    if (!m_lastPlacements || !m_lastPlacements->images.contains(url))
        return std::nullopt;
    return m_lastPlacements->images.value(url);
}

void SceneFolderCoordinator::showStoredPictures(const QString &recipeID)
{
    std::shared_ptr<const SceneVignetteSet> set = storedSet(recipeID);
    if (!set)
        return;
    dropPlacements();
    Q_EMIT picturesChanged(std::move(set));
}

SceneFolderCoordinator::ItemOptions
SceneFolderCoordinator::optionsFor(const std::optional<QString> &world,
                                   const std::optional<QString> &itemKey) const
{
    static const AppearanceOptionTable noOptions;
    ItemOptions options{bool(m_appearance), &noOptions, &noOptions, std::nullopt};
    if (!m_appearance || !world)
        return options;
    const AppearanceSettings::Overrides &overrides = m_appearance->overrides();
    if (const auto table = overrides.worlds.constFind(*world); table != overrides.worlds.cend())
        options.world = &*table;
    if (!itemKey)
        return options;
    if (const auto items = overrides.items.constFind(*world); items != overrides.items.cend()) {
        if (const auto table = items->constFind(*itemKey); table != items->cend())
            options.item = &*table;
    }
    return options;
}

SceneFolderCoordinator::ItemOptions
SceneFolderCoordinator::optionsFor(const DesktopItem &item,
                                   const std::optional<QString> &world) const
{
    ItemOptions options = optionsFor(world, SceneFolderAssignments::key(item));
    options.kind = item.appearanceKind();
    return options;
}

AppearanceResolution SceneFolderCoordinator::resolutionWith(const ItemOptions &options,
                                                            AppearanceOption option) const
{
    static const AppearanceOptionTable noOptions;
    AppearanceResolution resolved = resolve(option, *options.item, *options.world, noOptions);
    if (resolved.source || !m_appearance)
        return resolved;
    // The global values live in other components' settings: asked afresh, and only when the
    // item and the world have no value of their own (the looks read them on every redraw).
    if (std::optional<QString> global = m_appearance->global(option)) {
        const AppearanceOptionTable table{{option, std::move(*global)}};
        return resolve(option, noOptions, noOptions, table);
    }
    return resolved;
}

std::optional<QString>
SceneFolderCoordinator::optionValue(AppearanceOption option, const std::optional<QString> &world,
                                    const std::optional<QString> &itemKey) const
{
    return valueWith(optionsFor(world, itemKey), option);
}

std::optional<QString> SceneFolderCoordinator::valueWith(const ItemOptions &options,
                                                         AppearanceOption option) const
{
    if (options.hasAppearance) {
        AppearanceResolution resolved = resolutionWith(options, option);
        // An empty default means the option has no built-in value; a layer's empty text is a value.
        if (!resolved.source && resolved.value.isEmpty())
            return std::nullopt;
        return std::move(resolved.value);
    }
    if (m_settings) {
        switch (option) {
        case AppearanceOption::FolderStyle:
            return rawValue(m_settings->style());
        case AppearanceOption::ImageFiles:
            return rawValue(m_settings->imageFiles());
        case AppearanceOption::DocumentFiles:
            return rawValue(m_settings->documentFiles());
        case AppearanceOption::PaintsNewScenes:
            return m_settings->paintsNewScenes() ? QStringLiteral("true") : QStringLiteral("false");
        default:
            break;
        }
    }
    const QString fallback = defaultValue(option);
    if (fallback.isEmpty())
        return std::nullopt;
    return fallback;
}

std::optional<QString> SceneFolderCoordinator::itemValueWith(const ItemOptions &options,
                                                             AppearanceOption option) const
{
    if (!options.hasAppearance)
        return std::nullopt;
    AppearanceResolution resolved = resolutionWith(options, option);
    if (resolved.source != AppearanceOptionLayer::Item)
        return std::nullopt;
    return std::move(resolved.value);
}

bool SceneFolderCoordinator::showsSceneFolders(const std::optional<QString> &world,
                                               const std::optional<QString> &item) const
{
    return showsSceneFoldersWith(optionsFor(world, item));
}

bool SceneFolderCoordinator::showsSceneFoldersWith(const ItemOptions &options) const
{
    if (!options.hasAppearance)
        return !m_settings || m_settings->style() == DesktopFolderStyle::Scene;
    if (valueWith(options, AppearanceOption::FolderStyle) != QStringLiteral("scene"))
        return false;
    return valueWith(options, AppearanceOption::ClassicLook) != QStringLiteral("true");
}

bool SceneFolderCoordinator::paintsNewScenes(const QString &world) const
{
    return optionValue(AppearanceOption::PaintsNewScenes, world) == QStringLiteral("true");
}

void SceneFolderCoordinator::useLibraryPainting(const QString &path, std::optional<int> pool,
                                                const QString &itemKey, const QString &world)
{
    if (!m_appearance)
        return;
    const QMap<QString, AppearanceOptionTable> items = m_appearance->overrides().items.value(world);
    // A picture is pinned to at most one item of a world, so whoever held it before lets go.
    const AppearanceOption pinKind = pool ? AppearanceOption::Painting : AppearanceOption::OwnImage;
    const AppearanceOption otherKind = pool ? AppearanceOption::OwnImage
                                            : AppearanceOption::Painting;
    const QString pin = pool ? QString::number(*pool) : path;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.key() != itemKey && it->value(pinKind, QString()) == pin && it->contains(pinKind))
            m_appearance->removeOverride(pinKind, world, it.key());
    }
    m_appearance->removeOverride(otherKind, world, itemKey);
    m_appearance->setOverride(pinKind, pin, world, itemKey);
    dropPlacements();
}

namespace {

constexpr std::chrono::milliseconds kLongestRetryPause{1800000};
constexpr int kCompleteSubjects = 8;

// The error as logs print it: the case and its payload where the error type has one.
QString paintingErrorDescription(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ImageGenerationError &e) {
        return e.description();
    } catch (const AnthropicError &e) {
        return e.description();
    } catch (const Error &e) {
        return e.userMessage();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Pictures are stored at their pixel size and shown at 128 points.
QImage atFolderPoints(QImage image)
{
    if (!image.isNull() && image.width() > 0)
        image.setDevicePixelRatio(image.width() / 128.0);
    return image;
}

} // namespace

bool SceneFolderCoordinator::loadRecord(const QString &recipeID) const
{
    if (!m_store)
        return false;
    const std::optional<SceneVignetteRecord> record = m_store->record(recipeID);
    if (!record)
        return false;
    const qsizetype needed = record->imported.value_or(false) ? 1 : kCompleteSubjects;
    // A record painted smaller than today's stored side is stale and is painted again.
    return record->subjects.size() >= needed
           && record->pixels.value_or(0) >= SceneVignetteStore::pixels;
}

QCoro::Task<SceneFolderPaintOutcome> SceneFolderCoordinator::paintScenes(SceneFolderWorld world)
{
    if (loadRecord(world.recipeID))
        co_return SceneFolderPaintOutcome::notNeeded();
    if (!m_director || !m_painter)
        co_return SceneFolderPaintOutcome::failed(QStringLiteral("No painter"));
    if (m_paintingRecipeIDs.contains(world.recipeID))
        co_return SceneFolderPaintOutcome::failed(QStringLiteral("Already painting"));
    m_paintingRecipeIDs.insert(world.recipeID);
    Q_EMIT paintingRecipeIDsChanged();
    m_activity->startPainting(QSet<QString>{world.recipeID});

    QPointer<SceneFolderCoordinator> self = this;
    // Held here so that a coordinator going away mid-painting does not take them along.
    const std::shared_ptr<SceneFolderDirecting> director = m_director;
    const std::shared_ptr<SceneVignettePainting> painter = m_painter;
    const QStringList names = m_settings && m_settings->matchesFolderNames() ? m_folderNames()
                                                                             : QStringList();
    std::exception_ptr failure;
    SceneFolderDirection direction;
    SceneVignettePaintResult result;
    try {
        direction = co_await director->direct(world, names);
        SceneVignetteRequest request;
        request.recipeID = world.recipeID;
        request.worldName = world.name;
        request.art = world.art;
        request.palette = world.palette;
        request.subjects = direction.subjects;
        if (direction.frame)
            request.frameMaterial = direction.frame->name;
        result = co_await painter->paint(request);
        if (!self)
            co_return SceneFolderPaintOutcome::failed(QStringLiteral("Cancelled"));
        co_await self->saveResult(result, direction, !names.isEmpty(), world);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return SceneFolderPaintOutcome::failed(QStringLiteral("Cancelled"));
    if (failure) {
        const QString description = paintingErrorDescription(failure);
        qCCritical(lcThemeEngine, "Scene folders failed for “%s”: %s", qUtf8Printable(world.name),
                   qUtf8Printable(description));
        if (m_settings)
            m_settings->setRetry(world.recipeID, true);
        scheduleRetry(world, std::chrono::milliseconds(0), true);
        finishPainting(world);
        co_return SceneFolderPaintOutcome::failed(description);
    }
    if (m_settings)
        m_settings->setRetry(world.recipeID, false);
    m_retryPauses.remove(world.recipeID);
    finishPainting(world);
    co_return SceneFolderPaintOutcome::painted(int(result.vignettes.size()),
                                               result.costUSD + direction.costUSD);
}

QCoro::Task<> SceneFolderCoordinator::saveResult(SceneVignettePaintResult result,
                                                 SceneFolderDirection direction,
                                                 bool usedFolderNames, SceneFolderWorld world)
{
    SceneVignetteRecord record;
    if (!result.cells.isEmpty()) {
        for (int cell : std::as_const(result.cells))
            record.subjects.append(cell >= 0 && cell < direction.subjects.size()
                                       ? direction.subjects.at(cell)
                                       : QString());
    } else {
        record.subjects = direction.subjects.mid(0, result.vignettes.size());
    }
    const double cost = direction.costUSD + result.costUSD;
    record.costUSD = cost;
    record.prompt = result.prompt;
    record.usedFolderNames = usedFolderNames;
    record.pixels = SceneVignetteStore::pixels;
    record.rejected = result.issues;
    record.retried = QList<qint64>(result.retried.cbegin(), result.retried.cend());
    record.frame = direction.frame;

    if (m_store) {
        QPointer<SceneFolderCoordinator> self = this;
        // Encoding and writing the pictures is slow; only copies leave the main thread, and a
        // failure comes back to be thrown here.
        // Workaround(GCC 12): the future is a named local (see runArtCheckTask).
        QFuture<std::exception_ptr> saving = QtConcurrent::run(
            [store = *m_store, record, vignettes = result.vignettes, sheets = result.sheets,
             id = world.recipeID]() -> std::exception_ptr {
                try {
                    store.save(vignettes, record, id);
                } catch (...) {
                    return std::current_exception();
                }
                store.saveSheets(sheets, id);
                return nullptr;
            });
        const std::exception_ptr saved = co_await saving;
        if (saved)
            std::rethrow_exception(saved);
        if (!self)
            co_return;
        if (result.swatch) {
            try {
                m_store->saveFrameSwatch(*result.swatch, world.recipeID);
            } catch (const Error &) {
                // The pictures are what counts; a folder can be framed without its swatch.
            }
        }
    }
    qCInfo(lcThemeEngine, "Painted %lld scene folders for “%s”: %s",
           qlonglong(result.vignettes.size()), qUtf8Printable(world.name),
           qUtf8Printable(formatUSD(cost, 3)));
    auto set = std::make_shared<SceneVignetteSet>();
    set->recipeID = world.recipeID;
    for (const QImage &image : std::as_const(result.vignettes))
        set->images.append(atFolderPoints(image));
    if (result.swatch)
        set->swatch = atFolderPoints(*result.swatch);
    set->material = direction.frame;
    Q_EMIT picturesChanged(std::move(set));
}

std::chrono::milliseconds SceneFolderCoordinator::nextRetryPause(const QString &recipeID)
{
    const std::chrono::milliseconds current = m_retryPauses.value(recipeID, m_retryPause);
    m_retryPauses.insert(recipeID, std::min(current * 2, kLongestRetryPause));
    return current;
}

void SceneFolderCoordinator::scheduleRetry(const SceneFolderWorld &world,
                                           std::chrono::milliseconds pause, bool backoff)
{
    if (m_retryTasks.contains(world.recipeID))
        return;
    // Each retry is a paid painting: past the cap the world waits in the retry list for the
    // next launch rather than spending on a run that keeps failing.
    int &retries = m_retriesThisRun[world.recipeID];
    if (retries >= kRetriesPerRun)
        return;
    ++retries;
    const std::chrono::milliseconds wait = backoff ? nextRetryPause(world.recipeID) : pause;
    QPointer<SceneFolderCoordinator> self = this;
    // The task waits until it is listed: a pause that ends at once would otherwise remove its
    // entry before it exists and leave a stale one that blocks every later retry.
    OneShotEvent listed;
    m_retryTasks.insert(world.recipeID,
                        TaskHandle<void>::start([self, world, wait, listed](CancelToken token) {
                            return runRetry(self, world, wait, listed, token);
                        }));
    listed.fire();
}

QCoro::Task<> SceneFolderCoordinator::runRetry(QPointer<SceneFolderCoordinator> self,
                                               SceneFolderWorld world,
                                               std::chrono::milliseconds pause, OneShotEvent listed,
                                               CancelToken token)
{
    co_await listed;
    if (!self)
        co_return;
    const std::shared_ptr<Sleeper> sleeper = self->m_sleeper;
    try {
        co_await sleeper->sleep(pause, token);
    } catch (const Error &) {
        // A cut-short pause is no failure; the checks below decide.
    }
    if (!self || token.isCancelled())
        co_return;
    self->m_retryTasks.remove(world.recipeID);
    const SceneFolderWorldReading *reader = self->worldReader();
    if (!reader || !reader->sceneFolderWorld(world.recipeID))
        co_return;
    if (self->loadRecord(world.recipeID))
        co_return;
    if (!self->showsSceneFolders(world.recipeID) || !self->paintsNewScenes(world.recipeID))
        co_return;
    co_await self->paintScenes(world);
}

void SceneFolderCoordinator::finishPainting(const SceneFolderWorld &world)
{
    if (m_paintingRecipeIDs.remove(world.recipeID))
        Q_EMIT paintingRecipeIDsChanged();
    m_activity->stopPainting(QSet<QString>{world.recipeID});
}

QCoro::Task<std::shared_ptr<const SceneVignetteSet>>
SceneFolderCoordinator::switchWorld(std::optional<SceneFolderWorld> world, bool mayPaint)
{
    if (!world)
        co_return std::shared_ptr<const SceneVignetteSet>();
    QPointer<SceneFolderCoordinator> self = this;
    std::shared_ptr<const SceneVignetteSet> stored;
    if (m_store) {
        // Workaround(GCC 12): the future is a named local (see runArtCheckTask).
        QFuture<std::shared_ptr<const SceneVignetteSet>> loading = QtConcurrent::run(
            [store = *m_store, id = world->recipeID] { return store.load(id); });
        stored = co_await loading;
    }
    if (!self)
        co_return stored;
    if (stored)
        co_return stored;
    // "Paint folders automatically" off means no paid painting starts on its own.
    const bool may = showsSceneFolders(world->recipeID) && paintsNewScenes(world->recipeID);
    if (mayPaint && may && !m_attempted.contains(world->recipeID)) {
        m_attempted.insert(world->recipeID);
        runAutomaticPainting(self, *world);
        co_return std::shared_ptr<const SceneVignetteSet>();
    }
    if (may && m_settings && m_settings->worldsToRetry().contains(world->recipeID))
        scheduleRetry(*world, std::chrono::milliseconds(0), false);
    co_return std::shared_ptr<const SceneVignetteSet>();
}

QCoro::Task<> SceneFolderCoordinator::runAutomaticPainting(QPointer<SceneFolderCoordinator> self,
                                                           SceneFolderWorld world)
{
    if (self)
        co_await self->paintScenes(std::move(world));
}

void SceneFolderCoordinator::scheduleGrowth(const QString &recipeID, int count)
{
    if (!paintsNewScenes(recipeID) || m_paintingRecipeIDs.contains(recipeID) || !m_director
        || !m_painter)
        return;
    const int batch = m_growthBudget.allowance(std::min(count, kGrowthBatch), recipeID);
    if (batch < 1)
        return;
    m_activity->startPainting(QSet<QString>{recipeID});
    if (m_growthTask.isValid() && !m_growthTask.isFinished()) {
        m_growthTask.cancel();
        // The replaced batch will never paint: its world's folders stop waiting for it, unless
        // a painting of that world runs anyway or the new batch is for the same world.
        if (m_growthWorld != recipeID && !m_paintingRecipeIDs.contains(m_growthWorld))
            m_activity->stopPainting(QSet<QString>{m_growthWorld});
    }
    m_growthWorld = recipeID;
    QPointer<SceneFolderCoordinator> self = this;
    m_growthTask = TaskHandle<void>::start([self, recipeID, batch](CancelToken token) {
        return runGrowth(self, recipeID, batch, token);
    });
}

QCoro::Task<> SceneFolderCoordinator::runGrowth(QPointer<SceneFolderCoordinator> self,
                                                QString recipeID, int count, CancelToken token)
{
    if (!self)
        co_return;
    const std::shared_ptr<Sleeper> sleeper = self->m_sleeper;
    try {
        co_await sleeper->sleep(self->m_debounce, token);
    } catch (const Error &) {
        // A cut-short pause is no failure; the checks below decide.
    }
    if (!self || token.isCancelled())
        co_return;
    const SceneFolderWorldReading *reader = self->worldReader();
    const std::optional<SceneFolderWorld> world = reader ? reader->sceneFolderWorld(recipeID)
                                                         : std::nullopt;
    if (!world) {
        self->m_activity->stopPainting(QSet<QString>{recipeID});
        co_return;
    }
    // The budget counts what was asked for, whether or not the painting succeeds.
    self->m_growthBudget.recordPainted(count, recipeID);
    co_await self->paintMoreScenes(*world, count);
}

QCoro::Task<SceneFolderCoordinator::MoreScenesOutcome>
SceneFolderCoordinator::paintMoreScenes(SceneFolderWorld world, int count)
{
    using Outcome = MoreScenesOutcome;
    const auto unavailable = [] {
        return Outcome{
            Outcome::Kind::Failed, {}, QStringLiteral("Painting isn't available right now."), 0, 0};
    };
    if (!m_director || !m_painter)
        co_return unavailable();
    const std::optional<SceneVignetteRecord> record = m_store ? m_store->record(world.recipeID)
                                                              : std::nullopt;
    if (!record) {
        // Never painted: the whole set is painted instead of a batch on top.
        const SceneFolderPaintOutcome full = co_await paintScenes(world);
        switch (full.kind) {
        case SceneFolderPaintOutcome::Kind::Painted:
            co_return Outcome{Outcome::Kind::Painted,
                              SceneVignettePainter::summaryText(full.count),
                              {},
                              full.count,
                              full.costUSD};
        case SceneFolderPaintOutcome::Kind::Failed:
            co_return Outcome{Outcome::Kind::Failed, {}, full.message, 0, 0};
        case SceneFolderPaintOutcome::Kind::AlreadyPainting:
            co_return Outcome{Outcome::Kind::AlreadyPainting, {}, {}, 0, 0};
        case SceneFolderPaintOutcome::Kind::NotNeeded:
            break;
        }
        co_return Outcome{};
    }
    if (m_paintingRecipeIDs.contains(world.recipeID))
        co_return Outcome{Outcome::Kind::AlreadyPainting, {}, {}, 0, 0};
    m_paintingRecipeIDs.insert(world.recipeID);
    Q_EMIT paintingRecipeIDsChanged();
    m_activity->startPainting(QSet<QString>{world.recipeID});

    QPointer<SceneFolderCoordinator> self = this;
    const std::shared_ptr<SceneFolderDirecting> director = m_director;
    const std::shared_ptr<SceneVignettePainting> painter = m_painter;
    SceneFolderWorld asked = world;
    asked.taken = record->subjects; // the director avoids what is painted already
    asked.subjectCount = count;
    const QStringList names = m_settings && m_settings->matchesFolderNames() ? m_folderNames()
                                                                             : QStringList();
    std::exception_ptr failure;
    int added = 0;
    double cost = 0;
    try {
        const SceneFolderDirection direction = co_await director->direct(asked, names);
        SceneVignetteRequest request;
        request.recipeID = world.recipeID;
        request.worldName = world.name;
        request.art = world.art;
        request.palette = world.palette;
        request.subjects = direction.subjects;
        const SceneVignettePaintResult result = co_await painter->paint(request);
        QStringList subjects;
        for (int cell : result.cells)
            subjects.append(cell >= 0 && cell < direction.subjects.size()
                                ? direction.subjects.at(cell)
                                : QString());
        added = int(result.vignettes.size());
        cost = direction.costUSD + result.costUSD;
        qCInfo(lcThemeEngine, "Incremental add: %d paintings for “%s”, %s", added,
               qUtf8Printable(world.name), qUtf8Printable(formatUSD(cost, 3)));
        if (!self)
            co_return Outcome{};
        if (m_store)
            m_store->appendVignettes(result.vignettes, subjects, cost, world.recipeID);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return Outcome{};
    if (failure) {
        qCCritical(lcThemeEngine, "Painting more scenes failed: %s",
                   qUtf8Printable(paintingErrorDescription(failure)));
        finishPainting(world);
        co_return Outcome{
            Outcome::Kind::Failed, {}, failureMessage(failure, m_modelAccess.get()), 0, 0};
    }
    if (std::shared_ptr<const SceneVignetteSet> set = m_store ? m_store->load(world.recipeID)
                                                              : nullptr) {
        dropPlacements();
        Q_EMIT picturesChanged(std::move(set));
    }
    finishPainting(world);
    co_return Outcome{
        Outcome::Kind::Painted, SceneVignettePainter::summaryText(added), {}, added, cost};
}

QMap<QString, QImage> SceneFolderCoordinator::placePaintings(const QList<DesktopItem> &candidates,
                                                             const SlotOf &slot,
                                                             const SceneVignetteSet &vignettes,
                                                             const QSet<int> &reserved)
{
    const QString &world = vignettes.recipeID;
    QList<SceneFolderPlacement> placements;
    placements.reserve(candidates.size());
    for (const DesktopItem &item : candidates)
        placements.append(
            {SceneFolderAssignments::key(item), slot ? slot(item.name) : std::nullopt});
    // Asked on every redraw: an unchanged desktop costs one comparison.
    if (m_lastPlacements && m_lastPlacements->recipeID == world
        && m_lastPlacements->placements == placements && m_lastPlacements->reserved == reserved)
        return m_lastPlacements->images;

    auto cached = m_assignmentCache.constFind(world);
    const SceneFolderAssignments before = cached != m_assignmentCache.cend()
                                              ? *cached
                                              : (m_store ? m_store->assignments(world)
                                                         : std::nullopt)
                                                    .value_or(SceneFolderAssignments());
    const int count = int(vignettes.images.size());
    const SceneFolderAssignments assigned = before.assign(placements, count, reserved);
    m_assignmentCache.insert(world, assigned);
    if (m_store && assigned.entries != before.entries) {
        (void)QtConcurrent::run([store = *m_store, assigned, world] {
            try {
                store.saveAssignments(assigned, world);
            } catch (const Error &) {
                // The assignments in memory still hold; the next change writes them again.
            }
        });
    }
    QSet<QString> unassigned;
    for (const SceneFolderPlacement &placement : assigned.unassigned(placements, assigned.clock))
        unassigned.insert(placement.key);
    QMap<QString, QImage> result;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString &key = placements.at(i).key;
        if (unassigned.contains(key))
            continue;
        const auto entry = assigned.entries.constFind(key);
        if (entry != assigned.entries.cend() && entry->index >= 0 && entry->index < count)
            result.insert(candidates.at(i).url.toString(), vignettes.images.at(int(entry->index)));
    }
    const int pending = noteNewFolders(unassigned, placements, world);
    if (pending > 0) {
        QPointer<SceneFolderCoordinator> self = this;
        // After this placement has returned: growth must not run inside a redraw.
        QMetaObject::invokeMethod(
            this,
            [self, world, pending] {
                if (self)
                    self->scheduleGrowth(world, pending);
            },
            Qt::QueuedConnection);
    }
    m_lastPlacements = Placements{world, placements, result, reserved};
    return result;
}

int SceneFolderCoordinator::noteNewFolders(const QSet<QString> &unassigned,
                                           const QList<SceneFolderPlacement> &placements,
                                           const QString &world)
{
    QSet<QString> keys;
    for (const SceneFolderPlacement &placement : placements)
        keys.insert(placement.key);
    std::optional<QSet<QString>> seen;
    if (const auto known = m_seenFolders.constFind(world); known != m_seenFolders.cend()) {
        seen = *known;
    } else if (const std::optional<SceneVignetteRecord> record = m_store ? m_store->record(world)
                                                                         : std::nullopt;
               record && record->seenFolders) {
        seen = QSet<QString>(record->seenFolders->cbegin(), record->seenFolders->cend());
    }
    const QSet<QString> arrivals = seen ? keys - *seen : QSet<QString>();
    QSet<QString> &fresh = m_newFolderKeys[world];
    fresh = (fresh | arrivals) & unassigned;
    const QSet<QString> all = seen.value_or(QSet<QString>()) | keys;
    if (seen && all == *seen)
        return int(fresh.size());
    m_seenFolders.insert(world, all);
    if (m_store) {
        (void)QtConcurrent::run([store = *m_store, all, world] {
            try {
                store.addSeenFolders(all, world);
            } catch (const Error &) {
                // Remembered in memory for this run; the next new folder writes them again.
            }
        });
    }
    return int(fresh.size());
}

QString SceneFolderCoordinator::failureMessage(const std::exception_ptr &error,
                                               const ModelAccess *access)
{
    try {
        std::rethrow_exception(error);
    } catch (const ImageGenerationError &e) {
        switch (e.code()) {
        case ImageGenerationError::Code::Rejected:
            return QStringLiteral("The painter declined this request.");
        case ImageGenerationError::Code::MissingAPIKey:
        case ImageGenerationError::Code::Unauthorized:
            return ModelAccess::shortfallText(access, AIProvider::OpenAI,
                                              e.code() == ImageGenerationError::Code::Unauthorized,
                                              QStringLiteral("to paint"));
        default:
            return QStringLiteral(
                "Brivel is busy painting — your world is saved and will finish shortly.");
        }
    } catch (...) {
        return QStringLiteral("The paintings couldn't be made. Try again.");
    }
}

QSet<int> SceneFolderCoordinator::artRejections(const SceneVignetteSet &set)
{
    const auto verdict = m_artChecks.constFind(set.recipeID);
    if (verdict == m_artChecks.cend() || verdict->count != set.images.size())
        startArtCheck(set);
    // Looked up again: a check that ends at once changes the map under the first look.
    // Until a new check ends, the paintings it has not looked at keep the old verdict.
    const auto current = m_artChecks.constFind(set.recipeID);
    return current != m_artChecks.cend() ? current->rejected : QSet<int>();
}

const SceneFolderWorldReading *SceneFolderCoordinator::worldReader() const
{
    // A reader that is a QObject may go before this coordinator does.
    if (m_worldReaderIsObject && m_worldReaderObject.isNull())
        return nullptr;
    return m_worldReader;
}

void SceneFolderCoordinator::setWorldReader(const SceneFolderWorldReading *reader)
{
    m_worldReader = reader;
    m_worldReaderObject = dynamic_cast<const QObject *>(reader);
    m_worldReaderIsObject = !m_worldReaderObject.isNull();
}

void SceneFolderCoordinator::startArtCheck(const SceneVignetteSet &set)
{
    const SceneFolderWorldReading *reader = worldReader();
    const std::optional<QImage> wallpaper = reader ? reader->shownWallpaper(set.recipeID)
                                                   : std::nullopt;
    if (!wallpaper)
        return;
    if (m_artChecksInProgress.contains(set.recipeID))
        return;
    m_artChecksInProgress.insert(set.recipeID);
    QList<QImage> images;
    for (const QImage &image : set.images) {
        if (!image.isNull())
            images.append(image);
    }
    QList<FolderArtCheck::Thumbnail> otherPrints;
    for (auto it = m_artChecks.cbegin(); it != m_artChecks.cend(); ++it) {
        if (it.key() != set.recipeID)
            otherPrints.append(it->prints);
    }
    runArtCheckTask(set.recipeID, std::move(images), *wallpaper, std::move(otherPrints),
                    int(set.images.size()));
}

QCoro::Task<> SceneFolderCoordinator::runArtCheckTask(QString recipeID, QList<QImage> images,
                                                      QImage wallpaper,
                                                      QList<FolderArtCheck::Thumbnail> otherPrints,
                                                      int count)
{
    QPointer<SceneFolderCoordinator> self = this;
    // The image work gets copies only; the verdicts stay on this thread.
    // Workaround(GCC 12): a temporary inside a co_await expression can be destroyed twice, so
    // the future is a named local.
    QFuture<ArtCheckResult> checking = QtConcurrent::run(
        [store = m_store, recipeID, images = std::move(images), wallpaper = std::move(wallpaper),
         otherPrints = std::move(otherPrints), count, stop = m_artChecksStop] {
            return runArtCheck(store, recipeID, images, wallpaper, otherPrints, count, stop.get());
        });
    const ArtCheckResult result = co_await checking;
    if (!self)
        co_return;
    self->finishArtCheck(recipeID, result);
}

ArtCheckResult SceneFolderCoordinator::runArtCheck(
    const std::optional<SceneVignetteStore> &store, const QString &recipeID,
    const QList<QImage> &images, const std::optional<QImage> &wallpaper,
    const QList<FolderArtCheck::Thumbnail> &otherPrints, int count, const std::atomic<bool> *stop)
{
    const std::optional<SceneVignetteRecord> record = store ? store->record(recipeID)
                                                            : std::nullopt;
    ArtCheckResult result;
    result.found = FolderArtCheck::foreignPaintings(images, wallpaper, otherPrints, stop);
    result.verdict.count = count;
    result.verdict.rejected = result.found;
    if (record && record->setAside) {
        for (qint64 index : *record->setAside) {
            if (index >= 0 && index <= std::numeric_limits<int>::max())
                result.verdict.rejected.insert(int(index));
        }
    }
    for (const QImage &image : images) {
        if (std::optional<FolderArtCheck::Thumbnail> print = FolderArtCheck::print(image))
            result.verdict.prints.append(std::move(*print));
    }
    return result;
}

void SceneFolderCoordinator::finishArtCheck(const QString &recipeID, const ArtCheckResult &result)
{
    // Before the old verdict goes: it tells which paintings are new since the last check.
    noteArtStrike(recipeID, result.found);
    m_artChecks.insert(recipeID, result.verdict);
    m_artChecksInProgress.remove(recipeID);
    if (result.verdict.rejected.isEmpty())
        return;
    QList<int> indexes(result.verdict.rejected.cbegin(), result.verdict.rejected.cend());
    std::sort(indexes.begin(), indexes.end());
    QStringList listed;
    for (int index : indexes)
        listed.append(QString::number(index));
    qCInfo(lcThemeEngine, "Set aside folder paintings %s of %s: not this world's own",
           qUtf8Printable(listed.join(QStringLiteral(", "))), qUtf8Printable(recipeID));
    dropPlacements();
    ++m_artRevision;
    Q_EMIT artRevisionChanged(m_artRevision);
}

void SceneFolderCoordinator::noteArtStrike(const QString &recipeID, const QSet<int> &found)
{
    const auto earlier = m_artChecks.constFind(recipeID);
    if (earlier == m_artChecks.cend())
        return;
    const int before = earlier->count;
    if (std::none_of(found.cbegin(), found.cend(), [before](int index) { return index >= before; }))
        return;
    m_growthBudget.recordStrike(recipeID);
    if (m_growthBudget.isExhausted(recipeID)) {
        qCInfo(lcThemeEngine,
               "Stopped painting new folder paintings for %s this session: the check keeps "
               "rejecting them",
               qUtf8Printable(recipeID));
    }
}

} // namespace brivel
