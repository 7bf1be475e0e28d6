// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolStore.h"

#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "art/pixels/WrittenPictures.h"
#include "foundation/FileWrites.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/RegularFile.h"
#include "style/RecipeCoding.h"
#include "symbols/MotifWords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>

namespace brivel {

namespace {

const QString kPlanFileName = QStringLiteral("plan.json");
const QString kAppsFolderName = QStringLiteral("apps");
const QString kCategoriesFolderName = QStringLiteral("categories");
const QString kSheetsFolderName = QStringLiteral("sheets");

// A plan holds a few hundred entries at most; anything far larger in its place is not read.
constexpr qint64 kMaximumPlanBytes = 8 * 1024 * 1024;

int planInteger(const QJsonValue &value, const QString &path)
{
    const double number = RecipeJson::number(value, path);
    if (std::trunc(number) != number || std::abs(number) > 2147483647.0)
        RecipeJson::fail(path, QStringLiteral("expected an integer"));
    return int(number);
}

std::optional<int> optionalPlanInteger(const QJsonObject &object, const QString &key)
{
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, key))
        return planInteger(*value, key);
    return std::nullopt;
}

QStringList planStrings(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        RecipeJson::fail(path, QStringLiteral("expected an array"));
    QStringList strings;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        strings.append(RecipeJson::string(array.at(i), QStringLiteral("%1[%2]").arg(path).arg(i)));
    return strings;
}

QMap<QString, AppSymbolStore::Entry> planEntries(const QJsonValue &value, const QString &path)
{
    const QJsonObject object = RecipeJson::object(value, path);
    QMap<QString, AppSymbolStore::Entry> entries;
    for (auto it = object.begin(); it != object.end(); ++it)
        entries.insert(it.key(), AppSymbolStore::Entry::fromJson(
                                     it.value(), RecipeJson::joined(path, it.key())));
    return entries;
}

QJsonObject planEntriesJson(const QMap<QString, AppSymbolStore::Entry> &entries)
{
    QJsonObject object;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        object.insert(it.key(), it.value().toJson());
    return object;
}

void insertIfPresent(QJsonObject &object, const QString &key, const std::optional<int> &value)
{
    if (value)
        object.insert(key, *value);
}

void makeFolderOrThrow(const QString &path)
{
    if (!QDir().mkpath(path))
        throw Error(
            Error::Kind::FileSystem,
            QStringLiteral("Could not create the folder %1").arg(QFileInfo(path).fileName()));
}

QImage storedSymbolImage(const QString &folder, const QString &file)
{
    const std::optional<QString> path = SafePath::childPath(folder, file);
    return path ? WrittenPictures::shared().read(*path) : QImage();
}

} // namespace

QStringList hexByteStrings(const QByteArray &digest)
{
    QStringList pieces;
    pieces.reserve(digest.size());
    for (const char byte : digest)
        pieces.append(QStringLiteral("%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0')));
    return pieces;
}

// ---- Entry -------------------------------------------------------------------------------------

QJsonObject AppSymbolStore::Entry::toJson() const
{
    QJsonObject json{{QStringLiteral("object"), object},
                     {QStringLiteral("description"), description},
                     {QStringLiteral("function"), function},
                     {QStringLiteral("file"), file}};
    if (paintedWith)
        json.insert(QStringLiteral("paintedWith"), *paintedWith);
    if (light)
        json.insert(QStringLiteral("light"), light->toJson());
    return json;
}

AppSymbolStore::Entry AppSymbolStore::Entry::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    Entry entry;
    entry.object = RecipeJson::stringAt(object, QStringLiteral("object"), path);
    entry.description = RecipeJson::stringAt(object, QStringLiteral("description"), path);
    entry.function = RecipeJson::stringAt(object, QStringLiteral("function"), path);
    entry.file = RecipeJson::stringAt(object, QStringLiteral("file"), path);
    const QString paintedWithKey = QStringLiteral("paintedWith");
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, paintedWithKey))
        entry.paintedWith = RecipeJson::string(*value, RecipeJson::joined(path, paintedWithKey));
    const QString lightKey = QStringLiteral("light");
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, lightKey))
        entry.light = DockLight::fromJson(*value, RecipeJson::joined(path, lightKey));
    return entry;
}

