// SPDX-License-Identifier: MIT
#pragma once

#include "platform/files/FileManager.h"

#include <functional>

namespace brivel::test {

/// The real file manager with failures injected at single system calls.
class ScriptedFileManager final : public FileManager
{
public:
    /// Runs before each move; a non-zero answer is the move's errno, nothing moved.
    std::function<int(const QString &from, const QString &to)> beforeMove;
    /// errno for every folder creation; 0 creates for real.
    int createDirectoryError = 0;
    /// Writes after this many succeeded fail with ENOSPC; negative never.
    int writesBeforeFullDisk = -1;
    /// Runs when a write fails so, before the copy cleans up after itself.
    std::function<void()> onFullDisk;
    /// Items inside this folder report another volume.
    QString otherVolume;
    /// The file system lacks RENAME_NOREPLACE.
    bool lacksNoReplace = false;

protected:
    int statPath(const QString &path, struct stat *info) const override
    {
        const int error = FileManager::statPath(path, info);
        if (error == 0 && !otherVolume.isEmpty() && path.startsWith(otherVolume + QLatin1Char('/')))
            info->st_dev += 1;
        return error;
    }
    int renameNoReplace(const QString &from, const QString &to) const override
    {
        if (beforeMove)
            if (const int error = beforeMove(from, to); error != 0)
                return error;
        return lacksNoReplace ? EINVAL : FileManager::renameNoReplace(from, to);
    }
    int makeDirectory(const QString &path, mode_t mode) const override
    {
        return createDirectoryError != 0 ? createDirectoryError
                                         : FileManager::makeDirectory(path, mode);
    }
    int writeAll(int fd, const char *data, qsizetype size) const override
    {
        if (writesBeforeFullDisk >= 0 && m_writes++ >= writesBeforeFullDisk) {
            if (onFullDisk)
                onFullDisk();
            return ENOSPC;
        }
        return FileManager::writeAll(fd, data, size);
    }

private:
    mutable int m_writes = 0;
};

} // namespace brivel::test
