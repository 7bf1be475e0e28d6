// SPDX-License-Identifier: MIT
#pragma once

#include "ai/SecretItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class Clock;
class LegacyAppQuitting;
class SecretBackend;
class Preferences;

/// Carries a user of the former app (Pixon) over: asks its running copies to quit, moves its
/// support folder, settings and API keys once, and at every launch points the places in our files
/// that still name it at this app. Runs before any store is built, so every store finds the
/// migrated files. Main thread.
class LegacyPixonMigration
{
public:
    /// Integer user default: 1 once the folder, settings and keys were carried over.
    static constexpr const char *doneKey = "migration.pixonToBrivel";
    /// How long a launch waits for former copies to quit, and how often it looks.
    static constexpr std::chrono::milliseconds quitDeadline{10000};
    static constexpr std::chrono::milliseconds quitPollInterval{200};

    /// Everything the migration reads and changes. The pointers must outlive the migration.
    struct Environment
    {
        QString applicationSupport;                // holds "Brivel" and "Pixon"
        std::optional<QVariantMap> legacySettings; // the former app's defaults; none without a file
        Preferences *defaults = nullptr;           // ours
        std::shared_ptr<SecretBackend> secrets;
        QList<SecretItem> secretItems; // the items whose former copies move
        std::shared_ptr<LegacyAppQuitting> apps;
        QStringList legacyBundleIdentifiers; // never this app's own
        QString appPath;                     // what a rewritten Dock pin points at
        std::shared_ptr<const Clock> clock;
        /// Lets the app's event loop run for the given time between two looks at quitting copies.
        std::function<void(std::chrono::milliseconds)> runLoopFor;
    };

    /// The real system: $XDG_DATA_HOME, $XDG_CONFIG_HOME/Pixon/defaults.json read with its types,
    /// `defaults`, the Secret Service, the two API-key items, the user's processes and the
    /// former identifiers derived from `bundleIdentifier` ("com.quillforge.brivel" + suffix →
    /// "com.quillforge.pixon" + suffix, and "com.quillforge.pixon"; never `bundleIdentifier`).
    static Environment productionEnvironment(Preferences &defaults, const QString &bundleIdentifier,
                                             const QString &appPath);
    /// The former identifiers for `bundleIdentifier` as above, each once.
    static QStringList legacyBundleIdentifiersFor(const QString &bundleIdentifier);
    /// The former app's settings file read with its types; none when missing or not an object.
    static std::optional<QVariantMap> readLegacySettings(const QString &path);

    explicit LegacyPixonMigration(Environment environment);

    const Environment &environment() const { return m_environment; }

    /// What happened to the former support folder.
    struct FolderOutcome
    {
        enum class Kind {
            NothingToMove,
            Moved,
            Merged,
            Failed
        };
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

    /// Former copies found at the start of a run, and how many of them were still running when
    /// the wait ended.
    struct CopiesQuit
    {
        int found = 0;
        int stillRunning = 0;
        friend bool operator==(const CopiesQuit &, const CopiesQuit &) = default;
    };

    /// Asks every running former copy to quit and waits up to `quitDeadline` for them, looking
    /// every `quitPollInterval`. A copy still running then is logged and left alone: it is known
    /// only by its executable's name, so it could be another program.
    CopiesQuit quitRunningCopies();

    /// Quits former copies, then, until they have once completed, moves the folder, settings and
    /// keys (flagging `doneKey` when the folder did not fail and every key moved), then rewrites
    /// Dock pins and symbol plans in `appSupportFolder`. While a former copy is still running the
    /// once-only steps wait for a later launch. Logs the summary under "App" unless an earlier
    /// run completed and this one changed nothing. Never throws.
    Summary runIfNeeded();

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
    static std::pair<int, int> copySettings(const std::optional<QVariantMap> &former,
                                            Preferences &current);

    /// Moves each item's former-app copy (`SecretItem::formerAppItem`) into the item when the
    /// item is empty; a copy equal to the item is removed, a different one left alone. Answers
    /// (services moved, services that could not be moved: saving failed or read back wrong; the
    /// former copy then stays).
    static std::pair<QStringList, QStringList> moveKeys(SecretBackend &secrets,
                                                        const QList<SecretItem> &items);

    /// Points every object in "<root>/dock.json" that names the former app (its
    /// "bundleIdentifier" "com.quillforge.pixon" or its "path" "/Applications/Pixon.app") at this
    /// app: `appPath`, "com.quillforge.brivel" and, for the label "Pixon", "Brivel". Rewrites the
    /// file (indented, keys sorted) only when something changed; answers the count, 0 when the
    /// file is missing, not JSON or cannot be written.
    static int rewriteDockPins(const QString &root, const QString &appPath);

    /// Renames the former app's entry in each "<root>/app-symbols/*/plan.json" "apps" object to
    /// "com.quillforge.brivel", unless that entry exists already; answers the plans rewritten.
    static int rewriteSymbolPlans(const QString &root);

private:
    Environment m_environment;
};

} // namespace brivel
