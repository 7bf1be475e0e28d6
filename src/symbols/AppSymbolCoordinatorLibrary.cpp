// SPDX-License-Identifier: MIT
// Pieces of the art library standing in for painted objects in the current world.
#include "symbols/AppSymbolCoordinator.h"

#include "foundation/Logging.h"

namespace brivel {

namespace {

using LibraryPlan = AppSymbolStore::Plan;

// The published set (an empty one of `recipeID` when none) with `key` showing the object of
// `single`, or without `key` when `single` is null. The other objects keep their measured images.
std::shared_ptr<const AppSymbolSet>
setWithLibraryObject(const std::shared_ptr<const AppSymbolSet> &shown, const QString &recipeID,
                     const QString &key, const AppSymbolSet *single)
{
    auto set = shown ? std::make_shared<AppSymbolSet>(*shown) : std::make_shared<AppSymbolSet>();
    if (!shown)
        set->recipeID = recipeID;
    set->appSymbols.remove(key);
    set->appImages.remove(key);
    if (single) {
        set->appSymbols.insert(key, single->appSymbols.value(key));
        set->appImages.insert(key, single->appImages.value(key));
    }
    return set;
}

} // namespace

DockObjectSnapshot AppSymbolCoordinator::storedSnapshot(const QString &key) const
{
    DockObjectSnapshot snapshot{key, std::nullopt, std::nullopt};
    std::optional<AppSymbolStore::Entry> stored;
    if (m_world) {
        if (const std::optional<LibraryPlan> plan = m_store.loadPlan(m_world->recipeID)) {
            if (const auto entry = plan->apps.constFind(key); entry != plan->apps.cend()) {
                stored = *entry;
                snapshot.entry = AppSymbolDesign{entry->object, entry->description, entry->light};
            }
        }
    }
    if (!m_symbols || !m_symbols->appSymbols.contains(key))
        return snapshot;
    // The stored picture, whole, where there is one: the shown one is held smaller, and putting
    // it back must not leave the world with a coarser object than it had.
    const QImage whole = stored ? m_store.loadAppImage(m_world->recipeID, *stored) : QImage();
    snapshot.image = whole.isNull() ? m_symbols->appSymbols.value(key) : whole;
    return snapshot;
}

bool AppSymbolCoordinator::useLibraryObject(const QImage &image, const QString &key,
                                            const std::optional<QString> &subjectName,
                                            const QString &prompt)
{
    if (!m_world)
        return false;
    const AppSymbolWorld world = *m_world;
    const AppSymbolStore &store = m_store;
    const AppSymbolSet written(world.recipeID, {{key, image}}, {});
    const PlanWrite saved = writePlanCapturing(
        store, world.recipeID, [&](const std::optional<LibraryPlan> &stored) {
            LibraryPlan plan = stored ? *stored : LibraryPlan::fresh(world);
            const std::optional<AppSymbolStore::Entry> old =
                plan.apps.contains(key) ? std::optional(plan.apps.value(key)) : std::nullopt;
            AppSymbolStore::Entry entry;
            entry.object = subjectName ? *subjectName : (old ? old->object : QString());
            entry.description = !prompt.isEmpty() ? prompt : (old ? old->description : QString());
            entry.function = old ? old->function : QString();
            entry.file = AppSymbolStore::imageFileName(key);
            entry.paintedWith = old ? old->paintedWith : std::nullopt;
            plan.apps.insert(key, entry);
            store.saveAppImages(plan, written, {});
            return std::optional<LibraryPlan>(plan);
        });
    if (!saved.plan) {
        qCWarning(lcThemeEngine, "Couldn't use a library object: %s",
                  qUtf8Printable(saved.failure));
        return false;
    }
    publish(setWithLibraryObject(m_symbols, world.recipeID, key, &written));
    return true;
}

bool AppSymbolCoordinator::undoLibraryObject(const DockObjectSnapshot &snapshot)
{
    if (snapshot.image) {
        return useLibraryObject(*snapshot.image, snapshot.key,
                                snapshot.entry ? std::optional(snapshot.entry->object)
                                               : std::nullopt,
                                snapshot.entry ? snapshot.entry->description : QString());
    }
    if (!m_world)
        return false;
    const QString id = m_world->recipeID;
    bool unreadable = false;
    const PlanWrite saved = writePlanCapturing(m_store, id,
                                               [&](const std::optional<LibraryPlan> &stored) {
                                                   unreadable = !stored;
                                                   if (!stored)
                                                       return std::optional<LibraryPlan>();
                                                   LibraryPlan plan = *stored;
                                                   plan.apps.remove(snapshot.key);
                                                   return std::optional<LibraryPlan>(plan);
                                               });
    if (unreadable)
        return false;
    if (!saved.plan) {
        qCWarning(lcThemeEngine, "Couldn't undo a library object: %s",
                  qUtf8Printable(saved.failure));
        return false;
    }
    publish(setWithLibraryObject(m_symbols, id, snapshot.key, nullptr));
    return true;
}

} // namespace brivel