// ---- Plan --------------------------------------------------------------------------------------

QJsonObject AppSymbolStore::Plan::toJson() const
{
    QJsonObject json{{QStringLiteral("version"), version},
                     {QStringLiteral("worldName"), worldName},
                     {QStringLiteral("motifs"), QJsonArray::fromStringList(motifs)},
                     {QStringLiteral("apps"), planEntriesJson(apps)},
                     {QStringLiteral("hasCategories"), hasCategories},
                     {QStringLiteral("costUSD"), costUSD}};
    insertIfPresent(json, QStringLiteral("isolationVersion"), isolationVersion);
    insertIfPresent(json, QStringLiteral("solidityVersion"), solidityVersion);
    insertIfPresent(json, QStringLiteral("recoveryVersion"), recoveryVersion);
    insertIfPresent(json, QStringLiteral("cutoutVersion"), cutoutVersion);
    insertIfPresent(json, QStringLiteral("motifVersion"), motifVersion);
    insertIfPresent(json, QStringLiteral("failureVersion"), failureVersion);
    if (unpaintable) {
        QStringList sorted = *unpaintable;
        sorted.sort();
        json.insert(QStringLiteral("unpaintable"), QJsonArray::fromStringList(sorted));
    }
    if (pendingRepaint)
        json.insert(QStringLiteral("pendingRepaint"), planEntriesJson(*pendingRepaint));
    return json;
}

AppSymbolStore::Plan AppSymbolStore::Plan::fromJson(const QJsonValue &json)
{
    const QJsonObject object = RecipeJson::object(json, {});
    Plan plan;
    const QString versionKey = QStringLiteral("version");
    plan.version = planInteger(RecipeJson::required(object, versionKey, {}), versionKey);
    plan.worldName = RecipeJson::stringAt(object, QStringLiteral("worldName"), {});
    const QString motifsKey = QStringLiteral("motifs");
    plan.motifs = planStrings(RecipeJson::required(object, motifsKey, {}), motifsKey);
    const QString appsKey = QStringLiteral("apps");
    plan.apps = planEntries(RecipeJson::required(object, appsKey, {}), appsKey);
    plan.hasCategories = RecipeJson::boolAt(object, QStringLiteral("hasCategories"), {});
    plan.costUSD = RecipeJson::numberAt(object, QStringLiteral("costUSD"), {});
    plan.isolationVersion = optionalPlanInteger(object, QStringLiteral("isolationVersion"));
    plan.solidityVersion = optionalPlanInteger(object, QStringLiteral("solidityVersion"));
    plan.recoveryVersion = optionalPlanInteger(object, QStringLiteral("recoveryVersion"));
    plan.cutoutVersion = optionalPlanInteger(object, QStringLiteral("cutoutVersion"));
    plan.motifVersion = optionalPlanInteger(object, QStringLiteral("motifVersion"));
    plan.failureVersion = optionalPlanInteger(object, QStringLiteral("failureVersion"));
    const QString unpaintableKey = QStringLiteral("unpaintable");
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, unpaintableKey))
        plan.unpaintable = planStrings(*value, unpaintableKey);
    const QString pendingKey = QStringLiteral("pendingRepaint");
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, pendingKey))
        plan.pendingRepaint = planEntries(*value, pendingKey);
    return plan;
}

AppSymbolStore::Plan AppSymbolStore::Plan::fresh(const AppSymbolWorld &world)
{
    Plan plan;
    plan.worldName = world.name;
    plan.motifs = world.art.motifs.value_or(QStringList());
    plan.isolationVersion = currentIsolationVersion;
    plan.solidityVersion = currentSolidityVersion;
    plan.recoveryVersion = currentRecoveryVersion;
    plan.cutoutVersion = currentCutoutVersion;
    return plan;
}

QStringList AppSymbolStore::Plan::objectNames() const
{
    QStringList names;
    for (const Entry &entry : apps)
        names.append(entry.object);
    names.sort();
    return names;
}

