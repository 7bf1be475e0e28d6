// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtCache.h"

#include "art/pixels/PngData.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/FiniteJson.h"
#include "platform/files/ImageDecoding.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/RegularFile.h"
#include "style/RecipeCoding.h"
#include "recipe/ThemeArtwork.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

const QString manifestName = QStringLiteral("manifest.json");
const QString wallpaperName = QStringLiteral("wallpaper.jpg");
const QString iconSheetName = QStringLiteral("icon-sheet.png");
const QString iconsName = QStringLiteral("icons");

// The folder of an identifier, or none when the identifier could name anything but one folder
// directly inside the root.
std::optional<QString> artFolder(const QString &root, const QString &id)
{
    if (!ArtCache::isArtId(id))
        return std::nullopt;
    return SafePath::childPath(root, id);
}

QString artFolderOrThrow(const QString &root, const QString &id)
{
    if (const std::optional<QString> folder = artFolder(root, id))
        return *folder;
    throw Error(Error::Kind::Invalid, QStringLiteral("Not an art identifier"));
}

QString iconPath(const QString &iconsFolder, IconCategory category)
{
    return iconsFolder + QLatin1Char('/') + rawValue(category) + QStringLiteral(".png");
}

std::optional<QByteArray> fileBytes(const QString &path)
{
    // A manifest is a few kilobytes; anything else in its place is not read.
    constexpr qint64 maximumBytes = 4 * 1024 * 1024;
    RegularFileRead file = readRegularFile(path, maximumBytes);
    if (!file.isRead())
        return std::nullopt;
    return std::move(file.bytes);
}

} // namespace

QJsonObject ArtCache::Manifest::toJson() const
{
    QJsonObject issues;
    for (auto it = slicingIssues.cbegin(); it != slicingIssues.cend(); ++it)
        issues.insert(it.key(), rawValue(it.value()));
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("createdAt"), createdAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("analysis"), analysis.toJson()},
        {QStringLiteral("stats"), stats.toJson()},
        {QStringLiteral("slicingIssues"), issues},
        {QStringLiteral("wallpaperPrompt"), wallpaperPrompt},
        {QStringLiteral("iconSheetPrompt"), iconSheetPrompt},
    };
}

ArtCache::Manifest ArtCache::Manifest::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    Manifest manifest;
    manifest.id = RecipeJson::stringAt(object, QStringLiteral("id"), path);

    const QString createdAtPath = RecipeJson::joined(path, QStringLiteral("createdAt"));
    const QString createdAt = RecipeJson::stringAt(object, QStringLiteral("createdAt"), path);
    manifest.createdAt = QDateTime::fromString(createdAt, Qt::ISODate);
    // Without a zone the text names no single moment.
    if (!manifest.createdAt.isValid() || manifest.createdAt.timeSpec() == Qt::LocalTime) {
        RecipeJson::fail(createdAtPath,
                         QStringLiteral("\u201C%1\u201D is not an ISO 8601 date").arg(createdAt));
    }

    manifest.analysis = ArtAnalysis::fromJson(
        RecipeJson::required(object, QStringLiteral("analysis"), path),
        RecipeJson::joined(path, QStringLiteral("analysis")));
    manifest.stats = ArtStats::fromJson(RecipeJson::required(object, QStringLiteral("stats"), path),
                                        RecipeJson::joined(path, QStringLiteral("stats")));

    const QString issuesPath = RecipeJson::joined(path, QStringLiteral("slicingIssues"));
    const QJsonObject issues = RecipeJson::object(
        RecipeJson::required(object, QStringLiteral("slicingIssues"), path), issuesPath);
    for (auto it = issues.begin(); it != issues.end(); ++it) {
        const QString issuePath = RecipeJson::joined(issuesPath, it.key());
        manifest.slicingIssues.insert(
            it.key(), RecipeJson::enumValue<IconSheetSlicer::CellIssue>(it.value(), issuePath));
    }

    manifest.wallpaperPrompt = RecipeJson::stringAt(object, QStringLiteral("wallpaperPrompt"),
                                                    path);
    manifest.iconSheetPrompt = RecipeJson::stringAt(object, QStringLiteral("iconSheetPrompt"),
                                                    path);
    return manifest;
}

