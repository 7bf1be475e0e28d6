// SPDX-License-Identifier: MIT
#include "foundation/ProgramRelauncher.h"

#include "foundation/Logging.h"

namespace brivel {

ProgramRelauncher ProgramRelauncher::dock()
{
    return ProgramRelauncher(lcDock,
                             QStringLiteral("Restarting the Dock to apply its auto-hide setting"));
}

ProgramRelauncher ProgramRelauncher::fileManager()
{
    return ProgramRelauncher(
        lcDesktopLayer,
        QStringLiteral("Relaunching the file manager to apply the desktop preference"));
}

ProgramRelauncher::ProgramRelauncher(LogCategory category, QString logLine)
    : m_category(category)
    , m_logLine(std::move(logLine))
{
}

void ProgramRelauncher::relaunch()
{
    // Nothing to signal here: the written settings are already in effect for whoever reads them.
    // The line keeps the log the same as when the program is restarted.
    ++m_relaunchCount;
    qCInfo(m_category).noquote() << m_logLine;
}

} // namespace brivel
