// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QList>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

namespace brivel {

/// Moves, copies and creates items without ever replacing one that exists, so a name picked as
/// free can never cost the user a file: a target that exists (or appears meanwhile) answers
/// EEXIST and nothing changes. Operations answer 0 or an errno value. Paths are local and
/// absolute, in LocalPath's form (a name that is not UTF-8 keeps its bytes); a path holding a NUL
/// answers EINVAL and is never handed to the system. Stateless: any thread, several at once.
///
/// The virtual calls are the single system calls underneath; tests override one to inject a
/// failure (a read-only file system, a full disk, a second volume).
class FileManager
{
public:
    virtual ~FileManager() = default;

    /// An item exists at `path` when its own attributes can be read (a dangling link counts).
    bool itemExists(const QString &path) const;
    /// The volume (`st_dev`) of the item at `path`, links followed; none when unreadable.
    std::optional<dev_t> volumeOf(const QString &path) const;

    /// Renames `from` to `to`, refusing an existing `to` with EEXIST; EXDEV across volumes.
    int moveItem(const QString &from, const QString &to) const;
    /// Copies the file, folder (with everything in it) or symbolic link `from` to the new `to`,
    /// with each item's permissions and access and modification times. Links inside are copied
    /// as links, never followed. A FIFO, socket or device is never opened: as `from` it answers
    /// EOPNOTSUPP, inside a folder it is left out and logged. On any failure everything the copy
    /// made is removed again before it answers: only an item that is still the one it made (same
    /// device and inode, reached through the folder it made), so a link swapped in meanwhile
    /// cannot lead the removal elsewhere.
    int copyItem(const QString &from, const QString &to) const;
    /// Creates one folder (no intermediate ones); EEXIST when anything is at `path`.
    int createDirectory(const QString &path) const;

protected:
    virtual int lstatPath(const QString &path, struct stat *info) const;
    virtual int statPath(const QString &path, struct stat *info) const;
    /// rename(2) with RENAME_NOREPLACE; EINVAL or ENOSYS where the file system lacks the flag.
    virtual int renameNoReplace(const QString &from, const QString &to) const;
    /// Plain rename(2), used only after an lstat found no target.
    virtual int renamePlain(const QString &from, const QString &to) const;
    virtual int makeDirectory(const QString &path, mode_t mode) const;
    /// Opens an existing item for reading, never following a link, never blocking on a FIFO.
    virtual int openForReading(const QString &path, int *fd) const;
    /// Creates a new file (O_CREAT | O_EXCL) for writing.
    virtual int createExclusive(const QString &path, mode_t mode, int *fd) const;
    /// Writes all `size` bytes to `fd`.
    virtual int writeAll(int fd, const char *data, qsizetype size) const;
    virtual int makeSymbolicLink(const QByteArray &target, const QString &path) const;

private:
    /// One item a copy made, and which inode it is.
    struct MadeItem
    {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
        bool isFolder = false;
    };

    int copyInto(const QString &from, const QString &to, bool topLevel,
                 QList<MadeItem> &made) const;
    int copyFile(const QString &from, const QString &to, QList<MadeItem> &made) const;
    static void removeMadeItems(const MadeItem &folder, const QList<MadeItem> &made);
};

} // namespace brivel
