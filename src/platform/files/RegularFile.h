// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace brivel {

/// What readRegularFile found at a path.
struct RegularFileRead
{
    enum class Status {
        Read,           // bytes holds the whole file
        Missing,        // nothing at the path (a dangling symbolic link included)
        NotRegularFile, // a FIFO, socket or device (or a link to one): nothing was read
        TooLarge,       // a regular file above the caller's cap: nothing was read
        Failed,         // could not be opened or read (a folder included); error says why
    };

    Status status = Status::Missing;
    QByteArray bytes;
    QString error; // a short reason for a log line; empty for Read and Missing

    bool isRead() const { return status == Status::Read; }
};

/// Reads the whole file at `path` when it is a regular file of at most `maximumBytes` bytes. A
/// symbolic link is followed, and what it leads to must be a regular file. The path is opened
/// without blocking and checked on the open descriptor before a byte is read, so a FIFO never
/// hangs the caller and a link to /dev/zero or an outsized file is never pulled into memory. A
/// file that grows past the cap while being read counts as TooLarge. Any thread; never throws.
RegularFileRead readRegularFile(const QString &path, qint64 maximumBytes);

} // namespace brivel
