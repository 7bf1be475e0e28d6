// SPDX-License-Identifier: MIT
#include "dock/model/DroppedItem.h"

#include "platform/workspace/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace brivel {

DroppedItem DroppedItem::fromURL(const QUrl &url)
{
    DroppedItem item;
    item.url = url;
    if (!url.isLocalFile())
        return item;
    const QFileInfo info(url.toLocalFile());
    // exists() follows links: a dangling link, like a file removed during the drag, is unreadable.
    const QString canonical = info.canonicalFilePath();
    if (!info.exists() || canonical.isEmpty())
        return item;

    // Linux has no packages: every directory is a folder.
    item.isFolder = info.isDir();
    item.isVolume = QDir::cleanPath(QStorageInfo(canonical).rootPath()) == canonical;
    // A desktop entry carries a command line, so only an installed one counts as an app: one
    // downloaded anywhere else would otherwise be pinned and then run by a click on its tile.
    item.isApplication = !item.isFolder && DesktopEntry::isEntryPath(canonical)
                         && DesktopEntry::isInApplicationsFolder(canonical)
                         && DesktopEntry::read(canonical).has_value();
    return item;
}

} // namespace brivel
