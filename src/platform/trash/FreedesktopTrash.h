// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/FinderEventSending.h"
#include "platform/trash/Trashing.h"

#include <QPointer>

namespace brivel {

class PreferenceDomains;

/// A freedesktop.org Trash: each item goes to `files/<name>` beside `info/<name>.trashinfo`, which
/// keeps its original path and the time it was trashed, so file managers can put it back.
///
/// Built without a folder it is the user's own Trash, as the system picks it for the item's volume
/// (the home Trash under $XDG_DATA_HOME, else the volume's own); this layer does not guard it, so
/// the app reaches it only through UserTrash. Built with `trashFolder` (tests use
/// `$XDG_DATA_HOME/Trash` of their temporary home) every item goes into that folder, which is
/// created when needed; an item on another file system than the folder is not moved.
///
/// It also answers the file manager's Trash requests (FinderEventSending) on this Trash: moves,
/// counts and empties it on a worker thread, opens it in the file manager, and keeps the
/// warn-before-emptying option as "WarnOnEmptyTrash" of the "com.apple.finder" preference
/// domain (read and written on the caller's thread; without domains the option is never set).
/// Requests are always allowed.
class FreedesktopTrash final : public Trashing, public FinderEventSending
{
public:
    FreedesktopTrash() = default;
    explicit FreedesktopTrash(QString trashFolder, PreferenceDomains *finderPreferences = nullptr);

    /// Empty for the user's own Trash.
    QString trashFolder() const { return m_trashFolder; }

    QString moveToTrash(const QString &path) override;

    /// MoveToTrash replies only when every item moved; Empty removes each entry of `files` and its
    /// `info` record as itself (a link is removed, never followed; nothing outside those folders
    /// is touched) and replies only when all went; CountItems answers the entries of `files`.
    QCoro::Task<std::optional<FinderEventReply>> send(FinderTrashEvent event) override;
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override;

private:
    QString moveIntoFolder(const QString &path);
    /// The folder emptied and counted: `trashFolder`, else the home Trash.
    QString effectiveTrashFolder() const;
    std::optional<FinderEventReply> readWarning() const;
    std::optional<FinderEventReply> writeWarning(bool warns) const;
    std::optional<FinderEventReply> openTrash() const;

    QString m_trashFolder;
    QPointer<PreferenceDomains> m_preferences;
};

} // namespace brivel
