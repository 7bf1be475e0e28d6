// SPDX-License-Identifier: MIT
#pragma once

#include "platform/trash/Trashing.h"

namespace brivel {

/// A freedesktop.org Trash: each item goes to `files/<name>` beside `info/<name>.trashinfo`, which
/// keeps its original path and the time it was trashed, so file managers can put it back.
///
/// Built without a folder it is the user's own Trash, as the system picks it for the item's volume
/// (the home Trash under $XDG_DATA_HOME, else the volume's own); this layer does not guard it, so
/// the app reaches it only through UserTrash. Built with `trashFolder` (tests use
/// `$XDG_DATA_HOME/Trash` of their temporary home) every item goes into that folder, which is
/// created when needed; an item on another file system than the folder is not moved.
class FreedesktopTrash final : public Trashing
{
public:
    FreedesktopTrash() = default;
    explicit FreedesktopTrash(QString trashFolder);

    /// Empty for the user's own Trash.
    QString trashFolder() const { return m_trashFolder; }

    QString moveToTrash(const QString &path) override;

private:
    QString moveIntoFolder(const QString &path);

    QString m_trashFolder;
};

} // namespace brivel
