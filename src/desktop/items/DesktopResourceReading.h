// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "userfiles/FileReadError.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// The direct children of a folder in the order the file system listed them, or why it could
/// not be listed.
struct FolderListing
{
    QStringList names; // without "." and ".."
    std::optional<FileReadError> error;
};

/// Where the folder scan reads the file system: the listing and each entry's resource values.
/// Implementations are called from worker threads and must be thread-safe.
class DesktopResourceReading
{
public:
    virtual ~DesktopResourceReading() = default;

    virtual FolderListing list(const QString &folderPath) const = 0;
    /// The entry's values without following a symbolic link; none when they cannot be read.
    virtual std::optional<DesktopResourceValues> resourceValues(const QString &path) const = 0;
};

} // namespace brivel
