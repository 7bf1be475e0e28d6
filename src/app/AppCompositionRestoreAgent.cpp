// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"

namespace brivel::AppComposition {

void updateRestoreAgent(bool needed, RestoreHelperService &service)
{
    // An agent that starts another program counts as not registered when one is needed, and is
    // still taken away when none is.
    const RestoreHelperService::Status status = service.status();
    try {
        if (needed && status != RestoreHelperService::Status::Enabled) {
            service.registerService();
            qCInfo(lcApp) << "Registered Brivel's restore helper (the system's dock or the file "
                             "manager's icons are hidden)";
        } else if (!needed && status != RestoreHelperService::Status::NotRegistered) {
            service.unregisterService();
            qCInfo(lcApp) << "Unregistered Brivel's restore helper (nothing left to restore)";
        }
    } catch (const Error &error) {
        qCWarning(lcApp).noquote() << QStringLiteral("Restore helper: %1").arg(error.userMessage());
    }
}

void fileManagerHiddenChanged(const Preferences &defaults, RestoreHelperService &service)
{
    // A hosted run must leave the user's real autostart entries alone.
    if (isHostedRun())
        return;
    updateRestoreAgent(CrashRestoreHelper::isRestoreAgentNeeded(defaults), service);
}

} // namespace brivel::AppComposition
