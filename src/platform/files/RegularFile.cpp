// SPDX-License-Identifier: MIT
#include "platform/files/RegularFile.h"

#include "platform/files/LocalPath.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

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

QString tooLargeText(qint64 maximumBytes)
{
    return QStringLiteral("larger than %1 bytes").arg(maximumBytes);
}

} // namespace

RegularFileHandle::RegularFileHandle(RegularFileRead::Status status, QString error)
    : m_status(status)
    , m_error(std::move(error))
{
}

RegularFileHandle::RegularFileHandle(int descriptor, qint64 size)
    : m_status(Status::Read)
    , m_descriptor(descriptor)
    , m_size(size)
{
}

RegularFileHandle::~RegularFileHandle()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

RegularFileHandle::RegularFileHandle(RegularFileHandle &&other) noexcept
    : m_status(other.m_status)
    , m_error(std::move(other.m_error))
    , m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_size(other.m_size)
{
}

RegularFileHandle &RegularFileHandle::operator=(RegularFileHandle &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_status = other.m_status;
        m_error = std::move(other.m_error);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_size = other.m_size;
    }
    return *this;
}

RegularFileHandle openRegularFile(const QString &path, qint64 maximumBytes, SymbolicLinks links)
{
    // A NUL would end the path early in open(2): refused, never opened as a shorter path.
    const std::optional<QByteArray> native = LocalPath::toNative(path);
    if (!native)
        return {Status::Failed, systemError(EINVAL)};
    const QByteArray &name = *native;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never
    // come. O_NOCTTY: a terminal device must not become our controlling terminal on the way to
    // being refused. The type is checked on what was opened, not on the path, so a swap between a
    // check and the open cannot slip a device past it.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == SymbolicLinks::Refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return {Status::Missing, {}};
        if (error == ENXIO) // a socket, or a device without a driver
            return {Status::NotRegularFile, QStringLiteral("not a regular file")};
        if (error == ELOOP && links == SymbolicLinks::Refuse)
            return {Status::NotRegularFile, QStringLiteral("a symbolic link")};
        return {Status::Failed, systemError(error)};
    }
    // Owned from here on: every refusal below closes it.
    RegularFileHandle opened(fd, 0);

    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return {Status::Failed, systemError(errno)};
    if (S_ISDIR(info.st_mode))
        return {Status::Failed, systemError(EISDIR)};
    if (!S_ISREG(info.st_mode))
        return {Status::NotRegularFile, QStringLiteral("not a regular file")};
    if (info.st_size > maximumBytes)
        return {Status::TooLarge, tooLargeText(maximumBytes)};
    opened.m_size = qint64(info.st_size);
    return opened;
}

RegularFileRead readRegularFile(const QString &path, qint64 maximumBytes, SymbolicLinks links)
{
    const RegularFileHandle file = openRegularFile(path, maximumBytes, links);
    if (!file.isOpen())
        return failure(file.status(), file.error());

    // The size is a hint only: the file may grow or shrink while it is read, so reading goes on
    // to the end and stops one byte past the cap.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 left = maximumBytes - bytes.size(); // not negative: checked below
        const size_t want = left < qint64(sizeof chunk) ? size_t(left + 1) : sizeof chunk;
        const ssize_t got = ::read(file.descriptor(), chunk, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(Status::Failed, systemError(errno));
        }
        if (got == 0)
            break;
        bytes.append(chunk, qsizetype(got));
        if (bytes.size() > maximumBytes)
            return failure(Status::TooLarge, tooLargeText(maximumBytes));
    }
    RegularFileRead result;
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace brivel
