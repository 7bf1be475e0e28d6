// SPDX-License-Identifier: MIT
#include "symbols/WebWorldObjects.h"

#include "ai/WireDecoding_p.h"
#include "art/pixels/IconSheetSlicer.h"
#include "art/pixels/SymbolIsolator.h"
#include "symbols/AppSymbolCoordinator.h"
#include "look/AppSymbolSet.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace brivel {

namespace {

const QString kTrashFunction = QStringLiteral(
    "the place to throw away what is no longer needed (a waste container of this world)");

bool isUsableLayout(const WebWorldObjects::Layout &layout)
{
    const auto inGrid = [](int side) {
        return side >= 1 && side <= WebWorldObjects::maximumGridSide;
    };
    return inGrid(layout.columns) && inGrid(layout.rows) && layout.count >= 0
           && layout.count <= layout.columns * layout.rows;
}

/// An assigned object freed of its backdrop, waiting to be written.
struct WebFreedObject
{
    const WebWorldObjects::Assignment *assignment = nullptr;
    QImage image;
};

} // namespace

QJsonObject WebWorldObjects::Painted::toJson() const
{
    QJsonObject json{{QStringLiteral("role"), role}, {QStringLiteral("object"), object}};
    if (description)
        json.insert(QStringLiteral("description"), *description);
    return json;
}

std::optional<WebWorldObjects::Painted> WebWorldObjects::Painted::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    Painted painted;
    if (!wire::requiredString(object, "role", painted.role)
        || !wire::requiredString(object, "object", painted.object)
        || !wire::optionalString(object, "description", painted.description))
        return std::nullopt;
    return painted;
}

const QMap<QString, QString> &WebWorldObjects::roleAliases()
{
    static const QMap<QString, QString> aliases{
        {QStringLiteral("browser"), QStringLiteral("web browser")},
        {QStringLiteral("mail"), QStringLiteral("email client")},
        {QStringLiteral("messages"), QStringLiteral("text messaging")},
        {QStringLiteral("music"), QStringLiteral("music player")},
        {QStringLiteral("notes"), QStringLiteral("note taking")},
        {QStringLiteral("photos"), QStringLiteral("photo library")},
        {QStringLiteral("files"), QStringLiteral("file manager")},
        {QStringLiteral("settings"), QStringLiteral("system settings")},
        {QStringLiteral("calendar"), QStringLiteral("calendar")},
        {QStringLiteral("contacts"), QStringLiteral("contacts book")},
        {QStringLiteral("reminders"), QStringLiteral("to-do lists")},
        {QStringLiteral("maps"), QStringLiteral("maps")},
        {QStringLiteral("video"), QStringLiteral("video calling")},
        {QStringLiteral("trash"), kTrashFunction},
    };
    return aliases;
}

const PaintedApp &WebWorldObjects::trashTarget()
{
    static const PaintedApp trash{QStringLiteral("brivel.trash"), kTrashFunction,
                                  AppSymbolCategory::Files};
    return trash;
}

QList<WebWorldObjects::Assignment> WebWorldObjects::assign(const QList<Painted> &objects,
                                                           const QList<PaintedApp> &apps)
{
    QList<PaintedApp> candidates{trashTarget()};
    candidates.append(apps);
    QSet<QString> used;
    QList<Assignment> assignments;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const QString &role = objects.at(i).role;
        // A role word is matched whatever its case; any other role is an app's function text
        // and must be written exactly as the app's.
        const QString wanted = roleAliases().value(role.toLower(), role);
        for (const PaintedApp &candidate : std::as_const(candidates)) {
            if (candidate.function != wanted || used.contains(candidate.key))
                continue;
            used.insert(candidate.key);
            assignments.append({int(i), candidate.key, candidate.function});
            break;
        }
    }
    return assignments;
}

