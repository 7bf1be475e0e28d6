// SPDX-License-Identifier: MIT
#include "desktop/takeover/SystemFinderRelauncher.h"

#include "foundation/Logging.h"

namespace brivel {

void SystemFinderRelauncher::relaunch()
{
    ++m_relaunchCount;
    qCInfo(lcDesktopLayer, "Relaunching Finder to apply the desktop preference");
}

} // namespace brivel
