// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "art/pixels/ObjectRaster.h"
#include "art/pixels/SheetPieces.h"
#include "userfiles/ImagesHaveSamePixels.h"
#include "foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent>

#include <QCoroFuture>
#include <QSet>

#include <algorithm>

#include <cmath>
#include <exception>

namespace brivel {

namespace {

// The folder of a world's painted sheets.
const QString kRepairSheetsFolder = QStringLiteral("sheets");
// The painted sheets that app objects were cut from.
const QString kRepairAppSheetPattern = QStringLiteral("apps-*.png");

// Runs one repair's plan change under the store's write lock. A failed write is swallowed: the
// version then stays unstamped and the pass simply runs again at the next clean-up.
bool updatePlanQuietly(const AppSymbolStore &store, const QString &recipeID,
                       const std::function<bool(std::optional<AppSymbolStore::Plan> &)> &change)
{
    try {
        return store.updatePlan(recipeID, change);
    } catch (const std::exception &error) {
        qCDebug(lcThemeEngine, "A repair of stored app symbols was not saved: %s", error.what());
    } catch (...) {
        qCDebug(lcThemeEngine, "A repair of stored app symbols was not saved");
    }
    return false;
}

} // namespace

int AppSymbolCoordinator::solidifyStoredObjects(const AppSymbolStore &store,
                                                const QString &recipeID)
{
    int replaced = 0;
    const bool written = updatePlanQuietly(
        store, recipeID, [&](std::optional<AppSymbolStore::Plan> &plan) {
            replaced = 0;
            if (!plan || plan->solidityVersion == AppSymbolStore::currentSolidityVersion)
                return false;
            const std::shared_ptr<const AppSymbolSet> set = store.loadSet(recipeID);
            if (!set)
                return false;
            QMap<QString, QImage> solid;
            for (auto it = set->appSymbols.cbegin(); it != set->appSymbols.cend(); ++it) {
                const QImage firm = ObjectRaster::firmInterior(it.value());
                if (firm.isNull())
                    continue;
                // Rewriting an unchanged object would only cost a write and touch the file's date.
                if (!imagesHaveSamePixels(firm, it.value()))
                    solid.insert(it.key(), firm);
            }
            plan->solidityVersion = AppSymbolStore::currentSolidityVersion;
            store.saveAppImages(*plan, AppSymbolSet(recipeID, solid, {}), {});
            replaced = int(solid.size());
            return true;
        });
    return written ? replaced : 0;
}

AppSymbolCoordinator::Recovery
AppSymbolCoordinator::recoverWeakObjects(const AppSymbolStore &store,
                                         const SymbolIsolator &isolator, const QString &recipeID)
{
    Recovery recovery;
    const bool written = updatePlanQuietly(
        store, recipeID, [&](std::optional<AppSymbolStore::Plan> &plan) {
            recovery = {};
            if (!plan || plan->recoveryVersion == AppSymbolStore::currentRecoveryVersion)
                return false;
            const std::shared_ptr<const AppSymbolSet> set = store.loadSet(recipeID);
            if (!set)
                return false;
            QMap<QString, QImage> restored;
            const QMap<QString, QImage> weak = weakObjects(set->appSymbols);
            if (!weak.isEmpty()) {
                const QList<QImage> sheets = sheetImages(store, recipeID);
                QMap<QString, AppSymbolStore::Entry> pending = plan->pendingRepaint.value_or(
                    QMap<QString, AppSymbolStore::Entry>());
                for (auto it = weak.cbegin(); it != weak.cend(); ++it) {
                    const QImage twin = ObjectRaster::bestMatch(it.value(), sheets, isolator);
                    if (!twin.isNull()) {
                        restored.insert(it.key(), twin);
                        ++recovery.restored;
                    } else if (const auto entry = plan->apps.constFind(it.key());
                               entry != plan->apps.cend()) {
                        // The image file stays: the object is still shown until its repaint lands.
                        pending.insert(it.key(), *entry);
                        plan->apps.remove(it.key());
                        ++recovery.moved;
                    }
                }
                plan->pendingRepaint = pending.isEmpty()
                                           ? std::nullopt
                                           : std::optional<QMap<QString, AppSymbolStore::Entry>>(
                                               pending);
            }
            plan->recoveryVersion = AppSymbolStore::currentRecoveryVersion;
            store.saveAppImages(*plan, AppSymbolSet(recipeID, restored, {}), {});
            return true;
        });
    return written ? recovery : Recovery();
}

void AppSymbolCoordinator::startRecut()
{
    m_recutTask = TaskHandle<void>::start(
        [self = QPointer(this), store = m_store, isolator = m_isolator](CancelToken token) {
            return runRecut(self, store, isolator, token);
        });
}

QCoro::Task<> AppSymbolCoordinator::runRecut(QPointer<AppSymbolCoordinator> self,
                                             AppSymbolStore store, SymbolIsolator isolator,
                                             CancelToken token)
{
    // The world on screen first: its sharper objects are the ones the user sees.
    QStringList worlds;
    if (self && self->m_world)
        worlds.append(self->m_world->recipeID);
    QFuture<QStringList> listing = QtConcurrent::run([store] { return store.storedWorldIDs(); });
    const QStringList stored = co_await listing;
    for (const QString &id : stored) {
        if (!worlds.contains(id))
            worlds.append(id);
    }
    for (const QString &id : worlds) {
        if (token.isCancelled())
            co_return;
        QFuture<int> recutting = QtConcurrent::run(
            [store, id, isolator] { return recutWorld(store, id, isolator); });
        const int count = co_await recutting;
        if (count <= 0 || !self)
            continue;
        qCInfo(lcThemeEngine,
               "Re-cut %d cached objects from their sheets (sharper, colors as painted)", count);
        QCoro::Task<> reloading = reloadShownTask(self, id);
        co_await std::move(reloading);
    }
}

QCoro::Task<> AppSymbolCoordinator::reloadIfShown(QString recipeID)
{
    return reloadShownTask(QPointer(this), std::move(recipeID));
}

QCoro::Task<> AppSymbolCoordinator::reloadShownTask(QPointer<AppSymbolCoordinator> self,
                                                    QString recipeID)
{
    if (!self || !self->m_world || self->m_world->recipeID != recipeID)
        co_return;
    const AppSymbolStore store = self->m_store;
    const int side = self->m_heldSide;
    QFuture<std::shared_ptr<const AppSymbolSet>> loading = QtConcurrent::run(
        [store, recipeID, side] { return store.loadSet(recipeID, side); });
    const std::shared_ptr<const AppSymbolSet> set = co_await loading;
    if (!set || !self || !self->m_world || self->m_world->recipeID != recipeID)
        co_return;
    self->m_symbols = set;
    // The screens changed during the read: it is made again at the new side.
    if (side != self->m_heldSide)
        self->rehold();
    Q_EMIT self->symbolsChanged(set);
}

int AppSymbolCoordinator::recutWorld(const AppSymbolStore &store, const QString &recipeID,
                                     const SymbolIsolator &isolator)
{
    const std::optional<AppSymbolStore::Plan> plan = store.loadPlan(recipeID);
    if (!plan || plan->cutoutVersion == AppSymbolStore::currentCutoutVersion)
        return 0;
    const std::shared_ptr<const AppSymbolSet> before = store.loadSet(recipeID);
    if (!before)
        return 0;
    // The matching runs before the lock: it is the slow part and reads only copies.
    const auto [first, second] = recutObjects(before->appSymbols, sheetImages(store, recipeID),
                                              isolator);
    QMap<QString, QImage> replacements = second;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        replacements.insert(it.key(), it.value());

    int kept = 0;
    const bool written = updatePlanQuietly(
        store, recipeID, [&](std::optional<AppSymbolStore::Plan> &stored) {
            kept = 0;
            if (!stored)
                return false;
            const std::shared_ptr<const AppSymbolSet> after = store.loadSet(recipeID);
            if (!after)
                return false;
            const QMap<QString, QImage> unchanged = unchangedRecuts(replacements, *before, *after);
            stored->cutoutVersion = AppSymbolStore::currentCutoutVersion;
            kept = int(unchanged.size());
            store.saveAppImages(*stored, AppSymbolSet(recipeID, unchanged, {}), {});
            return true;
        });
    // Nothing was re-cut when the save failed, whatever was matched: the log must not say so.
    return written ? kept : 0;
}

std::pair<QMap<QString, QImage>, QMap<QString, QImage>>
AppSymbolCoordinator::recutObjects(const QMap<QString, QImage> &objects,
                                   const QList<QImage> &sheets, const SymbolIsolator &isolator)
{
    QList<QImage> pieces;
    for (const QImage &sheet : sheets)
        pieces.append(SheetPieces::pieces(sheet));
    const QMap<QString, QImage> first = matchObjectsToPieces(objects, pieces);

    QMap<QString, QImage> unmatched;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (!first.contains(it.key()))
            unmatched.insert(it.key(), it.value());
    }
    if (unmatched.isEmpty())
        return {first, {}};
    // The segmenter is the costly cutter: it runs only for the objects the first pass missed.
    QList<QImage> instances;
    for (const QImage &sheet : sheets) {
        for (const QImage &instance : isolator.instances(sheet)) {
            if (ObjectRaster::solidShare(instance) >= ObjectRaster::solidLine)
                instances.append(instance);
        }
    }
    return {first, matchObjectsToPieces(unmatched, instances)};
}

