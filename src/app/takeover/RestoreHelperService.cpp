// SPDX-License-Identifier: MIT
#include "app/takeover/RestoreHelperService.h"

#include "foundation/Error.h"
#include "platform/autostart/AutostartEntry.h"

namespace brivel {

SystemRestoreHelperService::SystemRestoreHelperService(QString executablePath)
    : m_executablePath(std::move(executablePath))
{
}

RestoreHelperService::Status SystemRestoreHelperService::status() const
{
    return AutostartEntry(entryFileName()).isEnabled() ? Status::Enabled : Status::NotRegistered;
}

void SystemRestoreHelperService::registerService()
{
    AutostartEntry::Contents contents;
    contents.name = QStringLiteral("Brivel Restore Helper");
    contents.comment = QStringLiteral("Gives the Dock and desktop settings back after Brivel stopped unexpectedly");
    contents.program = m_executablePath;
    contents.arguments = {QStringLiteral("--restore-after-crash")};
    if (!AutostartEntry(entryFileName()).install(contents))
        throw Error(Error::Kind::FileSystem, QStringLiteral("The autostart entry could not be written."));
}

void SystemRestoreHelperService::unregisterService()
{
    if (!AutostartEntry(entryFileName()).remove())
        throw Error(Error::Kind::FileSystem, QStringLiteral("The autostart entry could not be removed."));
}

} // namespace brivel