ArtCache::ArtCache(const QString &root, AppNotifications *notifications)
    : m_root(root)
    , m_notifications(notifications)
{
}

QString ArtCache::defaultRoot()
{
    return appSupportFolder() + QStringLiteral("/art");
}

bool ArtCache::isArtId(const QString &id)
{
    return SafePath::isLowerHex(id, 64);
}

void ArtCache::save(const QString &id, const QByteArray &wallpaper,
                    const std::optional<QByteArray> &iconSheet,
                    const QMap<IconCategory, QImage> &icons, const Manifest &manifest) const
{
    const QDir folder(artFolderOrThrow(m_root, id));
    const QString iconsFolder = folder.filePath(iconsName);
    if (!QDir().mkpath(iconsFolder))
        throw Error(Error::Kind::FileSystem, QStringLiteral("Could not create the art folder"));

    writeFileAtomically(folder.filePath(wallpaperName), wallpaper);
    if (iconSheet)
        writeFileAtomically(folder.filePath(iconSheetName), *iconSheet);
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        // An icon the encoder cannot take is left out; the load skips missing icons anyway.
        if (const std::optional<QByteArray> png = pngData(it.value()))
            writeFileAtomically(iconPath(iconsFolder, it.key()), *png);
    }

    const QJsonObject json = manifest.toJson();
    // Qt would quietly write null, which the strict reader then refuses, leaving a folder that
    // never loads: refusing to write keeps the failure where it happened.
    if (nonFiniteNumberPath(json)) {
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("The art manifest holds a number JSON cannot store"));
    }
    writeFileAtomically(folder.filePath(manifestName),
                        QJsonDocument(json).toJson(QJsonDocument::Indented));

    qCInfo(lcArtPipeline, "Cached art %s", qUtf8Printable(id));
    if (m_notifications)
        m_notifications->postArtSaved();
}

std::optional<ArtCache::Manifest> ArtCache::manifest(const QString &id) const
{
    const std::optional<QString> folderPath = artFolder(m_root, id);
    if (!folderPath)
        return std::nullopt;
    const std::optional<QByteArray> manifestBytes = fileBytes(
        QDir(*folderPath).filePath(manifestName));
    if (!manifestBytes)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*manifestBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    try {
        return Manifest::fromJson(document.object());
    } catch (const Error &) {
        return std::nullopt;
    }
}

std::shared_ptr<const ThemeArtwork> ArtCache::load(const QString &id) const
{
    const std::optional<Manifest> manifest = this->manifest(id);
    if (!manifest)
        return nullptr;
    const QDir folder(*artFolder(m_root, id));

    const QImage wallpaper = decodeImageFile(folder.filePath(wallpaperName));
    if (wallpaper.isNull())
        return nullptr;

    QMap<IconCategory, QImage> icons;
    for (IconCategory category : allIconCategories()) {
        const QImage icon = decodeImageFile(iconPath(folder.filePath(iconsName), category));
        if (!icon.isNull())
            icons.insert(category, icon);
    }
    return std::make_shared<const ThemeArtwork>(id, wallpaper, icons, manifest->analysis,
                                                wallpaperReader(id));
}

std::function<QImage()> ArtCache::wallpaperReader(const QString &id) const
{
    const std::optional<QString> folder = artFolder(m_root, id);
    if (!folder)
        return {};
    return [path = QDir(*folder).filePath(wallpaperName)] { return decodeImageFile(path); };
}

void ArtCache::remove(const QString &id) const
{
    const QString folder = artFolderOrThrow(m_root, id);
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink())
        throw Error(Error::Kind::FileSystem, QStringLiteral("No cached art to remove"));
    if (!QDir(folder).removeRecursively())
        throw Error(Error::Kind::FileSystem, QStringLiteral("Could not remove the cached art"));
    qCInfo(lcArtPipeline, "Removed cached art %s", qUtf8Printable(id));
}

} // namespace brivel
