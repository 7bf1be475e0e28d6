// SPDX-License-Identifier: MIT
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

// Random names collide only when something else plants files beside ours; a few tries suffice.
constexpr int MaxTemporaryNameAttempts = 100;

bool writeFailure(QString *error, const QString &step, int code)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

int retryingOnInterrupt(const std::function<int()> &call)
{
    int result = -1;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

bool writeAll(int fd, const QByteArray &bytes, int *code)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, data, size_t(left));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        if (put == 0) { // never for a regular file; kept from looping for ever
            *code = EIO;
            return false;
        }
        data += put;
        left -= put;
    }
    return true;
}

// The rename's own entry in the folder reaches the disk too, so that after a power cut the name
// leads to the new bytes. Best effort: some file systems refuse to sync a folder.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Moves `from` to `to` without replacing anything there.
int renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

} // namespace

bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error,
                    const AtomicFileWriteOptions &options)
{
    const QFileInfo target(path);
    // The exact bytes of each name, as every file call of the app takes them: a path holding a
    // NUL is refused rather than written somewhere shorter.
    const std::optional<QByteArray> nativeTarget = LocalPath::toNative(target.absoluteFilePath());
    const std::optional<QByteArray> nativeFolder = LocalPath::toNative(target.absolutePath());
    const std::optional<QByteArray> nativeName = LocalPath::toNative(target.fileName());
    if (!nativeTarget || !nativeFolder || !nativeName)
        return writeFailure(error, QStringLiteral("the path holds a character no file name can"),
                            EINVAL);
    const QByteArray &targetName = *nativeTarget;
    const QByteArray &folder = *nativeFolder;

    // The permissions of the file replaced, read from the entry itself: a planted link must not
    // lend the new file the mode of whatever it points at.
    std::optional<mode_t> permissions = options.permissions;
    if (!permissions) {
        struct stat existing = {};
        if (::lstat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
            permissions = existing.st_mode & 07777;
    }

    // Hidden, so a folder listing never shows it, and named after the target, so a leftover from
    // a crash says what it was: as much of the target's name as fits beside the dot and the
    // suffix in one file name (255 bytes), however long the target's own name is.
    constexpr qsizetype maxNameBytes = 255;
    constexpr qsizetype suffixBytes = 1 + 5 + 13; // ".", ".tmp-" and a 64-bit number in base 36
    const QByteArray stem = nativeName->left(maxNameBytes - suffixBytes);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < MaxTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = folder + "/." + stem + ".tmp-"
                    + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // O_EXCL with O_NOFOLLOW: a name someone planted (a link included) is never opened.
        fd = retryingOnInterrupt([&] {
            return ::open(temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          permissions ? *permissions : 0666);
        });
        if (fd < 0 && errno != EEXIST)
            return writeFailure(error, QStringLiteral("cannot create a temporary file"), errno);
    }
    if (fd < 0)
        return writeFailure(error, QStringLiteral("cannot create a temporary file"), EEXIST);

    const auto giveUp = [&](const QString &step, int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return writeFailure(error, step, code);
    };
    // The open's mode passed through the umask; a mode asked for or kept is set as it is.
    if (permissions && ::fchmod(fd, *permissions) != 0)
        return giveUp(QStringLiteral("cannot set the permissions"), errno);
    if (options.prepare) {
        QString reason;
        if (!options.prepare(fd, &reason)) {
            ::close(fd);
            ::unlink(temporary.constData());
            if (error)
                *error = reason;
            return false;
        }
    }
    int code = 0;
    if (!writeAll(fd, bytes, &code))
        return giveUp(QStringLiteral("cannot write"), code);
    // Flushed before the rename: a file renamed into place while its bytes were still only in
    // memory could come back empty after a power cut.
    if (retryingOnInterrupt([&] { return ::fsync(fd); }) != 0)
        return giveUp(QStringLiteral("cannot flush"), errno);
    // Some file systems report a failed write-back only here.
    if (::close(fd) != 0) {
        const int closeError = errno;
        ::unlink(temporary.constData());
        return writeFailure(error, QStringLiteral("cannot close"), closeError);
    }
    // rename(2) replaces a symbolic link at the target itself; it never follows it.
    const int renamed = options.replaceExisting
                            ? ::rename(temporary.constData(), targetName.constData())
                            : renameWithoutReplacing(temporary, targetName);
    if (renamed != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        return writeFailure(error, QStringLiteral("cannot put the file in place"), renameError);
    }
    syncFolder(folder);
    return true;
}

bool makeFolderWithin(const QString &root, const QString &folder, QString *error)
{
    const QString base = QDir::cleanPath(QDir(root).absolutePath());
    const QString relative = QDir(base).relativeFilePath(QDir::cleanPath(folder));
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
        || QDir::isAbsolutePath(relative)) {
        if (error)
            *error = QStringLiteral("not inside its store");
        return false;
    }
    if (!QDir().mkpath(base))
        return writeFailure(error, QStringLiteral("cannot create the folder"), errno);
    QString path = base;
    for (const QString &piece : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("."))
            continue;
        path += QLatin1Char('/') + piece;
        const std::optional<QByteArray> native = LocalPath::toNative(path);
        if (!native)
            return writeFailure(
                error, QStringLiteral("the path holds a character no file name can"), EINVAL);
        const QByteArray &name = *native;
        struct stat info = {};
        if (::lstat(name.constData(), &info) != 0) {
            if (errno != ENOENT)
                return writeFailure(error, QStringLiteral("cannot look at a folder"), errno);
            // Made by someone else meanwhile: looked at again below like any other.
            if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
                return writeFailure(error, QStringLiteral("cannot create the folder"), errno);
            if (::lstat(name.constData(), &info) != 0)
                return writeFailure(error, QStringLiteral("cannot look at a folder"), errno);
        }
        if (S_ISLNK(info.st_mode)) {
            if (error)
                *error = QStringLiteral("a folder on the way is a symbolic link");
            return false;
        }
        if (!S_ISDIR(info.st_mode))
            return writeFailure(error, QStringLiteral("cannot create the folder"), ENOTDIR);
    }
    return true;
}

} // namespace brivel
