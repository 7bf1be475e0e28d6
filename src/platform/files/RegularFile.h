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
        NotRegularFile, // a FIFO, socket or device (or a link to one), or a link the caller
                        // refused: nothing was read
        TooLarge,       // a regular file above the caller's cap: nothing was read
        Failed,         // could not be opened or read (a folder included); error says why
    };

    Status status = Status::Missing;
    QByteArray bytes;
    QString error; // a short reason for a log line; empty for Read and Missing

    bool isRead() const { return status == Status::Read; }
};

/// Whether a symbolic link in the last component of a path is followed. A store that must never
/// take in what lies outside it refuses links (they count as NotRegularFile).
enum class SymbolicLinks {
    Follow,
    Refuse
};

/// A regular file opened for reading by openRegularFile: its descriptor (closed with the object)
/// and its size when opened, or why there is none. Move-only.
class RegularFileHandle
{
public:
    RegularFileHandle() = default;
    RegularFileHandle(RegularFileRead::Status status, QString error);
    RegularFileHandle(int descriptor, qint64 size);
    ~RegularFileHandle();
    RegularFileHandle(RegularFileHandle &&other) noexcept;
    RegularFileHandle &operator=(RegularFileHandle &&other) noexcept;
    RegularFileHandle(const RegularFileHandle &) = delete;
    RegularFileHandle &operator=(const RegularFileHandle &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    /// Read when open (nothing read yet), else why not.
    RegularFileRead::Status status() const { return m_status; }
    const QString &error() const { return m_error; }
    int descriptor() const { return m_descriptor; }
    qint64 size() const { return m_size; }

private:
    friend RegularFileHandle openRegularFile(const QString &, qint64, SymbolicLinks);

    RegularFileRead::Status m_status = RegularFileRead::Status::Missing;
    QString m_error;
    int m_descriptor = -1;
    qint64 m_size = 0;
};

/// Opens the file at `path` when it is a regular file of at most `maximumBytes` bytes. The path
/// is opened without blocking and checked on the open descriptor, so a FIFO never hangs the
/// caller and a device is never read. The file may still grow while it is read: a caller reading
/// it stops past its cap. Any thread; never throws.
RegularFileHandle openRegularFile(const QString &path, qint64 maximumBytes,
                                  SymbolicLinks links = SymbolicLinks::Follow);

/// Reads the whole file at `path` when it is a regular file of at most `maximumBytes` bytes. A
/// symbolic link is followed unless `links` refuses it, and what it leads to must be a regular
/// file. Opened as openRegularFile does, so a FIFO never hangs the caller and a link to /dev/zero
/// or an outsized file is never pulled into memory. A file that grows past the cap while being
/// read counts as TooLarge. Any thread; never throws.
RegularFileRead readRegularFile(const QString &path, qint64 maximumBytes,
                                SymbolicLinks links = SymbolicLinks::Follow);

} // namespace brivel