QStringList AppSymbolStore::Plan::duplicateObjectKeys() const
{
    const QSet<QString> words = MotifWords::motifWords(motifs);
    QSet<QString> claimed;
    QStringList duplicates;
    // QMap walks its keys in ascending order: the smaller key keeps its motif.
    for (auto it = apps.cbegin(); it != apps.cend(); ++it) {
        // The program's own tiles are never dropped and take no motif from an app.
        if (it.key().startsWith(QLatin1String("brivel.")))
            continue;
        const std::optional<QString> word = MotifWords::leadingMotif(it.value().object, words);
        if (!word)
            continue;
        if (claimed.contains(*word))
            duplicates.append(it.key());
        else
            claimed.insert(*word);
    }
    return duplicates;
}

// ---- Store -------------------------------------------------------------------------------------

AppSymbolStore::AppSymbolStore(const QString &root, std::shared_ptr<SerialWrites> writes,
                               AppNotifications *notifications)
    : m_root(root)
    , m_writes(std::move(writes))
    , m_notifications(notifications)
{
    Q_ASSERT(m_writes);
}

QString AppSymbolStore::defaultRoot()
{
    return appSupportFolder() + QStringLiteral("/app-symbols");
}

QString AppSymbolStore::worldFolderOrThrow(const QString &recipeID) const
{
    // The id becomes a path component; only a recipe id can never reach outside the root.
    if (SafePath::isRecipeId(recipeID)) {
        if (const std::optional<QString> folder = SafePath::childPath(m_root, recipeID))
            return *folder;
    }
    throw Error(Error::Kind::Invalid, QStringLiteral("Not a world identifier"));
}

std::optional<AppSymbolStore::Plan> AppSymbolStore::loadPlan(const QString &recipeID) const
{
    if (!SafePath::isRecipeId(recipeID))
        return std::nullopt;
    const std::optional<QString> folder = SafePath::childPath(m_root, recipeID);
    if (!folder)
        return std::nullopt;
    const RegularFileRead file = readRegularFile(*folder + QLatin1Char('/') + kPlanFileName,
                                                 kMaximumPlanBytes);
    if (!file.isRead())
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::nullopt;
    try {
        return Plan::fromJson(document.object());
    } catch (const DecodingError &) {
        // An undecodable plan counts as none; the next write replaces it.
        return std::nullopt;
    }
}

std::shared_ptr<const AppSymbolSet> AppSymbolStore::loadSet(const QString &recipeID,
                                                            std::optional<int> heldSide) const
{
    const std::optional<Plan> plan = loadPlan(recipeID);
    if (!plan)
        return nullptr;
    const QString folder = m_root + QLatin1Char('/') + recipeID;
    // The pictures are decoded side by side: a start shows the world once its objects are read.
    const QList<QString> appKeys = plan->apps.keys();
    QList<AppSymbolCategory> categoryKeys;
    if (plan->hasCategories) {
        for (const AppSymbolCategory category : allAppSymbolCategories())
            categoryKeys.append(category);
    }
    const QString categoriesFolder = folder + QLatin1Char('/') + kCategoriesFolderName;
    const qsizetype count = appKeys.size() + categoryKeys.size();
    const QList<qsizetype> indexes = [count] {
        QList<qsizetype> all(count);
        std::iota(all.begin(), all.end(), 0);
        return all;
    }();
    // Each object is brought to the held side beside its decode, so that a start measures and
    // scales the small pictures side by side rather than the full ones one after the other.
    const QList<QImage> images = QtConcurrent::blockingMapped(indexes, [&](qsizetype index) {
        QImage image = index < appKeys.size()
                           ? loadAppImage(recipeID, plan->apps.value(appKeys.at(index)))
                           : storedSymbolImage(categoriesFolder,
                                               rawValue(categoryKeys.at(index - appKeys.size()))
                                                   + QStringLiteral(".png"));
        return heldSide ? AppSymbolSet::heldBitmap(std::move(image), *heldSide) : image;
    });
    QMap<QString, QImage> apps;
    QMap<AppSymbolCategory, QImage> categories;
    for (qsizetype index = 0; index < count; ++index) {
        if (images.at(index).isNull())
            continue;
        if (index < appKeys.size())
            apps.insert(appKeys.at(index), images.at(index));
        else
            categories.insert(categoryKeys.at(index - appKeys.size()), images.at(index));
    }
    if (apps.isEmpty() && categories.isEmpty())
        return nullptr;
    return std::make_shared<const AppSymbolSet>(recipeID, std::move(apps), std::move(categories));
}

