// SPDX-License-Identifier: MIT
#include "library/ArtLibraryImporter.h"

#include "art/pipeline/ArtCache.h"
#include "desktop/widgets/WidgetFrameStore.h"
#include "folders/SceneVignetteStore.h"
#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/SafePath.h"
#include "foundation/SerialWrites.h"
#include "platform/files/RegularFile.h"
#include "symbols/AppSymbolStore.h"
#include "worlds/WorldLibraryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace brivel {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds: the epoch of fingerprints and creation dates.
constexpr qint64 kImportReferenceUnixSeconds = 978307200;

// Far above any record a store writes.
constexpr qint64 kMaximumImportRecordBytes = 16LL * 1024 * 1024;

// A record's bytes when it is a regular file inside its store: a FIFO must not block the pass and
// a link must not bring in what lies outside the store.
std::optional<QByteArray> readImportBytes(const QString &path)
{
    RegularFileRead file = readRegularFile(path, kMaximumImportRecordBytes, SymbolicLinks::Refuse);
    if (!file.isRead())
        return std::nullopt;
    return std::move(file.bytes);
}

// A small JSON record of another store; none when it is missing, unreadable or not an object.
std::optional<QJsonObject> readImportRecord(const QString &path)
{
    const std::optional<QByteArray> bytes = readImportBytes(path);
    if (!bytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> importOptionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The piece's own entry, a regular file lying in a real folder of its store; none for a link (to
// the file or to its folder), a FIFO or anything else the library does not take in.
std::optional<struct stat> importFileStatus(const QString &path)
{
    struct stat folder
    {};
    const QByteArray parent = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::lstat(parent.constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return info;
}

double importModificationSeconds(const struct stat &info)
{
    return double(info.st_mtim.tv_sec - kImportReferenceUnixSeconds)
           + double(info.st_mtim.tv_nsec) / 1e9;
}

} // namespace

ArtLibraryImporter::Roots ArtLibraryImporter::Roots::defaults()
{
    return Roots{ArtCache::defaultRoot(),
                 AppSymbolStore::defaultRoot(),
                 SceneVignetteStore::defaultRoot(),
                 WidgetFrameStore::defaultRoot(),
                 appSupportFolder() + QStringLiteral("/badges"),
                 WorldLibraryStore::defaultRoot()};
}

ArtLibraryImporter::ArtLibraryImporter(ArtLibraryStore store, Roots roots)
    : m_store(std::move(store))
    , m_roots(std::move(roots))
{
}

std::optional<QString> ArtLibraryImporter::fileDigest(const QString &path)
{
    const RegularFileHandle file = openRegularFile(path, ArtLibraryStore::maximumPieceBytes,
                                                   SymbolicLinks::Refuse);
    if (!file.isOpen())
        return std::nullopt;
    // Streamed: a piece may be a large picture or a clip.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char chunk[64 * 1024];
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(file.descriptor(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
        if (total > ArtLibraryStore::maximumPieceBytes) // grew past the cap while being read
            return std::nullopt;
        hash.addData(QByteArrayView(chunk, got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<QString> ArtLibraryImporter::fingerprint(const QString &path)
{
    const std::optional<struct stat> info = importFileStatus(path);
    if (!info)
        return std::nullopt;
    QString time = QString::number(importModificationSeconds(*info), 'f',
                                   QLocale::FloatingPointShortest);
    if (!time.contains(QLatin1Char('.')))
        time += QStringLiteral(".0");
    return QString::number(qint64(info->st_size)) + QLatin1Char('-') + time;
}

QStringList ArtLibraryImporter::subfolders(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QStringList paths;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden
                                                             | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            paths.append(entry.absoluteFilePath());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

ArtLibraryImporter::WorldFacts ArtLibraryImporter::readWorlds() const
{
    WorldFacts facts;
    for (const QString &folder : subfolders(m_roots.worlds)) {
        const std::optional<QJsonObject> world = readImportRecord(folder
                                                                  + QStringLiteral("/world.json"));
        if (!world)
            continue;
        const QJsonValue recipe = world->value(QStringLiteral("recipeID"));
        if (!recipe.isString())
            continue;
        const QString recipeID = recipe.toString();
        facts.names.insert(recipeID, world->value(QStringLiteral("name")).toString());
        if (const std::optional<QString> wish = importOptionalText(*world, QStringLiteral("wish")))
            facts.wishes.insert(recipeID, *wish);
        else
            facts.wishes.remove(recipeID);
        facts.recipeByFolder.insert(QFileInfo(folder).fileName(), recipeID);
        const std::optional<QString> artID = importOptionalText(*world, QStringLiteral("artID"));
        if (artID)
            facts.recipeByArt.insert(*artID, recipeID);
        if (world->value(QStringLiteral("starterSlug")).isString()) {
            facts.excluded.insert(recipeID);
            if (artID)
                facts.excluded.insert(*artID);
        }
    }
    return facts;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::wallpapers(const WorldFacts &facts) const
{
    QList<Found> found;
    for (const QString &folder : subfolders(m_roots.art)) {
        const QString file = folder + QStringLiteral("/wallpaper.jpg");
        if (!QFileInfo::exists(file))
            continue;
        const QString artID = QFileInfo(folder).fileName();
        const QJsonObject manifest =
            readImportRecord(folder + QStringLiteral("/manifest.json")).value_or(QJsonObject());
        Found piece{file, LibraryItemKind::Wallpaper, facts.recipeByArt.value(artID), artID};
        piece.prompt = manifest.value(QStringLiteral("wallpaperPrompt")).toString();
        const QJsonValue cost =
            manifest.value(QStringLiteral("stats")).toObject().value(QStringLiteral("costUSD"));
        if (cost.isDouble())
            piece.costUSD = cost.toDouble();
        found.append(piece);
    }
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::appSymbols() const
{
    QList<Found> found;
    for (const QString &folder : subfolders(m_roots.appSymbols)) {
        const QString recipeID = QFileInfo(folder).fileName();
        QList<Found> pieces;
        const QJsonValue apps = readImportRecord(folder + QStringLiteral("/plan.json"))
                                    .value_or(QJsonObject())
                                    .value(QStringLiteral("apps"));
        const QJsonObject entries = apps.toObject();
        const bool allObjects = std::all_of(entries.begin(), entries.end(),
                                            [](const auto &value) { return value.isObject(); });
        if (apps.isObject() && allObjects) {
            QStringList keys = entries.keys();
            std::sort(keys.begin(), keys.end());
            for (const QString &key : keys) {
                const QJsonObject entry = entries.value(key).toObject();
                const QJsonValue file = entry.value(QStringLiteral("file"));
                // A plan may come from a download: its file must name one file in "apps", never
                // a path leading out of it.
                if (!file.isString() || !SafePath::isSafeComponent(file.toString()))
                    continue;
                const LibraryItemKind kind = key == QLatin1String("brivel.trash")
                                                 ? LibraryItemKind::TrashObject
                                             : key == QLatin1String("brivel.minimized")
                                                 ? LibraryItemKind::MinimizedObject
                                                 : LibraryItemKind::DockObject;
                Found piece{folder + QStringLiteral("/apps/") + file.toString(), kind, recipeID,
                            key};
                piece.subjectName = importOptionalText(entry, QStringLiteral("object"));
                piece.prompt = entry.value(QStringLiteral("description")).toString();
                piece.model = importOptionalText(entry, QStringLiteral("paintedWith"));
                pieces.append(piece);
            }
        }
        const QString fullTrash = folder + QStringLiteral("/trash-full.png");
        if (QFileInfo::exists(fullTrash))
            pieces.append(Found{fullTrash, LibraryItemKind::TrashObject, recipeID,
                                QStringLiteral("brivel.trash.full")});
        for (const Found &piece : std::as_const(pieces)) {
            if (QFileInfo::exists(piece.url))
                found.append(piece);
        }
    }
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::scenes() const
{
    QList<Found> found;
    for (const QString &folder : subfolders(m_roots.scenes)) {
        const QString recipeID = QFileInfo(folder).fileName();
        const std::optional<QJsonObject> record = readImportRecord(
            folder + QStringLiteral("/record.json"));
        const QJsonObject fields = record.value_or(QJsonObject());
        const QString prompt = fields.value(QStringLiteral("prompt")).toString();
        const QJsonArray subjects = fields.value(QStringLiteral("subjects")).toArray();
        const bool allText = std::all_of(subjects.begin(), subjects.end(),
                                         [](const QJsonValue &value) { return value.isString(); });
        for (qsizetype i = 0; allText && i < subjects.size(); ++i) {
            const QString file = folder + QStringLiteral("/vignette-%1.png").arg(i);
            if (!QFileInfo::exists(file))
                continue;
            Found piece{file, LibraryItemKind::ScenePainting, recipeID,
                        QStringLiteral("pool-%1").arg(i)};
            piece.subjectName = subjects.at(i).toString();
            piece.prompt = prompt;
            found.append(piece);
        }
        const QString swatch = folder + QStringLiteral("/frame-swatch.png");
        if (QFileInfo::exists(swatch)) {
            Found piece{swatch, LibraryItemKind::FrameSwatch, recipeID};
            piece.subjectName = importOptionalText(fields.value(QStringLiteral("frame")).toObject(),
                                                   QStringLiteral("name"));
            piece.prompt = prompt;
            found.append(piece);
        }
    }
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::widgetFrames() const
{
    QList<Found> found;
    for (const QString &folder : subfolders(m_roots.widgetFrames)) {
        const QString file = folder + QStringLiteral("/frame.png");
        if (QFileInfo::exists(file))
            found.append(Found{file, LibraryItemKind::WidgetFrame, QFileInfo(folder).fileName()});
    }
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::badges() const
{
    if (m_roots.badges.isEmpty())
        return {};
    QStringList files;
    const QFileInfoList entries = QDir(m_roots.badges)
                                      .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix() == QLatin1String("png")) // exactly: "X.PNG" is not a badge
            files.append(entry.absoluteFilePath());
    }
    std::sort(files.begin(), files.end());
    QList<Found> found;
    for (const QString &file : std::as_const(files))
        found.append(Found{file, LibraryItemKind::Badge, QFileInfo(file).completeBaseName()});
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::livingLoops(const WorldFacts &facts) const
{
    QList<Found> found;
    for (const QString &folder : subfolders(m_roots.worlds)) {
        const QString file = folder + QStringLiteral("/living/source.mp4");
        if (QFileInfo::exists(file))
            found.append(Found{file, LibraryItemKind::LivingLoop,
                               facts.recipeByFolder.value(QFileInfo(folder).fileName())});
    }
    return found;
}

QList<ArtLibraryImporter::Found> ArtLibraryImporter::collectAll(const WorldFacts &facts) const
{
    QList<Found> found = wallpapers(facts);
    found += appSymbols();
    found += scenes();
    found += widgetFrames();
    found += badges();
    found += livingLoops(facts);
    return found;
}

void ArtLibraryImporter::fillWorldDetails(LibraryItem &item, const WorldFacts &facts)
{
    if (item.world.isEmpty() && item.kind == LibraryItemKind::Wallpaper && item.subject) {
        if (const auto recipe = facts.recipeByArt.constFind(*item.subject);
            recipe != facts.recipeByArt.cend())
            item.world = *recipe;
    }
    if (item.world.isEmpty())
        return;
    if (item.worldName.isEmpty()) {
        const QString name = facts.names.value(item.world);
        if (!name.isEmpty())
            item.worldName = name;
    }
    if (!item.wish || item.wish->isEmpty()) {
        const QString wish = facts.wishes.value(item.world);
        if (!wish.isEmpty())
            item.wish = wish;
    }
}

ArtLibraryStore::Index ArtLibraryImporter::run() const
{
    const ArtLibraryStore::Index before = m_store.load();
    const WorldFacts facts = readWorlds();
    QSet<QString> known;
    for (const LibraryItem &item : before.items)
        known.insert(item.id);

    // Reading, hashing and copying happen outside the index lock: the keeper's edits on the main
    // thread must not wait for a pass over large files.
    QList<LibraryItem> added;
    QMap<QString, QString> seenNow;
    for (const Found &piece : collectAll(facts)) {
        if (facts.excluded.contains(piece.world)
            || (piece.kind == LibraryItemKind::Wallpaper && piece.subject
                && facts.excluded.contains(*piece.subject)))
            continue;
        const QString path = QFileInfo(piece.url).absoluteFilePath();
        const std::optional<QString> print = fingerprint(path);
        if (!print || before.seen.value(path) == *print)
            continue;
        const std::optional<QString> digest = fileDigest(path);
        if (!digest)
            continue; // unreadable now: looked at again next pass
        if (known.contains(*digest)) {
            seenNow.insert(path, *print);
            continue;
        }
        const QString fileName = *digest + QLatin1Char('.') + QFileInfo(path).suffix().toLower();
        try {
            m_store.copyAsset(path, fileName);
        } catch (const Error &) {
            continue; // not kept: nothing is recorded, so the next pass tries again
        }
        if (piece.kind == LibraryItemKind::Wallpaper) {
            const std::optional<QByteArray> manifest = readImportBytes(
                QFileInfo(path).absolutePath() + QStringLiteral("/manifest.json"));
            try {
                if (manifest)
                    m_store.writeAsset(*manifest, fileName + QStringLiteral(".manifest.json"));
            } catch (const Error &) {
                // The piece is kept without it; the world engine then repaints from the prompt.
            }
        }
        const std::optional<struct stat> info = importFileStatus(path);
        LibraryItem item;
        item.id = *digest;
        item.kind = piece.kind;
        item.world = piece.world;
        item.worldName = facts.names.value(piece.world);
        item.subject = piece.subject;
        item.subjectName = piece.subjectName;
        item.prompt = piece.prompt;
        item.model = piece.model;
        item.createdAt = info ? LibraryItem::fromReferenceSeconds(importModificationSeconds(*info))
                              : QDateTime::currentDateTimeUtc();
        item.costUSD = piece.costUSD;
        item.fileName = fileName;
        added.append(item);
        known.insert(*digest);
        seenNow.insert(path, *print);
    }

    // One writer at a time: the index is read again under the lock so that a favourite or a
    // deletion made during the pass is kept.
    return m_store.writes().run([&] {
        ArtLibraryStore::Index index = m_store.load();
        QSet<QString> present;
        for (const LibraryItem &item : std::as_const(index.items))
            present.insert(item.id);
        for (const LibraryItem &item : std::as_const(added)) {
            if (!present.contains(item.id))
                index.items.append(item);
        }
        index.seen.insert(seenNow);
        for (LibraryItem &item : index.items)
            fillWorldDetails(item, facts);
        try {
            m_store.save(index);
        } catch (const Error &) {
            // Dropped: the next pass starts from the old file and finds these pieces again.
        }
        return index;
    });
}

} // namespace brivel
