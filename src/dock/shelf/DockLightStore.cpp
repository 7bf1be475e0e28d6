// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightStore.h"

#include "platform/files/RegularFile.h"
#include "art/pixels/PngData.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"
#include "library/ArtLibraryImporter.h"
#include "platform/files/ImageDecoding.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>

#include <utility>

namespace brivel {

namespace {

const QString kDockLightIndexName = QStringLiteral("lights.json");
const QString kDockLightUnlitSuffix = QStringLiteral("-unlit.png");
const QString kDockLightLitSuffix = QStringLiteral("-lit.png");
const QString kDockLightEmissionSuffix = QStringLiteral("-emission.png");

} // namespace

QJsonObject DockLightStore::Record::toJson() const
{
    QJsonObject json{
        {QStringLiteral("light"), light.toJson()},
        {QStringLiteral("status"), rawValue(status)},
        {QStringLiteral("source"), source},
        {QStringLiteral("overlap"), overlap},
        {QStringLiteral("costUSD"), costUSD},
        // Whole seconds: readers elsewhere expect the plain ISO 8601 form.
        {QStringLiteral("createdAt"), createdAt.toUTC().toString(Qt::ISODate)},
    };
    if (noise)
        json.insert(QStringLiteral("noise"), *noise);
    if (quality)
        json.insert(QStringLiteral("quality"), *quality);
    if (measure)
        json.insert(QStringLiteral("measure"), *measure);
    return json;
}

DockLightStore::Record DockLightStore::Record::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    Record record;
    const QString lightKey = QStringLiteral("light");
    record.light = DockLight::fromJson(RecipeJson::required(object, lightKey, path),
                                       RecipeJson::joined(path, lightKey));
    record.status = RecipeJson::enumAt<Status>(object, QStringLiteral("status"), path);
    record.source = RecipeJson::stringAt(object, QStringLiteral("source"), path);
    record.overlap = RecipeJson::numberAt(object, QStringLiteral("overlap"), path);
    record.costUSD = RecipeJson::numberAt(object, QStringLiteral("costUSD"), path);
    const QString dateKey = QStringLiteral("createdAt");
    const QString date = RecipeJson::stringAt(object, dateKey, path);
    record.createdAt = QDateTime::fromString(date, Qt::ISODateWithMs);
    if (!record.createdAt.isValid())
        RecipeJson::fail(RecipeJson::joined(path, dateKey), QStringLiteral("not an ISO 8601 date"));
    record.createdAt = record.createdAt.toUTC();
    const QString noiseKey = QStringLiteral("noise");
    if (const auto noise = RecipeJson::optional(object, noiseKey))
        record.noise = RecipeJson::number(*noise, RecipeJson::joined(path, noiseKey));
    const QString qualityKey = QStringLiteral("quality");
    if (const auto quality = RecipeJson::optional(object, qualityKey))
        record.quality = RecipeJson::string(*quality, RecipeJson::joined(path, qualityKey));
    const QString measureKey = QStringLiteral("measure");
    if (const auto measure = RecipeJson::optional(object, measureKey)) {
        const QString measurePath = RecipeJson::joined(path, measureKey);
        const double number = RecipeJson::number(*measure, measurePath);
        if (number != static_cast<double>(static_cast<int>(number)))
            RecipeJson::fail(measurePath, QStringLiteral("not an integer"));
        record.measure = static_cast<int>(number);
    }
    return record;
}

DockLightStore::Index DockLightStore::decodeIndex(const QByteArray &bytes, const QString &path)
{
    Index index;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        index.damaged = true;
        qCWarning(lcDock).noquote() << "Dock lights: index" << path << "holds no JSON object";
        return index;
    }
    // Record by record: one bad record must not cost every other light of the world (each one
    // took paid image calls to paint).
    const QJsonObject json = document.object();
    QStringList skipped;
    for (auto it = json.begin(); it != json.end(); ++it) {
        try {
            index.records.insert(it.key(), Record::fromJson(it.value(), it.key()));
        } catch (const DecodingError &) {
            skipped.append(it.key());
        }
    }
    if (!skipped.isEmpty()) {
        index.damaged = true;
        qCWarning(lcDock).noquote()
            << "Dock lights: index" << path << "skipped" << skipped.size()
            << "unreadable record(s):" << skipped.join(QStringLiteral(", "));
    }
    return index;
}

QByteArray DockLightStore::encodeIndex(const QMap<QString, Record> &records)
{
    QJsonObject json;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        json.insert(it.key(), it.value().toJson());
    return canonicalJson(json);
}

DockLightStore::DockLightStore(AppSymbolStore symbols)
    : m_symbols(std::move(symbols))
{
}

std::optional<QString> DockLightStore::lightsFolder(const QString &world) const
{
    if (!SafePath::isRecipeId(world))
        return std::nullopt;
    const auto worldFolder = SafePath::childPath(m_symbols.root(), world);
    if (!worldFolder)
        return std::nullopt;
    return *worldFolder + QStringLiteral("/lights");
}

QString DockLightStore::pictureStem(const QString &key)
{
    QString name = AppSymbolStore::imageFileName(key);
    name.chop(4); // ".png"
    return name;
}

