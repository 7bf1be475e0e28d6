// SPDX-License-Identifier: MIT
#include "folders/SceneFolderCoordinator.h"

#include "foundation/Logging.h"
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
    : QObject(parent)
    , m_activity(std::make_shared<AppSymbolActivity>())
    , m_settings(settings)
{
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

SceneFolderCoordinator::~SceneFolderCoordinator() = default;

std::optional<QString> SceneFolderCoordinator::optionValue(AppearanceOption option,
                                                           const std::optional<QString> &world,
                                                           const std::optional<QString> &itemKey) const
{
    if (m_appearance) {
        const AppearanceSettings::Layers layers = m_appearance->layers(world, itemKey);
        AppearanceResolution resolved = resolve(option, layers.item, layers.world, layers.global);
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

bool SceneFolderCoordinator::showsSceneFolders(const std::optional<QString> &world,
                                               const std::optional<QString> &item) const
{
    if (!m_appearance)
        return !m_settings || m_settings->style() == DesktopFolderStyle::Scene;
    if (optionValue(AppearanceOption::FolderStyle, world, item) != QStringLiteral("scene"))
        return false;
    return optionValue(AppearanceOption::ClassicLook, world, item) != QStringLiteral("true");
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
    const QMap<QString, AppearanceOptionTable> items
        = m_appearance->overrides().items.value(world);
    // A picture is pinned to at most one item of a world, so whoever held it before lets go.
    const AppearanceOption pinKind = pool ? AppearanceOption::Painting : AppearanceOption::OwnImage;
    const AppearanceOption otherKind = pool ? AppearanceOption::OwnImage : AppearanceOption::Painting;
    const QString pin = pool ? QString::number(*pool) : path;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.key() != itemKey && it->value(pinKind, QString()) == pin && it->contains(pinKind))
            m_appearance->removeOverride(pinKind, world, it.key());
    }
    m_appearance->removeOverride(otherKind, world, itemKey);
    m_appearance->setOverride(pinKind, pin, world, itemKey);
    dropPlacements();
}

QSet<int> SceneFolderCoordinator::artRejections(const SceneVignetteSet &set)
{
    const auto verdict = m_artChecks.constFind(set.recipeID);
    if (verdict == m_artChecks.cend() || verdict->count != set.images.size())
        startArtCheck(set);
    // Until a new check ends, the paintings it has not looked at keep the old verdict.
    return verdict != m_artChecks.cend() ? verdict->rejected : QSet<int>();
}

void SceneFolderCoordinator::startArtCheck(const SceneVignetteSet &set)
{
    const std::optional<QImage> wallpaper = m_wallpaperProvider ? m_wallpaperProvider(set.recipeID) : std::nullopt;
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
         otherPrints = std::move(otherPrints), count] {
            return runArtCheck(store, recipeID, images, wallpaper, otherPrints, count);
        });
    const ArtCheckResult result = co_await checking;
    if (!self)
        co_return;
    self->finishArtCheck(recipeID, result);
}

ArtCheckResult SceneFolderCoordinator::runArtCheck(const std::optional<SceneVignetteStore> &store,
                                                   const QString &recipeID, const QList<QImage> &images,
                                                   const std::optional<QImage> &wallpaper,
                                                   const QList<FolderArtCheck::Thumbnail> &otherPrints,
                                                   int count)
{
    const std::optional<SceneVignetteRecord> record = store ? store->record(recipeID) : std::nullopt;
    ArtCheckResult result;
    result.found = FolderArtCheck::foreignPaintings(images, wallpaper, otherPrints);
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
               "Stopped painting new folder paintings for %s this session: the check keeps rejecting them",
               qUtf8Printable(recipeID));
    }
}

} // namespace brivel
