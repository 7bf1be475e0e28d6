// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopResourceReading.h"

#include <QHash>
#include <QMutex>

#include <sys/types.h>

namespace brivel {

/// The local file system. A symbolic link is typed "inode/symlink" and is never a directory;
/// other entries take the MIME type by name, then by content. A launcher (a ".desktop" file,
/// see `DesktopLauncher`) has its `Name=` as its localized name. Nothing is a package or a cloud
/// placeholder; "hidden" is left to the name rule. The identity is the UUID of the entry's
/// device (its link in /dev/disk/by-uuid, looked up once per device) and its inode number; a
/// device without such a link gives no identity. Thread-safe.
class LocalDesktopResources final : public DesktopResourceReading
{
public:
    FolderListing list(const QString &folderPath) const override;
    std::optional<DesktopResourceValues> resourceValues(const QString &path) const override;

private:
    std::optional<QString> volumeUuid(dev_t device) const;

    mutable QMutex m_uuidMutex;
    mutable QHash<dev_t, std::optional<QString>> m_uuidOfDevice;
};

} // namespace brivel
