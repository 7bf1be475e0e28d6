// SPDX-License-Identifier: MIT
#include "app/shell/SystemRestorer.h"

#include "foundation/Logging.h"

#include <QPointer>

namespace brivel {

namespace {

void run(const std::function<void()> &step)
{
    if (step)
        step();
}

} // namespace

SystemRestorer::SystemRestorer(SystemRestoreSteps restore, UninstallSteps uninstallSteps,
                               ConfirmationPrompting &prompter, QObject *parent)
    : QObject(parent)
    , m_restore(std::move(restore))
    , m_uninstallSteps(std::move(uninstallSteps))
    , m_prompter(prompter)
{
}

SystemRestorer::~SystemRestorer() = default;

ConfirmationRequest SystemRestorer::restoreRequest()
{
    return {QStringLiteral("Restore this computer?"),
            QStringLiteral("Brivel puts back your desktop\u2019s own dock or panel (with your "
                           "auto-hide setting), the file manager\u2019s desktop icons, your own "
                           "wallpaper, and your folders\u2019 original icons. Your files and "
                           "worlds are not changed; turn Brivel\u2019s desktop and Dock back on "
                           "from the Brivel menu any time."),
            QStringLiteral("Restore"), QStringLiteral("Cancel")};
}

ConfirmationRequest SystemRestorer::uninstallRequest()
{
    return {QStringLiteral("Uninstall Brivel?"),
            QStringLiteral("Brivel restores this computer (your own dock or panel, the file "
                           "manager\u2019s desktop icons, your wallpaper and folder icons), "
                           "stops opening at login, removes its tile from your dock and its "
                           "desktop shortcut, and moves itself to the Trash. Your files are not "
                           "changed."),
            QStringLiteral("Uninstall"), QStringLiteral("Cancel")};
}

ConfirmationRequest SystemRestorer::trashFailedRequest()
{
    return {QStringLiteral("Brivel couldn\u2019t move itself to the Trash"),
            QStringLiteral("This computer is restored. Remove Brivel with the tool you installed "
                           "it with to finish."),
            QStringLiteral("OK"), QStringLiteral("Cancel")};
}

ConfirmationRequest SystemRestorer::restoreIncompleteRequest()
{
    return {QStringLiteral("Brivel couldn\u2019t restore everything"),
            QStringLiteral("Your own dock or the file manager\u2019s desktop icons could not be "
                           "put back, so Brivel stays installed. It will try again the next time "
                           "you log in; then choose Uninstall Brivel\u2026 again to finish."),
            QStringLiteral("OK"), QStringLiteral("Cancel")};
}

bool SystemRestorer::isSomethingLeftToRestore() const
{
    return m_restore.somethingLeftToRestore && m_restore.somethingLeftToRestore();
}

void SystemRestorer::runRestoreSteps() const
{
    run(m_restore.restoreSystemDock);
    run(m_restore.restoreFileManagerIcons);
    run(m_restore.restoreFolderIcons);
    run(m_restore.hideDesktopLayer);
}

bool SystemRestorer::confirmAndRestore()
{
    if (!m_prompter.confirm(restoreRequest(), false).confirmed)
        return false;
    runRestoreSteps();
    // A step that could not give a setting back keeps its record (and the restore agent) for a
    // later attempt; claiming success then would hide that the computer is not fully back.
    if (isSomethingLeftToRestore())
        qCWarning(lcApp) << "Could not restore everything: the system's dock or the file manager's "
                            "desktop icons are still hidden; will retry";
    else
        qCInfo(lcApp) << "Restored this computer";
    return true;
}

QCoro::Task<bool> SystemRestorer::uninstall()
{
    if (!m_prompter.confirm(uninstallRequest(), false).confirmed)
        co_return false;
    runRestoreSteps();
    // With a setting still hidden, the restore agent is the only thing that can give it back
    // later: removing it or trashing the app would leave the system Dock hidden for good.
    const bool leftToRestore = isSomethingLeftToRestore();
    run(m_uninstallSteps.removeLoginItem);
    run(m_uninstallSteps.removeDockTile);
    run(m_uninstallSteps.removeDesktopShortcut);
    if (leftToRestore) {
        qCWarning(lcApp) << "Not uninstalling: the system's dock or the file manager's desktop "
                            "icons could not be restored; keeping the restore helper";
        m_prompter.confirm(restoreIncompleteRequest(), false);
        co_return false;
    }
    run(m_uninstallSteps.removeRestoreAgent);

    // Copied before suspending: the restorer may be gone when the move ends, and a moved app
    // must still quit.
    const std::function<void()> quit = m_uninstallSteps.quit;
    QPointer<SystemRestorer> self = this;
    bool moved = false;
    if (m_uninstallSteps.trashApp)
        moved = co_await m_uninstallSteps.trashApp();
    if (moved) {
        qCInfo(lcApp) << "Uninstalled Brivel";
        run(quit);
        co_return true;
    }
    qCWarning(lcApp) << "Could not move Brivel to the Trash";
    if (self)
        self->m_prompter.confirm(trashFailedRequest(), false);
    co_return false;
}

} // namespace brivel
