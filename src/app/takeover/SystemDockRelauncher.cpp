// SPDX-License-Identifier: MIT
#include "app/takeover/SystemDockRelauncher.h"

#include "foundation/Logging.h"

namespace brivel {

void SystemDockRelauncher::relaunch()
{
    // Nothing to signal here: the preference domain is a stand-in read afresh by whoever uses it,
    // so the written settings are already in effect. The line keeps the log the same as when a
    // Dock process is restarted.
    ++m_relaunchCount;
    qCInfo(lcDock).noquote() << QStringLiteral(
        "Restarting the Dock to apply its auto-hide setting");
}

} // namespace brivel
