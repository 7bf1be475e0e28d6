// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ConfirmationPrompting.h"

#include <QCoroTask>
#include <QObject>

#include <functional>

namespace brivel {

/// The steps that put the system's own surfaces back, in the order the restorer runs them:
/// restoreSystemDock, restoreFileManagerIcons, restoreFolderIcons, hideDesktopLayer. Each step logs its
/// own failures; an empty step does nothing.
struct SystemRestoreSteps
{
    std::function<void()> restoreSystemDock;
    std::function<void()> restoreFileManagerIcons;
    std::function<void()> hideDesktopLayer;
    std::function<void()> restoreFolderIcons;
    /// True while a system setting is still recorded as hidden by Brivel after the steps (a
    /// restore that failed keeps its record for a later attempt). Empty: nothing is left.
    std::function<bool()> somethingLeftToRestore;
};

/// What "Uninstall Brivel…" removes after restoring, in order. An empty action does nothing;
/// an empty trashApp counts as a failed move.
struct UninstallSteps
{
    std::function<void()> removeLoginItem;
    std::function<void()> removeDockTile;
    std::function<void()> removeDesktopShortcut;
    std::function<void()> removeRestoreAgent;
    /// Moves the app to the Trash; true when it went there. Must not throw.
    std::function<QCoro::Task<bool>()> trashApp;
    std::function<void()> quit;
};

/// Carries out "Restore This Computer…" and "Uninstall Brivel…": asks first, then runs the steps it was
/// built with, without knowing how each is done. Main thread; the prompter must outlive it.
class SystemRestorer final : public QObject
{
    Q_OBJECT
public:
    SystemRestorer(SystemRestoreSteps restore, UninstallSteps uninstallSteps,
                   ConfirmationPrompting &prompter, QObject *parent = nullptr);
    ~SystemRestorer() override;

    const SystemRestoreSteps &restoreSteps() const { return m_restore; }
    const UninstallSteps &uninstallSteps() const { return m_uninstallSteps; }

    /// Asks, then runs the restore steps. True when the user confirmed and the steps ran (also
    /// when a setting could not be given back: that is logged and retried later); false when
    /// the user declined, and then nothing ran.
    bool confirmAndRestore();

    /// Asks, restores, removes what the app registered and moves it to the Trash, then quits.
    /// True only when the app went to the Trash. False when the user declined (nothing ran), when
    /// a system setting is still left to restore (the restore agent is kept, the app is not
    /// trashed, the user is told) or when the move to the Trash failed (the user is told).
    QCoro::Task<bool> uninstall();

    static ConfirmationRequest restoreRequest();
    static ConfirmationRequest uninstallRequest();
    static ConfirmationRequest trashFailedRequest();
    static ConfirmationRequest restoreIncompleteRequest();

private:
    void runRestoreSteps() const;
    bool isSomethingLeftToRestore() const;

    SystemRestoreSteps m_restore;
    UninstallSteps m_uninstallSteps;
    ConfirmationPrompting &m_prompter;
};

} // namespace brivel
