// SPDX-License-Identifier: MIT
#include "foundation/ProgramRelauncher.h"

#include "foundation/Logging.h"

namespace brivel {

ProgramRelauncher ProgramRelauncher::dock()
{
    return ProgramRelauncher(
        lcDock, QStringLiteral("The dock's setting is read as it is written; nothing restarted"));
}

ProgramRelauncher ProgramRelauncher::fileManager()
{
    return ProgramRelauncher(
        lcDesktopLayer,
        QStringLiteral("The desktop preference is read as it is written; nothing restarted"));
}

ProgramRelauncher::ProgramRelauncher(LogCategory category, QString logLine)
    : m_category(category)
    , m_logLine(std::move(logLine))
{
}

void ProgramRelauncher::relaunch()
{
    // Nothing to signal here: the written settings are already in effect for whoever reads them,
    // and the log never says that a program was restarted.
    ++m_relaunchCount;
    qCDebug(m_category).noquote() << m_logLine;
}

} // namespace brivel