QImage AppSymbolStore::loadAppImage(const QString &recipeID, const Entry &entry) const
{
    // A file name from a downloaded plan must not lead anywhere but into "apps".
    if (!isImageFileName(entry.file))
        return {};
    return storedSymbolImage(
        m_root + QLatin1Char('/') + recipeID + QLatin1Char('/') + kAppsFolderName, entry.file);
}

QStringList AppSymbolStore::storedWorldIDs() const
{
    const QStringList names = QDir(m_root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
    QStringList ids;
    for (const QString &name : names) {
        if (loadPlan(name))
            ids.append(name);
    }
    ids.sort();
    return ids;
}

void AppSymbolStore::savePlan(const Plan &plan, const QString &recipeID) const
{
    const QString folder = worldFolderOrThrow(recipeID);
    makeFolderOrThrow(folder);
    writePlanFile(plan, folder);
}

void AppSymbolStore::writePlanFile(const Plan &plan, const QString &worldFolder) const
{
    writeFileAtomically(worldFolder + QLatin1Char('/') + kPlanFileName,
                        QJsonDocument(plan.toJson()).toJson(QJsonDocument::Indented));
    if (m_notifications)
        m_notifications->postArtSaved();
}

void AppSymbolStore::saveAppSymbols(const Plan &plan, const AppSymbolSet &set,
                                    const QList<QByteArray> &sheets) const
{
    saveAppImages(plan, set, sheets);
    writePlanFile(plan, worldFolderOrThrow(set.recipeID));
}

void AppSymbolStore::saveAppImages(const Plan &plan, const AppSymbolSet &set,
                                   const QList<QByteArray> &sheets) const
{
    const QString folder = worldFolderOrThrow(set.recipeID);
    const QString appsFolder = folder + QLatin1Char('/') + kAppsFolderName;
    makeFolderOrThrow(appsFolder);
    for (auto it = set.appSymbols.cbegin(); it != set.appSymbols.cend(); ++it) {
        const auto entry = plan.apps.constFind(it.key());
        // Without an entry nothing would ever load the file; an unsafe file name is never written.
        if (entry == plan.apps.cend() || !isImageFileName(entry->file))
            continue;
        WrittenPictures::shared().write(appsFolder + QLatin1Char('/') + entry->file, it.value(),
                                        set.recipeID);
    }
    saveSheets(sheets, QStringLiteral("apps"), folder);
}

void AppSymbolStore::saveSheets(const QList<QByteArray> &sheets, const QString &prefix,
                                const QString &worldFolder) const
{
    const QString sheetsFolder = worldFolder + QLatin1Char('/') + kSheetsFolderName;
    makeFolderOrThrow(sheetsFolder);
    for (const QByteArray &sheet : sheets) {
        const QString name = prefix + QLatin1Char('-')
                             + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                             + QStringLiteral(".png");
        const std::optional<QString> path = SafePath::childPath(sheetsFolder, name);
        if (!path)
            throw Error(Error::Kind::Invalid, QStringLiteral("Not a sheet name"));
        writeFileAtomically(*path, sheet);
    }
}

void AppSymbolStore::saveCategorySymbols(const Plan &plan, const AppSymbolSet &set,
                                         const std::optional<QByteArray> &sheet) const
{
    saveCategoryImages(set, sheet);
    writePlanFile(plan, worldFolderOrThrow(set.recipeID));
}

void AppSymbolStore::saveCategoryImages(const AppSymbolSet &set,
                                        const std::optional<QByteArray> &sheet) const
{
    const QString folder = worldFolderOrThrow(set.recipeID);
    const QString categoriesFolder = folder + QLatin1Char('/') + kCategoriesFolderName;
    makeFolderOrThrow(categoriesFolder);
    for (auto it = set.categorySymbols.cbegin(); it != set.categorySymbols.cend(); ++it) {
        WrittenPictures::shared().write(categoriesFolder + QLatin1Char('/') + rawValue(it.key())
                                            + QStringLiteral(".png"),
                                        it.value(), set.recipeID);
    }
    saveSheets(sheet ? QList<QByteArray>{*sheet} : QList<QByteArray>{},
               QStringLiteral("categories"), folder);
}

void AppSymbolStore::setAsideCategoryImages(const QString &recipeID,
                                            const QList<AppSymbolCategory> &categories) const
{
    const QString folder = worldFolderOrThrow(recipeID) + QLatin1Char('/') + kCategoriesFolderName;
    for (const AppSymbolCategory category : categories) {
        const QString image = folder + QLatin1Char('/') + rawValue(category)
                              + QStringLiteral(".png");
        if (!QFileInfo::exists(image))
            continue;
        const QString aside = folder + QLatin1Char('/') + rawValue(category)
                              + QStringLiteral(".dropped.png");
        // rename() never replaces: an image set aside by an earlier pass makes room first.
        QFile::remove(aside);
        if (!QFile::rename(image, aside))
            throw Error(Error::Kind::FileSystem,
                        QStringLiteral("Couldn't set a category symbol aside"));
    }
}

void AppSymbolStore::removeWorld(const QString &recipeID) const
{
    const QString folder = worldFolderOrThrow(recipeID);
    // Held so that a save running in the background cannot recreate half a world after it.
    std::lock_guard guard(m_writes->lock());
    const QFileInfo info(folder);
    bool removed = true;
    if (info.isSymLink()) {
        // Only the link goes: whatever it points at is not this store's to delete.
        removed = QFile::remove(folder);
    } else if (info.isDir()) {
        removed = QDir(folder).removeRecursively();
    } else if (info.exists()) {
        removed = QFile::remove(folder);
    } else {
        return;
    }
    if (!removed)
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("Could not remove the app symbols of a world"));
    qCInfo(lcArtPipeline, "Removed app symbols for %s", qUtf8Printable(recipeID));
}

