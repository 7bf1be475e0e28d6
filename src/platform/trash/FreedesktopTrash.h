// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/TrashEventSending.h"
#include "platform/trash/Trashing.h"

#include <QPointer>

namespace brivel {

class PreferenceDomains;

/// A freedesktop.org Trash: each item goes to `files/<name>` beside `info/<name>.trashinfo`, which
/// keeps its original path and the time it was trashed, so file managers can put it back.
///
/// Built without a folder it is the user's own Trash, picked for the item's volume as the
/// freedesktop.org rules say (the home Trash under $XDG_DATA_HOME on its own volume, else the
/// volume's `.Trash/$uid` or `.Trash-$uid`); this layer does not guard it, so the app reaches it
/// only through UserTrash. Built with `trashFolder` (tests use `$XDG_DATA_HOME/Trash` of their
/// temporary home) every item goes into that folder, which is created when needed; an item on
/// another file system than the folder is not moved. Either way the same writer moves the item
/// and writes its record, with the original path's bytes escaped as in a URL. Paths are in
/// LocalPath's form, so a name that is not UTF-8 is trashed as itself.
///
/// It also answers the file manager's Trash requests (TrashEventSending) on this Trash: moves,
/// counts and empties it on a worker thread, opens it in the file manager, and keeps the
/// warn-before-emptying option as "WarnOnEmptyTrash" of the "com.apple.finder" preference
/// domain (read and written on the caller's thread; without domains the option is never set).
/// Requests are always allowed.
class FreedesktopTrash final
    : public Trashing
    , public TrashEventSending
{
public:
    FreedesktopTrash() = default;
    explicit FreedesktopTrash(QString trashFolder,
                              PreferenceDomains *fileManagerPreferences = nullptr);

    /// Empty for the user's own Trash.
    QString trashFolder() const { return m_trashFolder; }

    QString moveToTrash(const QString &path) override;

    /// MoveToTrash replies only when every item moved; Empty removes each entry of `files` and its
    /// `info` record as itself (a link is removed, never followed; nothing outside those folders
    /// is touched), then the records whose item is gone, and replies only when all went;
    /// CountItems answers the entries of `files`. A `files` that is a link is neither counted
    /// nor emptied nor moved into.
    QCoro::Task<std::optional<TrashEventReply>> send(TrashEvent event) override;
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override;

private:
    /// Moves `item` into `trashFolder` with a record naming it `recordedPath`; its new path, or
    /// empty when nothing moved.
    QString moveIntoFolder(const QByteArray &item, const QByteArray &trashFolder,
                           const QByteArray &recordedPath);
    /// The folder emptied and counted: `trashFolder`, else the home Trash.
    QString effectiveTrashFolder() const;
    std::optional<TrashEventReply> readWarning() const;
    std::optional<TrashEventReply> writeWarning(bool warns) const;
    std::optional<TrashEventReply> openTrash() const;

    QString m_trashFolder;
    QPointer<PreferenceDomains> m_preferences;
};

} // namespace brivel
