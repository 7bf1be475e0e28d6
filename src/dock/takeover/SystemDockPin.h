// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace brivel {

class ProgramRelaunching;
class PreferenceDomains;

/// Brivel's own tile among the apps pinned in the system Dock: "persistent-apps" of the
/// "com.apple.dock" preference domain. On Linux the app "bundle" is its desktop entry, so the app
/// URL is the file URL of the app's `.desktop` file and the bundle identifier is the desktop-file
/// id without ".desktop" ("com.quillforge.brivel").
///
/// A tile is a QVariantMap {"tile-type", "tile-data": {"bundle-identifier", "file-data":
/// {"_CFURLString", "_CFURLStringType"}, …}, …}. The list operations keep every element they do
/// not understand (a non-dictionary, a tile without tile-data) as it is, counted as another app's.
namespace SystemDockPin {

/// The app's path used for comparisons: the URL's path, standardised (DockPin::standardizedPath),
/// without a trailing "/" unless it is "/".
QString appPath(const QUrl &appUrl);

/// The tile's path, found as appPath() from its "_CFURLString" parsed as a URL whatever its
/// "_CFURLStringType" says (a plain absolute path is its own path). None for a non-dictionary or
/// a tile without tile-data, file-data or a parsable, non-empty-path "_CFURLString".
std::optional<QString> tilePath(const QVariant &tile);
/// True when the tile-data's "bundle-identifier" is a text equal to `bundleIdentifier`.
bool tileHasBundleIdentifier(const QVariant &tile, const QString &bundleIdentifier);
/// False when the tile carries `bundleIdentifier` or its path is `appPath`; true otherwise (also
/// for any element without tile-data).
bool isOtherTile(const QVariant &tile, const QString &bundleIdentifier, const QString &appPath);

/// The list with the app pinned: its tile (the first carrying the bundle identifier, else the
/// first at the app's path) re-pointed when its known path differs, or a new tile appended when
/// there is none. A new tile has exactly "tile-type" "file-tile" and tile-data with
/// "bundle-identifier" and file-data {"_CFURLString": the URL's encoded text,
/// "_CFURLStringType": 15}. None when nothing needs to change.
std::optional<QVariantList> pinningApp(const QVariantList &tiles, const QUrl &appUrl,
                                       const QString &bundleIdentifier);
/// The list with the tile at `index` given a new file-data for `appUrl`; every other field of the
/// tile and of its tile-data, and its place, stay. `index` must lie inside the list (asserted; the
/// list comes back unchanged otherwise).
QVariantList repointingTile(const QVariantList &tiles, qsizetype index, const QUrl &appUrl);
/// The list without any of the app's tiles (by bundle identifier or path), the rest in order.
/// None when there was no tile of the app.
std::optional<QVariantList> removingApp(const QVariantList &tiles, const QUrl &appUrl,
                                        const QString &bundleIdentifier);

/// The write-backs. Each reads "persistent-apps" (missing counts as an empty list), computes the
/// change and, when there is one, writes it, synchronises the domain, reads it back and, only
/// when the read-back equals what was written, restarts the Dock through `relauncher`. A value
/// that is present but not a list is never overwritten: the operation logs a warning and writes
/// nothing. Nothing is reported as an error. Main thread.

/// Pins the app; logs "Pinned Brivel in the system's dock". True only when a new list was written
/// and read back.
bool pinInSystemDock(PreferenceDomains &domains, const QUrl &appUrl,
                     const QString &bundleIdentifier, ProgramRelaunching &relauncher);
/// Points the app's existing tile at `appUrl` after the app moved; does nothing when no tile
/// carries the bundle identifier (a user who removed the tile does not get it back).
void repointSystemDockTile(PreferenceDomains &domains, const QUrl &appUrl,
                           const QString &bundleIdentifier, ProgramRelaunching &relauncher);
/// Removes every tile of the app. No log line of its own.
void removeFromSystemDock(PreferenceDomains &domains, const QUrl &appUrl,
                          const QString &bundleIdentifier, ProgramRelaunching &relauncher);

} // namespace SystemDockPin
} // namespace brivel
