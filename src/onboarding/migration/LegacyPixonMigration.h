// SPDX-License-Identifier: MIT
#pragma once

#include "ai/KeychainItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace brivel {

class SecretBackend;
class UserDefaults;

/// Carries a user of the former app (Pixon) over: its support folder, its settings and the places
/// in our files that still name it. Main thread.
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

    /// What one run did; `logText()` is the line the run logs.
    struct Summary
    {
        int quitRunningCopies = 0;
        bool alreadyDone = false;
        FolderOutcome folder;
        int settingsCopied = 0;
        int settingsKept = 0;
        QStringList keysMoved;
        QStringList keysFailed;
        int pinsUpdated = 0;
        int symbolsUpdated = 0;
        bool completed = false;

        QString logText() const;
        friend bool operator==(const Summary &, const Summary &) = default;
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

    /// Copies every former setting (a "pixonDock." key as "brivelDock.") that `current` does not
    /// hold yet, types kept; answers (copied, kept).
    static std::pair<int, int> copySettings(const UserDefaults &former, UserDefaults &current);

    /// Moves each item's former-app copy (`KeychainItem::formerAppItem`) into the item when the
    /// item is empty; a copy equal to the item is removed, a different one left alone. Answers
    /// (services moved, services that could not be moved: saving failed or read back wrong; the
    /// former copy then stays).
    static std::pair<QStringList, QStringList> moveKeys(SecretBackend &secrets,
                                                        const QList<KeychainItem> &items);

    /// Points every object in "<root>/dock.json" that names the former app (its
    /// "bundleIdentifier" "com.quillforge.pixon" or its "path" "/Applications/Pixon.app") at this
    /// app: `appPath`, "com.quillforge.brivel" and, for the label "Pixon", "Brivel". Rewrites the
    /// file (indented, keys sorted) only when something changed; answers the count, 0 when the
    /// file is missing, not JSON or cannot be written.
    static int rewriteDockPins(const QString &root, const QString &appPath);

    /// Renames the former app's entry in each "<root>/app-symbols/*/plan.json" "apps" object to
    /// "com.quillforge.brivel", unless that entry exists already; answers the plans rewritten.
    static int rewriteSymbolPlans(const QString &root);
};

} // namespace brivel
