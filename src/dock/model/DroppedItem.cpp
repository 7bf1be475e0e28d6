// SPDX-License-Identifier: MIT
#include "dock/model/DroppedItem.h"

#include "platform/workspace/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace brivel {

namespace {

// Whether the file at `canonicalPath` lies inside one of the applications folders (at any
// depth, as desktop-file ids allow). Both sides are compared with links resolved, so a link
// placed in an applications folder does not make a downloaded entry installed.
bool isInsideApplicationsFolder(const QString &canonicalPath)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &folder : folders) {
        const QString resolved = QFileInfo(folder).canonicalFilePath();
        if (resolved.isEmpty())
            continue;
        const QString prefix = resolved.endsWith(QLatin1Char('/')) ? resolved
                                                                  : resolved + QLatin1Char('/');
        if (canonicalPath.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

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
                         && isInsideApplicationsFolder(canonical)
                         && DesktopEntry::read(canonical).has_value();
    return item;
}

} // namespace brivel
