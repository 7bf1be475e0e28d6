// SPDX-License-Identifier: MIT
#include "app/takeover/CrashRestoreHelper.h"

#include "app/AppComposition.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "platform/hostdesktop/HostTakeover.h"
#include "platform/instance/HomeInstanceLock.h"
#include "platform/instance/SingleInstanceLock.h"

#include <QDir>
#include <QFile>

namespace brivel::CrashRestoreHelper {

bool isRequested(const QStringList &arguments)
{
    return arguments.contains(QLatin1String(restoreSwitch));
}

bool runIfRequested(const QStringList &arguments, Preferences &defaults,
                    const QString &executablePath)
{
    if (!isRequested(arguments))
        return false;
    // The running app gives everything back on its own termination; touching the settings now
    // would pull them from under it. It may run in another session on this home.
    if (SingleInstanceLock().isHeldElsewhere() || HomeInstanceLock().isHeldElsewhere())
        return true;

    SystemTakeover takeover(defaults);
    restoreSystem(takeover.dock(), takeover.fileManager());

    // A restore that failed keeps its record, so the agent stays and the next login tries again.
    if (!isHostedRun()) {
        SystemRestoreHelperService service(executablePath);
        AppComposition::updateRestoreAgent(isRestoreAgentNeeded(defaults), service);
    }
    return true;
}

bool isRestoreAgentNeeded(const Preferences &defaults)
{
    return defaults.contains(QStringLiteral("systemDock.record"))
           || defaults.contains(QStringLiteral("finderDesktop.record"));
}

void restoreSystem(SystemDockController &dock, FileManagerDesktopController &fileManager)
{
    if (dock.isHiddenByBrivel())
        dock.restore();
    fileManager.restore();
    // A record that could not be read waits for the desktop it may have hidden something of
    // (a helper started at login may come before it). Once the desktop is up, shown by anything
    // of it that is found, a kind of which nothing is found has nothing to give back.
    const auto found = [](const HostTakeover *host) {
        return host && !host->lostRecordPlan().isEmpty();
    };
    if (found(dock.hostTakeover()) || found(fileManager.hostTakeover())) {
        dock.forgetDamagedRecordWhereNothingIsFound();
        fileManager.forgetDamagedRecordWhereNothingIsFound();
    }
    // Each controller is hidden exactly while its record is kept: something is left to give back.
    if (dock.isHiddenByBrivel() || fileManager.isHiddenByBrivel())
        qCWarning(lcApp) << "Some of this computer's settings could not be given back yet; "
                            "Brivel tries again at the next login";
    else
        qCInfo(lcApp) << "Restored this computer after a session that didn't quit normally";
}

void removeLegacyAgentFile()
{
    if (isHostedRun())
        return;
    QFile::remove(QDir::homePath()
                  + QStringLiteral("/Library/LaunchAgents/com.quillforge.brivel.restore.plist"));
}

} // namespace brivel::CrashRestoreHelper
