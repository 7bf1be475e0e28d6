// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingManifest.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace brivel {

class AppNotifications;

/// A living world's files: `worldsRoot()/<world id>/living/` holds "manifest.json" and the clip
/// "source.mp4". A world id must be one safe path component: reading treats another as missing,
/// writing refuses it. Loading never writes, moves or logs anything about a bad file; it skips
/// it. Writes are atomic; the manifest goes out as compact JSON with sorted keys. Any thread for
/// reads; writes post "art saved" on `notifications` (not owned, may be null).
class LivingWorldStore
{
public:
    static constexpr qint64 maximumManifestBytes = 1024 * 1024;

    explicit LivingWorldStore(QString worldsRoot, AppNotifications *notifications = nullptr);

    static QString manifestFileName() { return QStringLiteral("manifest.json"); }
    static QString clipFileName() { return QStringLiteral("source.mp4"); }

    const QString &worldsRoot() const { return m_worldsRoot; }
    /// `worldsRoot()/<worldID>/living`; none for an unsafe id.
    std::optional<QString> livingFolder(const QString &worldID) const;
    /// The clip's path; none for an unsafe id. The file may not exist.
    std::optional<QString> clipPath(const QString &worldID) const;

    /// The manifest of one world; none when missing, unreadable, undecodable or the id unsafe.
    std::optional<LivingManifest> loadManifest(const QString &worldID) const;
    /// Every usable manifest below the root, keyed by the world folder's name.
    QHash<QString, LivingManifest> loadManifests() const;

    /// Writes the manifest, then posts "art saved". Throws Error for an unsafe id or a failed
    /// write (the file on disk is then left as it was).
    void saveManifest(const QString &worldID, const LivingManifest &manifest) const;
    /// Writes the clip atomically. Throws Error for an unsafe id or a failed write.
    void saveClip(const QString &worldID, const QByteArray &clip) const;
    /// Removes the world's clip and manifest (after a failed save left half a world). Never throws.
    void removeFiles(const QString &worldID) const;

private:
    QString folderForWriting(const QString &worldID) const;

    QString m_worldsRoot;
    AppNotifications *m_notifications = nullptr;
};

} // namespace brivel
