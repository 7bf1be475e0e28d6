// SPDX-License-Identifier: MIT
#pragma once

#include <QMimeType>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace brivel::LocalFiles {

// Questions about local files, asked with a path in LocalPath's form. Each goes to the system with
// the path's exact bytes, so a name that is not UTF-8 is answered for itself and never for the
// look-alike Qt's file classes would open instead. A path holding a NUL is never handed on: it
// answers as a path where nothing is. Any thread.

/// The entries of one folder, or why they could not be read.
struct FolderNames
{
    QStringList names; // LocalPath's form, without "." and "..", in the order the directory gives
    int error = 0;     // the errno value when the folder could not be read whole; names then empty
};

/// The names in the folder at `folderPath`; EINVAL for a path holding a NUL.
FolderNames folderNames(const QString &folderPath);
/// The paths of the entries `names` of the folder at `folderPath` that a file manager shows, in
/// their order: those whose names do not start with ".".
QStringList visiblePaths(const QString &folderPath, const QStringList &names);

/// lstat(2): a symbolic link answers for itself. None when the call fails.
std::optional<struct stat> linkStatus(const QString &path);
/// stat(2): links followed. None when the call fails (a dangling link included).
std::optional<struct stat> status(const QString &path);
/// access(2) for `mode` (R_OK, W_OK, X_OK, or'ed); false for a path holding a NUL.
bool isAccessible(const QString &path, int mode);
/// The absolute path with every link, "." and ".." resolved (realpath(3)); none when nothing is
/// there or the path holds a NUL.
std::optional<QString> canonicalPath(const QString &path);
/// Whether the folder at `path` is the root of a mounted file system (a bind mount included);
/// false when it cannot be read.
bool isMountRoot(const QString &path);

/// The content type of the entry at `path` whose lstat(2) mode is `mode`: "inode/symlink" for a
/// link whatever it points at, "inode/directory" for a folder, the one type a regular file's name
/// maps to, else what its name and content say. A name that is not UTF-8 is typed by its name
/// alone: its content could only be read through Qt, which would open another file.
QMimeType contentType(const QString &path, mode_t mode);

} // namespace brivel::LocalFiles