QList<std::optional<QImage>> WebWorldObjects::cutCells(const QList<std::optional<QImage>> &sheets,
                                                       const QList<Layout> &layouts)
{
    // Objects are numbered across all sheets: one bad layout would shift every later object
    // onto another's cell, so it costs them all.
    if (!std::all_of(layouts.cbegin(), layouts.cend(), isUsableLayout))
        return {};
    QList<std::optional<QImage>> cells;
    const qsizetype pairs = std::min(sheets.size(), layouts.size());
    for (qsizetype s = 0; s < pairs; ++s) {
        const Layout &layout = layouts.at(s);
        QHash<int, QImage> cut;
        if (const std::optional<QImage> &sheet = sheets.at(s); sheet && layout.count > 0)
            cut = IconSheetSlicer::cutGrid(*sheet, layout.columns, layout.rows, layout.count);
        for (int k = 0; k < layout.count; ++k) {
            const QImage cell = cut.value(k);
            cells.append(cell.isNull() ? std::nullopt : std::optional<QImage>(cell));
        }
    }
    return cells;
}

int WebWorldObjects::write(const QList<Assignment> &assignments, const QList<Painted> &objects,
                           const QList<std::optional<QImage>> &cells,
                           const QList<QByteArray> &sheets, const Target &target)
{
    // Freeing objects of their backdrops is slow, so it happens before the store's lock is
    // taken; the glance at the plan only spares work on objects the world already has. Whether
    // an object is kept is decided again under the lock, on the plan as it is then.
    const std::optional<AppSymbolStore::Plan> glance = target.store.loadPlan(target.recipeID);
    const SymbolIsolator isolator;
    QList<WebFreedObject> freed;
    for (const Assignment &assignment : assignments) {
        const int index = assignment.index;
        if (index < 0 || index >= cells.size() || index >= objects.size() || !cells.at(index))
            continue;
        if (glance && glance->apps.contains(assignment.key))
            continue;
        QImage image = isolator.removeBackdrop(*cells.at(index)).image;
        if (!image.isNull())
            freed.append({&assignment, std::move(image)});
    }
    if (freed.isEmpty())
        return 0;

    int written = 0;
    // From read to write under the store's lock, which every writer of the store takes: a repaint
    // or a Library object saved meanwhile stays in the plan. The lock is released however the
    // save ends.
    target.store.updatePlan(target.recipeID, [&](std::optional<AppSymbolStore::Plan> &stored) {
        AppSymbolStore::Plan plan;
        if (stored) {
            plan = *stored;
        } else {
            plan.worldName = target.name;
            plan.motifs = target.motifs;
        }
        QMap<QString, QImage> images;
        for (const WebFreedObject &object : std::as_const(freed)) {
            const Assignment &assignment = *object.assignment;
            // An object already in the store is kept, never replaced.
            if (plan.apps.contains(assignment.key))
                continue;
            const Painted &painted = objects.at(assignment.index);
            AppSymbolStore::Entry entry;
            entry.object = painted.object;
            entry.description = painted.description.value_or(QString());
            entry.function = assignment.function;
            entry.file = AppSymbolStore::imageFileName(assignment.key);
            entry.paintedWith = AppSymbolCoordinator::batchPreset().name;
            plan.apps.insert(assignment.key, entry);
            images.insert(assignment.key, object.image);
        }
        if (images.isEmpty())
            return false;
        plan.isolationVersion = AppSymbolStore::currentIsolationVersion;
        plan.solidityVersion = AppSymbolStore::currentSolidityVersion;
        plan.recoveryVersion = AppSymbolStore::currentRecoveryVersion;
        plan.cutoutVersion = AppSymbolStore::currentCutoutVersion;
        plan.motifVersion = AppSymbolStore::currentMotifVersion;
        // The images and sheets go first, so that no written plan names an image not yet there;
        // updatePlan writes the plan last, which announces the new art.
        target.store.saveAppImages(plan, AppSymbolSet(target.recipeID, images, {}), sheets);
        written = int(images.size());
        stored = std::move(plan);
        return true;
    });
    return written;
}

} // namespace brivel
