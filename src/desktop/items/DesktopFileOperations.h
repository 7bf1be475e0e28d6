// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/FileNameProblem.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <variant>

namespace brivel {

class FileManager;

/// The changes the desktop commands make inside the Desktop folder: renaming an item after
/// checking the new name, a new folder under a free "untitled folder" name, and moving items to
/// the Trash one by one. Never replaces an existing item. Synchronous, on the caller's thread
/// (the main thread for every caller); logs in "DesktopLayer".
class DesktopFileOperations
{
public:
    /// Moves one item to the Trash; throws brivel::Error (its user message is logged) when it
    /// cannot. May be called from any thread.
    using Trasher = std::function<void(const QUrl &item)>;

    /// What makeNewFolder made: the folder's URL, or the errno value it failed with (EEXIST when
    /// no free name was found or the name kept being taken).
    struct NewFolder
    {
        QUrl url;
        int error = 0;
    };

    /// The URLs that lie directly in the folder, in order, and whether to ask before trashing
    /// them (more than 10).
    struct ItemsToTrash
    {
        QList<QUrl> urls;
        bool asksFirst = false;
    };

    /// `directory` is standardized and its symbolic links resolved here.
    DesktopFileOperations(const QUrl &directory, Trasher trasher,
                          std::shared_ptr<const FileManager> files = nullptr);

    const QUrl &directoryUrl() const { return m_directoryUrl; }
    void setTrasher(Trasher trasher) { m_trasher = std::move(trasher); }

    /// The trimmed name to use for `item`, or why `proposed` is refused.
    std::variant<QString, FileNameProblem> validate(const QString &proposed,
                                                    const QUrl &item) const;
    /// The item's new URL (its own URL when the name is unchanged), or the problem. A failed move
    /// is `taken`; nothing else on disk changes.
    std::variant<QUrl, FileNameProblem> rename(const QUrl &item, const QString &proposed) const;
    NewFolder makeNewFolder() const;
    /// The URLs moved to the Trash, in order; a failed item is logged and skipped.
    QList<QUrl> trash(const QList<QUrl> &items) const;

    /// The URLs whose parent folder, resolved, is `folder` resolved.
    static ItemsToTrash itemsToTrash(const QList<QUrl> &items, const QUrl &folder);

private:
    QString pathFor(const QString &name) const;

    QUrl m_directoryUrl;
    QString m_directory;
    Trasher m_trasher;
    std::shared_ptr<const FileManager> m_files;
};

} // namespace brivel
