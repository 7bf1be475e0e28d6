// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolCoordinator.h"

#include "art/pixels/ObjectRaster.h"
#include "desktop/items/ImagesHaveSamePixels.h"
#include "foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include <cmath>
#include <exception>

namespace brivel {

namespace {

// The folder of a world's painted sheets and the prefix of those that app objects were cut from.
const QString kRepairSheetsFolder = QStringLiteral("sheets");
const QString kRepairAppSheetPrefix = QStringLiteral("apps-");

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

int AppSymbolCoordinator::solidifyStoredObjects(const QString &recipeID) const
{
    int replaced = 0;
    const AppSymbolStore store = m_store;
    const bool written = updatePlanQuietly(store, recipeID, [&](std::optional<AppSymbolStore::Plan> &plan) {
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

AppSymbolCoordinator::Recovery AppSymbolCoordinator::recoverWeakObjects(const QString &recipeID) const
{
    Recovery recovery;
    const AppSymbolStore store = m_store;
    const bool written = updatePlanQuietly(store, recipeID, [&](std::optional<AppSymbolStore::Plan> &plan) {
        recovery = {};
        if (!plan || plan->recoveryVersion == AppSymbolStore::currentRecoveryVersion)
            return false;
        const std::shared_ptr<const AppSymbolSet> set = store.loadSet(recipeID);
        if (!set)
            return false;
        QMap<QString, QImage> restored;
        const QMap<QString, QImage> weak = weakObjects(set->appSymbols);
        if (!weak.isEmpty()) {
            const QList<QImage> sheets = sheetImages(recipeID);
            QMap<QString, AppSymbolStore::Entry> pending = plan->pendingRepaint.value_or(
                QMap<QString, AppSymbolStore::Entry>());
            for (auto it = weak.cbegin(); it != weak.cend(); ++it) {
                const QImage twin = ObjectRaster::bestMatch(it.value(), sheets, m_isolator);
                if (!twin.isNull()) {
                    restored.insert(it.key(), twin);
                    ++recovery.restored;
                } else if (const auto entry = plan->apps.constFind(it.key()); entry != plan->apps.cend()) {
                    // The image file stays: the object is still shown until its repaint lands.
                    pending.insert(it.key(), *entry);
                    plan->apps.remove(it.key());
                    ++recovery.moved;
                }
            }
            plan->pendingRepaint = pending.isEmpty()
                ? std::nullopt
                : std::optional<QMap<QString, AppSymbolStore::Entry>>(pending);
        }
        plan->recoveryVersion = AppSymbolStore::currentRecoveryVersion;
        store.saveAppImages(*plan, AppSymbolSet(recipeID, restored, {}), {});
        return true;
    });
    return written ? recovery : Recovery();
}

QList<QImage> AppSymbolCoordinator::sheetImages(const QString &recipeID) const
{
    const QDir folder(m_store.root() + QLatin1Char('/') + recipeID + QLatin1Char('/')
                      + kRepairSheetsFolder);
    // Plain text order of the paths: "apps-10…" comes before "apps-2…".
    const QStringList names = folder.entryList({kRepairAppSheetPrefix + QLatin1Char('*')},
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
