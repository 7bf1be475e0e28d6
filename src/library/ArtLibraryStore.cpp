// SPDX-License-Identifier: MIT
#include "library/ArtLibraryStore.h"

#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "foundation/RealSystemGuard.h"
#include "foundation/SafePath.h"
#include "foundation/SerialWrites.h"
#include "foundation/UserTrash.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

std::optional<ArtLibraryStore::Index> decodeLibraryIndex(const QJsonObject &object)
{
    const QJsonValue items = object.value(QStringLiteral("items"));
    const QJsonValue seen = object.value(QStringLiteral("seen"));
    if (!items.isArray() || !seen.isObject())
        return std::nullopt;
    ArtLibraryStore::Index index;
    const QJsonArray array = items.toArray();
    index.items.reserve(array.size());
    for (const QJsonValue &value : array) {
        std::optional<LibraryItem> item = value.isObject() ? LibraryItem::fromJson(value.toObject())
                                                           : std::nullopt;
        if (!item)
            return std::nullopt;
        index.items.append(std::move(*item));
    }
    const QJsonObject seenObject = seen.toObject();
    for (auto it = seenObject.begin(); it != seenObject.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        index.seen.insert(it.key(), it.value().toString());
    }
    return index;
}

[[noreturn]] void throwLibraryFileError(const QString &what, const QString &path, int error)
{
    throw Error(Error::Kind::FileSystem, QStringLiteral("Could not %1 %2: %3")
                                             .arg(what, QFileInfo(path).fileName(),
                                                  QString::fromLocal8Bit(std::strerror(error))));
}

void makeLibraryFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw Error(
            Error::Kind::FileSystem,
            QStringLiteral("Could not create the folder %1").arg(QFileInfo(folder).fileName()));
}

} // namespace

ArtLibraryStore::ArtLibraryStore(QString root, std::shared_ptr<SerialWrites> writes,
                                 TrashFile trashFile, CopyFile copyFile)
    : m_root(std::move(root))
    , m_writes(writes ? std::move(writes) : std::make_shared<SerialWrites>())
    , m_trashFile(std::move(trashFile))
    , m_copyFile(copyFile ? std::move(copyFile) : CopyFile(&ArtLibraryStore::cloneOrCopyFile))
{
    if (!m_trashFile) {
        m_trashFile = [](const QString &path) {
            UserTrash trash;
            RealSystemGuard::trashItem(path, trash);
        };
    }
}

QString ArtLibraryStore::defaultRoot()
{
    return appSupportFolder() + QStringLiteral("/library");
}

QString ArtLibraryStore::assetsFolder() const
{
    return m_root + QStringLiteral("/assets");
}

QString ArtLibraryStore::indexPath() const
{
    return m_root + QStringLiteral("/index.json");
}

std::optional<QString> ArtLibraryStore::fileURL(const QString &fileName) const
{
    return SafePath::childPath(assetsFolder(), fileName);
}

std::optional<QString> ArtLibraryStore::manifestURL(const QString &fileName) const
{
    // The file name is checked on its own first: a name that is unsafe by itself must not turn
    // safe by the suffix, nor the other way round.
    if (!SafePath::isSafeComponent(fileName))
        return std::nullopt;
    return SafePath::childPath(assetsFolder(), fileName + QStringLiteral(".manifest.json"));
}

ArtLibraryStore::Index ArtLibraryStore::load() const
{
    return m_writes->run([this] {
        JsonFileStore::Options options;
        options.category = &lcSnapshots;
        const JsonFileStore file(indexPath(), options);
        JsonFileStore::Load<Index> loaded = file.load<Index>(&decodeLibraryIndex, Index{});
        // The index is the only record of favourites and restored pieces: one that cannot be
        // used is kept aside for a look before a save replaces it, and kept in place when even
        // that fails.
        switch (loaded.outcome) {
        case JsonFileStore::LoadOutcome::Missing:
        case JsonFileStore::LoadOutcome::Loaded:
            break;
        case JsonFileStore::LoadOutcome::Unreadable:
            loaded.value.writable =
                JsonFileStore::setAsideCorruptFile(indexPath(), &lcSnapshots).has_value();
            break;
        case JsonFileStore::LoadOutcome::SetAside:
        case JsonFileStore::LoadOutcome::NewerVersion:
        case JsonFileStore::LoadOutcome::UnsupportedVersion:
            loaded.value.writable = loaded.setAsidePath.has_value();
            break;
        }
        return std::move(loaded.value);
    });
}