bool DockLightStore::save(const Record &record, const std::optional<Images> &images,
                          const QString &key, const QString &world) const
{
    bool written = true;
    const std::optional<QString> folder = lightsFolder(world);
    if (!folder)
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("The Dock light could not be saved: \u201C%1\u201D is no world.")
                        .arg(world));
    if (!QDir().mkpath(*folder))
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("The folder \u201C%1\u201D could not be made.").arg(*folder));
    const QString stem = *folder + QLatin1Char('/') + pictureStem(key);
    if (images) {
        const std::pair<const QImage *, const QString *> pictures[] = {
            {&images->unlit, &kDockLightUnlitSuffix},
            {images->lit ? &*images->lit : nullptr, &kDockLightLitSuffix},
            {&images->emission, &kDockLightEmissionSuffix},
        };
        for (const auto &[image, suffix] : pictures) {
            if (!image)
                continue;
            // One that cannot be encoded is left out rather than failing the save: the record
            // still says what was painted, and a missing picture is painted again.
            if (const std::optional<QByteArray> png = pngData(*image))
                writeFileAtomically(stem + *suffix, *png);
            else
                written = false;
        }
    }
    const QString indexPath = *folder + QLatin1Char('/') + kDockLightIndexName;
    m_symbols.writes().run([&] {
        // Anything in the index's place is read only when it is a regular file: a FIFO there
        // would hold this write, and every later one, for ever. What cannot be read counts as
        // damaged and is set aside.
        const RegularFileRead file = readRegularFile(indexPath, DockLightStore::maxIndexBytes);
        const bool exists = file.status != RegularFileRead::Status::Missing;
        Index index = exists ? decodeIndex(file.bytes, indexPath) : Index{};
        if (index.damaged) {
            // Kept for repair before it is replaced; a copy, so that a failed write below still
            // leaves the file where it was. What is no regular file (a FIFO) or too large to
            // read has nothing to copy: it is moved aside whole.
            QString error;
            const bool aside =
                file.isRead()
                    ? JsonFileStore::copyAsideCorruptFile(indexPath, &lcDock, &error).has_value()
                    : JsonFileStore::setAsideCorruptFile(indexPath, &lcDock, &error).has_value();
            if (!aside)
                throw Error(
                    Error::Kind::FileSystem,
                    QStringLiteral("The damaged Dock light index \u201C%1\u201D could not be "
                                   "set aside: %2")
                        .arg(indexPath, error));
        }
        index.records.insert(key, record);
        writeFileAtomically(indexPath, encodeIndex(index.records));
    });
    return written;
}

std::optional<DockLightStore::Images> DockLightStore::images(const QString &key,
                                                             const QString &world) const
{
    const std::optional<QString> folder = lightsFolder(world);
    if (!folder)
        return std::nullopt;
    const QString stem = *folder + QLatin1Char('/') + pictureStem(key);
    Images images;
    images.unlit = decodeImageFile(stem + kDockLightUnlitSuffix);
    if (images.unlit.isNull())
        return std::nullopt;
    images.emission = decodeImageFile(stem + kDockLightEmissionSuffix);
    if (images.emission.isNull())
        return std::nullopt;
    const QImage lit = decodeImageFile(stem + kDockLightLitSuffix);
    if (!lit.isNull())
        images.lit = lit;
    return images;
}

std::optional<AppSymbolStore::Entry> DockLightStore::plannedEntry(const QString &key,
                                                                  const QString &world) const
{
    const std::optional<AppSymbolStore::Plan> plan = m_symbols.loadPlan(world);
    if (!plan)
        return std::nullopt;
    const auto entry = plan->apps.constFind(key);
    if (entry == plan->apps.cend())
        return std::nullopt;
    return *entry;
}

QSet<QString> DockLightStore::sources(const QString &key, const QString &world) const
{
    const std::optional<AppSymbolStore::Entry> entry = plannedEntry(key, world);
    // An entry naming a file outside its world's "apps" folder is no object of this world.
    if (!entry || !AppSymbolStore::isImageFileName(entry->file))
        return {};
    QSet<QString> identities{objectIdentity(entry->object, entry->description)};
    if (const std::optional<QString> digest = ArtLibraryImporter::fileDigest(
            objectPicturePath(*entry, world)))
        identities.insert(*digest);
    return identities;
}

std::optional<QSize> DockLightStore::objectPixelSize(const QString &key, const QString &world) const
{
    const std::optional<AppSymbolStore::Entry> entry = plannedEntry(key, world);
    if (!entry || !AppSymbolStore::isImageFileName(entry->file))
        return std::nullopt;
    // The header alone: the picture itself is not decoded.
    const QSize size = QImageReader(objectPicturePath(*entry, world)).size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

QString DockLightStore::objectPicturePath(const AppSymbolStore::Entry &entry,
                                          const QString &world) const
{
    return m_symbols.root() + QLatin1Char('/') + world + QStringLiteral("/apps/") + entry.file;
}

std::optional<QString> DockLightStore::objectSource(const QString &key, const QString &world) const
{
    const std::optional<AppSymbolStore::Entry> entry = plannedEntry(key, world);
    if (!entry || !AppSymbolStore::isImageFileName(entry->file))
        return std::nullopt;
    return objectIdentity(entry->object, entry->description);
}

QString DockLightStore::objectIdentity(const QString &object, const QString &description)
{
    return QStringLiteral("object:")
           + sha256Hex((object + QLatin1Char('\n') + description).toUtf8());
}

} // namespace brivel
