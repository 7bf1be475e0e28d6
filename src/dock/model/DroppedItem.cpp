// SPDX-License-Identifier: MIT
#include "dock/model/DroppedItem.h"

#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/DesktopEntry.h"

#include <sys/stat.h>

namespace brivel {

DroppedItem DroppedItem::fromURL(const QUrl &url)
{
    DroppedItem item;
    item.url = url;
    if (!url.isLocalFile())
        return item;
    // The dragged file's own bytes: Qt's decoding of a name that is not UTF-8 would classify the
    // file it only looks like. Links followed: a dangling link, like a file removed during the
    // drag, is unreadable.
    const QString path = LocalPath::fromUrl(url);
    const std::optional<struct stat> status = LocalFiles::status(path);
    const std::optional<QString> canonical = LocalFiles::canonicalPath(path);
    if (!status || !canonical)
        return item;

    // Linux has no packages: every directory is a folder.
    item.isFolder = S_ISDIR(status->st_mode);
    item.isVolume = LocalFiles::isMountRoot(*canonical);
    // A desktop entry carries a command line, so only an installed one counts as an app: one
    // downloaded anywhere else would otherwise be pinned and then run by a click on its tile.
    item.isApplication = !item.isFolder && DesktopEntry::isEntryPath(*canonical)
                         && DesktopEntry::isInApplicationsFolder(*canonical)
                         && DesktopEntry::read(*canonical).has_value();
    return item;
}

} // namespace brivel