void ArtLibraryStore::save(const Index &index) const
{
    if (!index.writable)
        throw Error(Error::Kind::Store,
                    QStringLiteral("The library index could not be read or set aside; it is kept"));
    QJsonArray items;
    for (const LibraryItem &item : index.items)
        items.append(item.toJson());
    QJsonObject seen;
    for (auto it = index.seen.begin(); it != index.seen.end(); ++it)
        seen.insert(it.key(), it.value());
    const QJsonObject top{{QStringLiteral("items"), items}, {QStringLiteral("seen"), seen}};
    const QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Compact);
    m_writes->run([&] {
        makeLibraryFolder(assetsFolder());
        writeFileAtomically(indexPath(), bytes);
    });
}

void ArtLibraryStore::copyAsset(const QString &source, const QString &fileName) const
{
    const std::optional<QString> target = fileURL(fileName);
    if (!target)
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("Not a library file name: %1").arg(fileName));
    makeLibraryFolder(assetsFolder());
    struct stat existing
    {};
    if (::lstat(QFile::encodeName(*target).constData(), &existing) == 0)
        return; // named after its content: what is there is this piece already
    // Copied under a temporary name and renamed only when whole: a crash or a full disk must not
    // leave a cut-short file under a name that is never written again.
    QByteArray temporary = QFile::encodeName(assetsFolder() + QStringLiteral("/.") + fileName
                                             + QStringLiteral(".part-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throwLibraryFileError(QStringLiteral("copy into"), *target, errno);
    ::close(fd);
    const QString temporaryPath = QFile::decodeName(temporary);
    try {
        m_copyFile(source, temporaryPath);
    } catch (...) {
        ::unlink(temporary.constData());
        throw;
    }
    if (::rename(temporary.constData(), QFile::encodeName(*target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        throwLibraryFileError(QStringLiteral("keep"), *target, error);
    }
}

void ArtLibraryStore::cloneOrCopyFile(const QString &source, const QString &destination)
{
    // A link in a store is never followed: what it points at is not the app's to keep.
    const RegularFileHandle opened = openRegularFile(source, maximumPieceBytes,
                                                     SymbolicLinks::Refuse);
    if (!opened.isOpen()) {
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("Could not read %1: %2")
                        .arg(QFileInfo(source).fileName(),
                             opened.status() == RegularFileRead::Status::Missing
                                 ? QStringLiteral("it is gone")
                                 : opened.error()));
    }
    const int from = opened.descriptor();
    const int to = ::open(QFile::encodeName(destination).constData(),
                          O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (to < 0)
        throwLibraryFileError(QStringLiteral("write"), destination, errno);
    int failure = 0;
    qint64 copied = 0;
    // A clone shares the source's storage until either changes, where the file system allows.
    if (::ioctl(to, FICLONE, from) != 0) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(from, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failure = errno;
                break;
            }
            if (got == 0)
                break;
            // Grown past the cap while being copied.
            copied += got;
            if (copied > maximumPieceBytes) {
                failure = EFBIG;
                break;
            }
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::write(to, buffer + done, size_t(got - done));
                if (put < 0 && errno == EINTR)
                    continue;
                if (put < 0) {
                    failure = errno;
                    break;
                }
                done += put;
            }
            if (failure)
                break;
        }
    }
    if (!failure && ::fsync(to) != 0)
        failure = errno;
    if (::close(to) != 0 && !failure)
        failure = errno;
    if (failure)
        throwLibraryFileError(QStringLiteral("copy"), source, failure);
}

void ArtLibraryStore::writeAsset(const QByteArray &bytes, const QString &fileName) const
{
    const std::optional<QString> target = fileURL(fileName);
    if (!target)
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("Not a library file name: %1").arg(fileName));
    makeLibraryFolder(assetsFolder());
    writeFileAtomically(*target, bytes);
}

void ArtLibraryStore::trash(const QList<LibraryItem> &items) const
{
    for (const LibraryItem &item : items) {
        const std::optional<QString> path = fileURL(item.fileName);
        if (!path)
            continue;
        try {
            m_trashFile(*path);
        } catch (const Error &) {
            // Already gone or not movable: the next piece still goes.
        }
    }
}

qint64 ArtLibraryStore::totalSize(const QList<LibraryItem> &items) const
{
    qint64 total = 0;
    for (const LibraryItem &item : items) {
        const std::optional<QString> path = fileURL(item.fileName);
        struct stat info
        {};
        // A link in the assets is not a piece: what it points at is not counted.
        if (path && ::lstat(QFile::encodeName(*path).constData(), &info) == 0
            && S_ISREG(info.st_mode))
            total += qint64(info.st_size);
    }
    return total;
}

} // namespace brivel
