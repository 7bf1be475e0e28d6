// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopImportOutcome.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace brivel {

class FileManager;

/// Brings files and folders from elsewhere into the Desktop folder: moves an item on the
/// Desktop's volume, copies one from another volume, under a free name when its own is taken, and
/// never replaces an existing item. A symbolic link brings the item it points to. Keeps no state:
/// any thread, several imports at once. Logs in "DesktopLayer"; shows nothing.
class DesktopFileImporter
{
public:
    /// `destination` is the Desktop folder; its symbolic links are resolved on each import.
    explicit DesktopFileImporter(QUrl destination,
                                 std::shared_ptr<const FileManager> files = nullptr);

    /// One outcome per URL, in the order given.
    QList<DesktopImportOutcome> importAll(const QList<QUrl> &urls) const;
    DesktopImportOutcome importItem(const QUrl &url) const;
    /// True only when both items' volumes can be read and are the same.
    bool sameVolume(const QUrl &first, const QUrl &second) const;
    /// Logs why `url` (as handed in) was not brought in and answers the Failed outcome.
    DesktopImportOutcome failure(const QUrl &url, const QString &message) const;

private:
    QUrl m_destination;
    std::shared_ptr<const FileManager> m_files;
};

} // namespace brivel
