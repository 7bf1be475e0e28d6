// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ArtAnalysis.h"
#include "art/pipeline/ArtStats.h"
#include "art/pixels/IconSheetSlicer.h"
#include "style/IconCategory.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class AppNotifications;
class ThemeArtwork;

/// The on-disk cache of painted art: one folder per art identifier below `root()`, holding
/// "manifest.json" (written last: a folder without it is incomplete), "wallpaper.jpg", an optional
/// "icon-sheet.png" and "icons/<category>.png". No index, no eviction. Only 64-lowercase-hex
/// identifiers are accepted: load gives nothing for any other, save and remove refuse it.
/// Holds no mutable state; callable from any thread.
class ArtCache
{
public:
    /// The file manifest.json. Strict: all seven keys required, unknown keys ignored.
    struct Manifest
    {
        QString id;
        QDateTime createdAt; // stored in UTC without fractions: "2026-05-01T18:30:00Z"
        ArtAnalysis analysis;
        ArtStats stats;
        /// Keyed by IconCategory raw value; empty when no cell had an issue or nothing was sliced.
        QMap<QString, IconSheetSlicer::CellIssue> slicingIssues;
        QString wallpaperPrompt; // as the cache key saw it, without the text emphasis
        QString iconSheetPrompt;

        friend bool operator==(const Manifest &, const Manifest &) = default;

        QJsonObject toJson() const;
        /// Throws DecodingError naming the field under `path`.
        static Manifest fromJson(const QJsonValue &json, const QString &path = {});
    };

    /// `notifications` (not owned, may be null) gets postArtSaved() after every complete save,
    /// posted from the saving thread (receivers on the main thread get it queued); it must
    /// outlive the cache.
    explicit ArtCache(const QString &root, AppNotifications *notifications = nullptr);

    /// The support folder's "art".
    static QString defaultRoot();
    /// True for an identifier the cache accepts: exactly 64 lowercase hex digits.
    static bool isArtId(const QString &id);

    const QString &root() const { return m_root; }

    /// Writes one art folder: the wallpaper and sheet bytes as given, each icon PNG-encoded (an
    /// icon that cannot be encoded is left out), the manifest last, every file atomically; then
    /// logs and posts "art saved". Throws Error for a refused id or the first step that fails
    /// (files already written stay).
    void save(const QString &id, const QByteArray &wallpaper,
              const std::optional<QByteArray> &iconSheet, const QMap<IconCategory, QImage> &icons,
              const Manifest &manifest) const;

    /// The manifest of the cached art under `id`, read without the pictures; none when the id is
    /// refused or the manifest is missing or does not decode. Never throws and never logs.
    std::optional<Manifest> manifest(const QString &id) const;

    /// The cached art under `id` (with that id, the manifest's analysis, and the icons that
    /// decode), or null when the id is refused, the manifest is missing or does not decode, or
    /// the wallpaper is missing, incomplete or undecodable. Never throws and never logs.
    std::shared_ptr<const ThemeArtwork> load(const QString &id) const;

    /// Reads the wallpaper cached under `id` again, for an artwork that lets go of its painting
    /// (null when it can no longer be read); nothing for a refused id.
    std::function<QImage()> wallpaperReader(const QString &id) const;

    /// Deletes the art folder with everything in it. Throws Error for a refused id, a missing
    /// folder, or a file that could not be removed.
    void remove(const QString &id) const;

private:
    QString m_root;
    AppNotifications *m_notifications = nullptr;
};

} // namespace brivel