QMap<QString, QImage>
AppSymbolCoordinator::matchObjectsToPieces(const QMap<QString, QImage> &objects,
                                           const QList<QImage> &pieces)
{
    // Box thumbnails at alpha 200: the soft rim a cutter leaves does not widen the box.
    constexpr int kRecutAlpha = 200;
    QList<std::optional<RGBABitmap>> pieceThumbnails;
    pieceThumbnails.reserve(pieces.size());
    for (const QImage &piece : pieces)
        pieceThumbnails.append(ObjectRaster::boxThumbnail(piece, kRecutAlpha));

    struct RecutPair
    {
        QString key;
        qsizetype candidate = 0;
        double difference = 0;
    };
    QList<RecutPair> pairs;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const std::optional<RGBABitmap> object = ObjectRaster::boxThumbnail(it.value(),
                                                                            kRecutAlpha);
        if (!object)
            continue;
        for (qsizetype i = 0; i < pieceThumbnails.size(); ++i) {
            if (!pieceThumbnails[i])
                continue;
            const std::optional<double> difference = ObjectRaster::colorDistance(
                *object, *pieceThumbnails[i]);
            if (difference && *difference <= recutMaximumDifference)
                pairs.append(RecutPair{it.key(), i, *difference});
        }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const RecutPair &a, const RecutPair &b) {
        return a.difference < b.difference;
    });
    QMap<QString, QImage> chosen;
    QSet<qsizetype> taken;
    for (const RecutPair &pair : pairs) {
        if (chosen.contains(pair.key) || taken.contains(pair.candidate))
            continue;
        chosen.insert(pair.key, pieces[pair.candidate]);
        taken.insert(pair.candidate);
    }
    return chosen;
}

