// SPDX-License-Identifier: MIT
#include "worlds/WorldLibraryStore.h"

#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <sys/stat.h>

namespace brivel {

namespace {

const QLatin1String worldFileName("world.json");
const QLatin1String libraryStateFileName("library.json");
constexpr qint64 maximumWorldFileBytes = 16LL * 1024 * 1024;

JsonFileStore worldJsonFile(const QString &path)
{
    JsonFileStore::Options options;
    options.category = &lcSnapshots;
    return JsonFileStore(path, options);
}

} // namespace

WorldLibraryStore::WorldLibraryStore(QString root, AppNotifications *notifications)
    : m_root(std::move(root))
    , m_notifications(notifications)
{
}

QString WorldLibraryStore::defaultRoot()
{
    return appSupportFolder() + QStringLiteral("/worlds");
}

QString WorldLibraryStore::worldFolder(const QString &id) const
{
    return SafePath::childPath(m_root, id).value_or(QString());
}

QList<World> WorldLibraryStore::loadWorlds() const
{
    QList<World> worlds;
    const QDir root(m_root);
    const QStringList entries = root.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &entry : entries) {
        // A plain file such as library.json holds no world.
        if (!QFileInfo(m_root + QLatin1Char('/') + entry).isDir())
            continue;
        const QString path = m_root + QLatin1Char('/') + entry + QLatin1Char('/') + worldFileName;
        const RegularFileRead read = readRegularFile(path, maximumWorldFileBytes);
        // A folder whose world.json was set aside before holds none either.
        if (read.status == RegularFileRead::Status::Missing)
            continue;
        if (!read.isRead()) {
            // Left in place: it may be the user's world, readable again later.
            qCWarning(lcSnapshots, "A saved world could not be read (%s); skipping it",
                      qUtf8Printable(read.error));
            continue;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            setAside(path, parseError.errorString());
            continue;
        }
        World world;
        try {
            world = World::fromJson(document.isObject() ? QJsonValue(document.object())
                                                        : QJsonValue(document.array()));
        } catch (const Error &error) {
            setAside(path, QString::fromUtf8(error.what()));
            continue;
        }
        if (world.version != World::formatVersion) {
            setAside(path, QStringLiteral("version %1 is not supported").arg(world.version));
            continue;
        }
        // The id names the world's folder for every later write and delete: "" or ".." would
        // put them on the worlds root itself.
        if (!SafePath::isSafeComponent(world.id)) {
            setAside(path, QStringLiteral("its id cannot name a folder"));
            continue;
        }
        worlds.append(std::move(world));
    }
    return worlds;
}

void WorldLibraryStore::writeWorld(const World &world) const
{
    writeWorldFile(world);
    postWorldSaved();
}

void WorldLibraryStore::postWorldSaved() const
{
    if (m_notifications)
        m_notifications->postArtSaved();
}

void WorldLibraryStore::writeWorldFile(const World &world) const
{
    const QString folder = worldFolder(world.id);
    if (folder.isEmpty())
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("A saved world's id cannot name a folder"));
    // A world's folder that is a link would carry its record out of the store.
    if (!makeFolderWithin(m_root, folder))
        throw Error(Error::Kind::FileSystem, QStringLiteral("Could not create the world's folder"));
    JsonFileStore file = worldJsonFile(folder + QLatin1Char('/') + worldFileName);
    QString problem;
    if (!file.save(world.toJson(), &problem))
        throw Error(Error::Kind::FileSystem, problem);
}

void WorldLibraryStore::deleteWorld(const QString &id) const
{
    const QString folder = worldFolder(id);
    if (folder.isEmpty())
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("A saved world's id cannot name a folder"));
    const QFileInfo info(folder);
    bool removed = true;
    if (info.isSymLink())
        removed = QFile::remove(folder); // only the link: what it points at is not ours
    else if (info.isDir())
        removed = QDir(folder).removeRecursively(); // removes links inside, never follows them
    else if (info.exists())
        removed = QFile::remove(folder);
    if (!removed)
        throw Error(Error::Kind::FileSystem, QStringLiteral("Could not remove the world's folder"));
}

WorldLibraryStore::State WorldLibraryStore::loadState() const
{
    const QString path = m_root + QLatin1Char('/') + libraryStateFileName;
    const RegularFileRead read = readRegularFile(path, maximumWorldFileBytes);
    State state;
    if (read.status == RegularFileRead::Status::Missing)
        return state;
    const QJsonObject json = QJsonDocument::fromJson(read.bytes).object();
    const QJsonValue version = json.value(QLatin1String("version"));
    const QJsonValue migrated = json.value(QLatin1String("migratedHistory"));
    if (!read.isRead() || !version.isDouble() || !migrated.isBool()) {
        // Set aside before the default state's first write can replace it.
        qCWarning(
            lcSnapshots, "My Worlds' state is unreadable (%s); setting it aside",
            qUtf8Printable(read.isRead() ? QStringLiteral("not a library state") : read.error));
        JsonFileStore::setAsideCorruptFile(path, &lcSnapshots);
        return state;
    }
    state.version = version.toInteger(state.version);
    state.migratedHistory = migrated.toBool();
    return state;
}

void WorldLibraryStore::writeState(const State &state) const
{
    JsonFileStore file = worldJsonFile(m_root + QLatin1Char('/') + libraryStateFileName);
    QString problem;
    if (!file.save(QJsonObject{{QLatin1String("version"), state.version},
                               {QLatin1String("migratedHistory"), state.migratedHistory}},
                   &problem))
        throw Error(Error::Kind::FileSystem, problem);
}

void WorldLibraryStore::setAside(const QString &worldFile, const QString &reason) const
{
    qCWarning(lcSnapshots, "A saved world is unreadable (%s); setting it aside",
              qUtf8Printable(reason));
    if (std::optional<QString> kept = JsonFileStore::setAsideCorruptFile(worldFile, &lcSnapshots))
        m_setAsideWorldFiles.append(*kept);
}

qint64 WorldLibraryStore::folderSize(const QString &folder)
{
    qint64 total = 0;
    // Without FollowSymlinks the walk never enters a linked folder, and lstat never follows a
    // link to a file: only what really lies in the folder is counted.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        struct stat status
        {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            total += qint64(status.st_blocks) * 512;
    }
    return total;
}

} // namespace brivel
