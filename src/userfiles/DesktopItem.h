// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopAppearanceKind.h"
#include "userfiles/FileIdentity.h"

#include <QDateTime>
#include <QMimeType>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// What the file system tells about one folder entry, as the folder scan reads it. Absent values
/// count as false or none.
struct DesktopResourceValues
{
    bool isDirectory = false; // of the entry itself: a symbolic link is never a directory
    bool isPackage = false;
    bool isHidden = false;
    std::optional<QString> localizedName;
    std::optional<QDateTime> contentModificationDate;
    std::optional<QMimeType> contentType;
    std::optional<quint64> fileIdentifier;
    std::optional<QString> volumeUuid;
};

/// One entry of the Desktop folder as the desktop shows it. Built by the folder scan, never
/// edited in place; equal and hashed over all nine fields, so two scans of an unchanged folder
/// give equal lists. Its identity in lists is `url`.
struct DesktopItem
{
    QUrl url;                 // exactly as the listing returned it: the name's bytes, UTF-8 or not
    QString name;             // the last path component, with its extension; bytes that are not
                              // UTF-8 read "%XX"
    QString displayName;      // the localized name, else `name`
    bool isDirectory = false; // a directory that is not a package
    bool isPackage = false;
    bool isCloudPlaceholder = false; // a cloud item whose content is not downloaded
    std::optional<QDateTime> contentModificationDate;
    std::optional<QMimeType> contentType;
    std::optional<FileIdentity> identity; // none unless both volume and file id are known

    friend bool operator==(const DesktopItem &, const DesktopItem &) = default;

    /// The item for `url` with the given values; none for a hidden entry or a name starting with
    /// ".". `identity` needs both the file identifier and the volume UUID. Pure; any thread.
    static std::optional<DesktopItem> fromResourceValues(const QUrl &url,
                                                         const DesktopResourceValues &values);

    /// Which appearance choices apply: a directory that is not a package is a folder; no type
    /// is a document; applications (desktop entries, executables, AppImages) and aliases
    /// (symbolic links, link entries) have none; pictures and movies are images; anything else
    /// is a document. Pure; any thread.
    static std::optional<DesktopAppearanceKind>
    appearanceKind(bool isDirectory, bool isPackage, const std::optional<QMimeType> &contentType);
    std::optional<DesktopAppearanceKind> appearanceKind() const
    {
        return appearanceKind(isDirectory, isPackage, contentType);
    }

    /// What stays the item's own while it is renamed or moved on its volume: the volume and file
    /// identifier, else "name:" and the name. Stored keys are built from it.
    QString stableKey() const;
};

size_t qHash(const DesktopItem &item, size_t seed = 0);

} // namespace brivel
