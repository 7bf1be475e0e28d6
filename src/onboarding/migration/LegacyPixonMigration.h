// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace brivel {

/// Carries a user of the former app (Pixon) over. So far: its support folder. Main thread.
class LegacyPixonMigration
{
public:
    /// What happened to the former support folder.
    struct FolderOutcome
    {
        enum class Kind { NothingToMove, Moved, Merged, Failed };
        Kind kind = Kind::NothingToMove;
        QStringList leftovers; // Merged: relative paths left in the former folder, in order met
        QString message;       // Failed: the error's description

        /// "moved", "nothingToMove", "failed(\"…\")" or "merged(leftovers: [\"a\", \"b\"])".
        QString text() const;
        friend bool operator==(const FolderOutcome &, const FolderOutcome &) = default;
    };

    /// Moves "<applicationSupport>/Pixon" to "<applicationSupport>/Brivel", or merges it into an
    /// existing "Brivel" (the current app's items always win; the emptied former folder goes).
    /// Symbolic links are items, never folders: a link moves as a link when its name is free and
    /// is otherwise left over; nothing is entered or removed through one. A "Pixon" that is itself
    /// a link moves only when "Brivel" is missing; otherwise it stays (nothing to move). Never
    /// throws: a failure is logged under "App" and returned; what moved before it stays moved.
    static FolderOutcome moveSupportFolder(const QString &applicationSupport);

    /// Moves every item of `source` whose name is free in `target`, descending into folders both
    /// hold; answers the items left behind as `prefix` + their path below `source`. Throws
    /// Error(FileSystem) when a listing, move or removal fails.
    static QStringList mergeFolder(const QString &source, const QString &target,
                                   const QString &prefix);
};

} // namespace brivel