QMap<QString, QImage>
AppSymbolCoordinator::unchangedRecuts(const QMap<QString, QImage> &replacements,
                                      const AppSymbolSet &before, const AppSymbolSet &after)
{
    QMap<QString, QImage> unchanged;
    for (auto it = replacements.cbegin(); it != replacements.cend(); ++it) {
        const auto old = before.appSymbols.constFind(it.key());
        const auto now = after.appSymbols.constFind(it.key());
        if (old != before.appSymbols.cend() && now != after.appSymbols.cend()
            && imagesHaveSamePixels(*old, *now))
            unchanged.insert(it.key(), it.value());
    }
    return unchanged;
}

QList<QImage> AppSymbolCoordinator::sheetImages(const QString &recipeID) const
{
    return sheetImages(m_store, recipeID);
}

QList<QImage> AppSymbolCoordinator::sheetImages(const AppSymbolStore &store,
                                                const QString &recipeID)
{
    const QDir folder(store.root() + QLatin1Char('/') + recipeID + QLatin1Char('/')
                      + kRepairSheetsFolder);
    // Plain text order of the paths: "apps-10…" comes before "apps-2…".
    const QStringList names = folder.entryList({kRepairAppSheetPattern},
                                               QDir::Files | QDir::CaseSensitive, QDir::Name);
    QStringList paths;
    for (const QString &name : names)
        paths.append(folder.filePath(name));
    std::sort(paths.begin(), paths.end());
    QList<QImage> images;
    for (const QString &path : paths) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

QMap<QString, QImage> AppSymbolCoordinator::weakObjects(const QMap<QString, QImage> &symbols)
{
    QMap<QString, QImage> weak;
    for (auto it = symbols.cbegin(); it != symbols.cend(); ++it) {
        const double share = ObjectRaster::solidShare(it.value());
        if (std::isnan(share) || share < ObjectRaster::solidLine)
            weak.insert(it.key(), it.value());
    }
    return weak;
}

} // namespace brivel
