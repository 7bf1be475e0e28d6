// SPDX-License-Identifier: MIT
#include "platform/files/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

using Status = RegularFileRead::Status;

RegularFileRead failure(Status status, const QString &error)
{
    RegularFileRead result;
    result.status = status;
    result.error = error;
    return result;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

RegularFileRead readRegularFile(const QString &path, qint64 maximumBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never
    // come. O_NOCTTY: a terminal device must not become our controlling terminal on the way to
    // being refused. The type is checked on what was opened, not on the path, so a swap between a
    // check and the open cannot slip a device past it.
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return failure(Status::Missing, {});
        if (error == ENXIO) // a socket, or a device without a driver
            return failure(Status::NotRegularFile, QStringLiteral("not a regular file"));
        return failure(Status::Failed, systemError(error));
    }
    const Descriptor file(fd);

    struct stat info = {};
    if (::fstat(file.get(), &info) != 0)
        return failure(Status::Failed, systemError(errno));
    if (S_ISDIR(info.st_mode))
        return failure(Status::Failed, systemError(EISDIR));
    if (!S_ISREG(info.st_mode))
        return failure(Status::NotRegularFile, QStringLiteral("not a regular file"));
    if (info.st_size > maximumBytes) {
        return failure(Status::TooLarge,
                       QStringLiteral("larger than %1 bytes").arg(maximumBytes));
    }

    // The size is a hint only: the file may grow or shrink while it is read, so reading goes on
    // to the end and stops one byte past the cap.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 left = maximumBytes - bytes.size(); // not negative: checked below
        const size_t want = left < qint64(sizeof chunk) ? size_t(left + 1) : sizeof chunk;
        const ssize_t got = ::read(file.get(), chunk, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(Status::Failed, systemError(errno));
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
        if (bytes.size() > maximumBytes) {
            return failure(Status::TooLarge,
                           QStringLiteral("larger than %1 bytes").arg(maximumBytes));
        }
    }
    RegularFileRead result;
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace brivel
