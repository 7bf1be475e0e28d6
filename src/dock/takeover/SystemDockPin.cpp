// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockPin.h"

#include "dock/takeover/SystemDockPreferences.h"
#include "foundation/ProgramRelauncher.h"
#include "dock/model/DockPin.h"
#include "foundation/Logging.h"
#include "platform/json/TypedJson.h"
#include "platform/preferences/PreferenceDomains.h"

#include <QVariantMap>

#include <algorithm>

namespace brivel::SystemDockPin {
namespace {

const QString kPersistentApps = QStringLiteral("persistent-apps");
const QString kTileType = QStringLiteral("tile-type");
const QString kTileData = QStringLiteral("tile-data");
const QString kFileData = QStringLiteral("file-data");
const QString kBundleIdentifier = QStringLiteral("bundle-identifier");
const QString kUrlString = QStringLiteral("_CFURLString");
const QString kUrlStringType = QStringLiteral("_CFURLStringType");

// The Dock's code for "_CFURLString holds a URL" (0 would mean a plain POSIX path).
constexpr qint64 kUrlStringTypeUrl = 15;

std::optional<QVariantMap> mapValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

std::optional<QVariantMap> tileData(const QVariant &tile)
{
    const std::optional<QVariantMap> map = mapValue(tile);
    if (!map)
        return std::nullopt;
    return mapValue(map->value(kTileData));
}

QVariantMap fileData(const QUrl &appUrl)
{
    return QVariantMap{
        {kUrlString, appUrl.toString(QUrl::FullyEncoded)},
        {kUrlStringType, kUrlStringTypeUrl},
    };
}

QVariantMap newTile(const QUrl &appUrl, const QString &bundleIdentifier)
{
    return QVariantMap{
        {kTileType, QStringLiteral("file-tile")},
        {kTileData,
         QVariantMap{
             {kBundleIdentifier, bundleIdentifier},
             {kFileData, fileData(appUrl)},
         }},
    };
}

// The stored list; an absent value is an empty one. None when a value is there but not a list.
std::optional<QVariantList> readTiles(const PreferenceDomains &domains)
{
    const QVariant stored = domains.copyValue(SystemDockPreferences::domain(), kPersistentApps);
    if (!stored.isValid())
        return QVariantList();
    if (stored.typeId() != QMetaType::QVariantList) {
        // Treating a damaged value as an empty list and writing our one tile over it would throw
        // away every app the user pinned. Leaving it alone costs only our own tile.
        qCWarning(lcDock).noquote() << QStringLiteral(
            "The system dock's pinned apps are not a list; leaving them as they are");
        return std::nullopt;
    }
    // Elements that are not tiles stay in the list untouched: they are the Dock's, not ours.
    return stored.toList();
}

bool writeTiles(PreferenceDomains &domains, const QVariantList &tiles,
                ProgramRelaunching &relauncher)
{
    const QString domain = SystemDockPreferences::domain();
    const QVariant written(tiles);
    domains.setValue(domain, kPersistentApps, written);
    // A write counts only once it reads back; restarting the Dock over a list it does not hold
    // would change nothing.
    if (!domains.synchronize(domain)
        || !TypedJson::sameValue(domains.copyValue(domain, kPersistentApps), written)) {
        qCWarning(lcDock).noquote() << QStringLiteral(
            "The system dock's pinned apps did not take the change; not restarting it");
        return false;
    }
    relauncher.relaunch();
    return true;
}

} // namespace

QString appPath(const QUrl &appUrl)
{
    return DockPin::standardizedPath(appUrl.path(QUrl::FullyDecoded));
}

std::optional<QString> tilePath(const QVariant &tile)
{
    const std::optional<QVariantMap> data = tileData(tile);
    if (!data)
        return std::nullopt;
    const std::optional<QVariantMap> file = mapValue(data->value(kFileData));
    if (!file)
        return std::nullopt;
    const QVariant address = file->value(kUrlString);
    if (address.typeId() != QMetaType::QString)
        return std::nullopt;
    // Parsed as a URL whatever "_CFURLStringType" claims: a plain absolute path parses as a URL
    // whose path is itself, so both kinds of entry compare alike.
    const QUrl url(address.toString());
    if (!url.isValid())
        return std::nullopt;
    const QString path = appPath(url);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool tileHasBundleIdentifier(const QVariant &tile, const QString &bundleIdentifier)
{
    const std::optional<QVariantMap> data = tileData(tile);
    if (!data)
        return false;
    const QVariant identifier = data->value(kBundleIdentifier);
    return identifier.typeId() == QMetaType::QString && identifier.toString() == bundleIdentifier;
}

bool isOtherTile(const QVariant &tile, const QString &bundleIdentifier, const QString &appPath)
{
    if (!tileData(tile))
        return true;
    if (tileHasBundleIdentifier(tile, bundleIdentifier))
        return false;
    return tilePath(tile) != appPath;
}

std::optional<QVariantList> pinningApp(const QVariantList &tiles, const QUrl &appUrl,
                                       const QString &bundleIdentifier)
{
    const QString path = appPath(appUrl);
    qsizetype found = -1;
    for (qsizetype i = 0; i < tiles.size() && found < 0; ++i) {
        if (tileHasBundleIdentifier(tiles.at(i), bundleIdentifier))
            found = i;
    }
    // Only without a tile of our identifier does one at our path count as ours.
    for (qsizetype i = 0; i < tiles.size() && found < 0; ++i) {
        if (tilePath(tiles.at(i)) == path)
            found = i;
    }

    if (found < 0) {
        QVariantList changed = tiles;
        changed.append(newTile(appUrl, bundleIdentifier));
        return changed;
    }
    const std::optional<QString> current = tilePath(tiles.at(found));
    if (current && *current != path)
        return repointingTile(tiles, found, appUrl);
    // A tile of ours without a readable place is the user's business; adding a second one would
    // show Brivel twice.
    return std::nullopt;
}

QVariantList repointingTile(const QVariantList &tiles, qsizetype index, const QUrl &appUrl)
{
    Q_ASSERT_X(index >= 0 && index < tiles.size(), "AppleDockPin::repointingTile",
               "index outside the list");
    if (index < 0 || index >= tiles.size())
        return tiles;
    QVariantMap tile = tiles.at(index).toMap();
    QVariantMap data = mapValue(tile.value(kTileData)).value_or(QVariantMap());
    data.insert(kFileData, fileData(appUrl));
    tile.insert(kTileData, data);
    QVariantList changed = tiles;
    changed[index] = tile;
    return changed;
}

std::optional<QVariantList> removingApp(const QVariantList &tiles, const QUrl &appUrl,
                                        const QString &bundleIdentifier)
{
    const QString path = appPath(appUrl);
    QVariantList kept;
    for (const QVariant &tile : tiles) {
        if (isOtherTile(tile, bundleIdentifier, path))
            kept.append(tile);
    }
    if (kept.size() == tiles.size())
        return std::nullopt;
    return kept;
}

bool pinInSystemDock(PreferenceDomains &domains, const QUrl &appUrl,
                     const QString &bundleIdentifier, ProgramRelaunching &relauncher)
{
    const std::optional<QVariantList> tiles = readTiles(domains);
    if (!tiles)
        return false;
    const std::optional<QVariantList> changed = pinningApp(*tiles, appUrl, bundleIdentifier);
    if (!changed || !writeTiles(domains, *changed, relauncher))
        return false;
    qCInfo(lcDock).noquote() << QStringLiteral("Pinned Brivel in the system's dock");
    return true;
}

void repointSystemDockTile(PreferenceDomains &domains, const QUrl &appUrl,
                           const QString &bundleIdentifier, ProgramRelaunching &relauncher)
{
    const std::optional<QVariantList> tiles = readTiles(domains);
    if (!tiles)
        return;
    const bool hasOurTile = std::any_of(tiles->cbegin(), tiles->cend(),
                                        [&bundleIdentifier](const QVariant &tile) {
                                            return tileHasBundleIdentifier(tile, bundleIdentifier);
                                        });
    if (!hasOurTile)
        return;
    const std::optional<QVariantList> changed = pinningApp(*tiles, appUrl, bundleIdentifier);
    if (!changed || !writeTiles(domains, *changed, relauncher))
        return;
    qCInfo(lcDock).noquote() << QStringLiteral("Pointed Brivel's Dock tile at its new place");
}

void removeFromSystemDock(PreferenceDomains &domains, const QUrl &appUrl,
                          const QString &bundleIdentifier, ProgramRelaunching &relauncher)
{
    const std::optional<QVariantList> tiles = readTiles(domains);
    if (!tiles)
        return;
    if (const std::optional<QVariantList> changed = removingApp(*tiles, appUrl, bundleIdentifier))
        writeTiles(domains, *changed, relauncher);
}

} // namespace brivel::SystemDockPin