bool AppSymbolStore::updatePlan(const QString &recipeID,
                                const std::function<bool(std::optional<Plan> &plan)> &change) const
{
    worldFolderOrThrow(recipeID);
    // Held from the read to the write, so a change another job writes in between is not lost.
    std::lock_guard guard(m_writes->lock());
    std::optional<Plan> plan = loadPlan(recipeID);
    if (!change(plan) || !plan)
        return false;
    savePlan(*plan, recipeID);
    return true;
}

int AppSymbolStore::runCountedPass(const QString &recipeID,
                                   const std::function<std::optional<int>(Plan &plan)> &pass) const
{
    int count = 0;
    try {
        const bool written = updatePlan(recipeID, [&pass, &count](std::optional<Plan> &plan) {
            if (!plan)
                return false;
            const std::optional<int> done = pass(*plan);
            count = done.value_or(0);
            return done.has_value();
        });
        // A count for a write that did not happen would report as gone what is still there.
        return written ? count : 0;
    } catch (const Error &) {
        return 0;
    }
}

int AppSymbolStore::forgetUnpaintable(const QString &recipeID) const
{
    return runCountedPass(recipeID, [](Plan &plan) -> std::optional<int> {
        if (plan.failureVersion == currentFailureVersion)
            return std::nullopt;
        const int dropped = plan.unpaintable ? int(plan.unpaintable->size()) : 0;
        plan.unpaintable.reset();
        plan.failureVersion = currentFailureVersion;
        return dropped;
    });
}

int AppSymbolStore::dropDuplicateObjects(const QString &recipeID) const
{
    return runCountedPass(recipeID, [](Plan &plan) -> std::optional<int> {
        if (plan.motifVersion == currentMotifVersion)
            return std::nullopt;
        const QStringList duplicates = plan.duplicateObjectKeys();
        for (const QString &key : duplicates)
            plan.apps.remove(key); // the image stays in "apps"
        plan.motifVersion = currentMotifVersion;
        return int(duplicates.size());
    });
}

QString AppSymbolStore::imageFileName(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    return hexByteStrings(digest).join(QString()).left(24) + QStringLiteral(".png");
}

bool AppSymbolStore::isImageFileName(const QString &file)
{
    return SafePath::isSafeComponent(file) && file.endsWith(QLatin1String(".png"));
}

} // namespace brivel
