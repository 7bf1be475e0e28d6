// SPDX-License-Identifier: MIT
#include "app/takeover/RestoreHelperService.h"

#include "foundation/Error.h"
#include "platform/autostart/AutostartEntry.h"

#include <QFileInfo>

namespace brivel {

SystemRestoreHelperService::SystemRestoreHelperService(QString executablePath)
    : m_executablePath(std::move(executablePath))
{
}

namespace {

const QString kRestoreArgument = QStringLiteral("--restore-after-crash");

// The same file, whatever links either path goes through; a program that no longer exists is
// nobody's.
bool isSameProgram(const QString &entryProgram, const QString &executablePath)
{
    if (entryProgram == executablePath)
        return true;
    const QString entryFile = QFileInfo(entryProgram).canonicalFilePath();
    return !entryFile.isEmpty() && entryFile == QFileInfo(executablePath).canonicalFilePath();
}

} // namespace

RestoreHelperService::Status SystemRestoreHelperService::status() const
{
    const AutostartEntry entry(entryFileName());
    if (!entry.isEnabled())
        return Status::NotRegistered;
    const std::optional<QStringList> command = entry.execArguments();
    const bool ours = command && command->size() == 2 && command->at(1) == kRestoreArgument
                      && isSameProgram(command->first(), m_executablePath);
    return ours ? Status::Enabled : Status::StartsAnotherProgram;
}

void SystemRestoreHelperService::registerService()
{
    AutostartEntry::Contents contents;
    contents.name = QStringLiteral("Brivel Restore Helper");
    contents.comment = QStringLiteral(
        "Gives the dock and desktop settings back after Brivel stopped unexpectedly");
    contents.program = m_executablePath;
    contents.arguments = {kRestoreArgument};
    if (!AutostartEntry(entryFileName()).install(contents))
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("The autostart entry could not be written."));
}

void SystemRestoreHelperService::unregisterService()
{
    if (!AutostartEntry(entryFileName()).remove())
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("The autostart entry could not be removed."));
}

} // namespace brivel
