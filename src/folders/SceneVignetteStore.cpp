// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteStore.h"

#include "art/pixels/PngData.h"
#include "folders/SceneFolderAssignments.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/SafePath.h"
#include "platform/files/ImageDecoding.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QJsonDocument>

#include <algorithm>
#include <map>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QString kSceneRecordFile = u"record.json"_s;
const QString kSceneSwatchFile = u"frame-swatch.png"_s;
const QString kSceneAssignmentsFile = u"assignments.json"_s;

// A record lists a few hundred subjects at most; anything far larger in its place is not read.
constexpr qint64 kMaximumSceneRecordBytes = 8 * 1024 * 1024;

void makeSceneFolderOrThrow(const QString &path)
{
    if (!QDir().mkpath(path))
        throw Error(Error::Kind::FileSystem,
                    u"Could not create the folder of a world's folder paintings"_s);
}

// A stored painting shows at a fixed display size whatever its pixels, so an older, smaller
// painting still fills its folder.
QImage storedScenePicture(const QString &path)
{
    QImage image = decodeImageFile(path);
    if (image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(qreal(std::max(image.width(), image.height()))
                              / SceneVignetteStore::displayPoints);
    return image;
}

} // namespace

SceneVignetteStore::SceneVignetteStore(const QString &root, std::shared_ptr<SerialWrites> writes,
                                       AppNotifications *notifications)
    : m_root(root)
    , m_writes(std::move(writes))
    , m_notifications(notifications)
{
    Q_ASSERT(m_writes);
}

QString SceneVignetteStore::defaultRoot()
{
    return appSupportFolder() + u"/scene-folders"_s;
}

QString SceneVignetteStore::vignetteFileName(qint64 index)
{
    return u"vignette-%1.png"_s.arg(index);
}

std::optional<QString> SceneVignetteStore::worldFolder(const QString &recipeID) const
{
    // The id names a folder and may come from an imported world: only a recipe id can never
    // reach outside the root.
    if (!SafePath::isRecipeId(recipeID))
        return std::nullopt;
    return SafePath::childPath(m_root, recipeID);
}

QString SceneVignetteStore::worldFolderOrThrow(const QString &recipeID) const
{
    if (const std::optional<QString> folder = worldFolder(recipeID))
        return *folder;
    throw Error(Error::Kind::Invalid, u"Not a world identifier"_s);
}

std::optional<QJsonObject> SceneVignetteStore::readWorldObject(const QString &recipeID,
                                                               const QString &fileName) const
{
    const std::optional<QString> folder = worldFolder(recipeID);
    if (!folder)
        return std::nullopt;
    const RegularFileRead file = readRegularFile(*folder + u'/' + fileName,
                                                 kMaximumSceneRecordBytes);
    if (!file.isRead())
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<SceneVignetteStore::Record> SceneVignetteStore::record(const QString &recipeID) const
{
    const std::optional<QJsonObject> object = readWorldObject(recipeID, kSceneRecordFile);
    return object ? Record::fromJson(*object) : std::nullopt;
}

std::optional<SceneFolderAssignments> SceneVignetteStore::assignments(const QString &recipeID) const
{
    const std::optional<QJsonObject> object = readWorldObject(recipeID, kSceneAssignmentsFile);
    return object ? SceneFolderAssignments::fromJson(*object) : std::nullopt;
}

std::shared_ptr<const SceneVignetteSet> SceneVignetteStore::load(const QString &recipeID) const
{
    const std::optional<Record> stored = record(recipeID);
    if (!stored)
        return nullptr;
    const QString folder = *worldFolder(recipeID);
    auto set = std::make_shared<SceneVignetteSet>();
    set->recipeID = recipeID;
    for (qsizetype i = 0; i < stored->subjects.size(); ++i) {
        // A missing painting leaves no gap: the ones after it move up.
        const QImage image = storedScenePicture(folder + u'/' + vignetteFileName(i));
        if (!image.isNull())
            set->images.append(image);
    }
    if (set->images.isEmpty())
        return nullptr;
    set->swatch = storedScenePicture(folder + u'/' + kSceneSwatchFile);
    set->material = stored->frame;
    return set;
}

void SceneVignetteStore::save(const QList<QImage> &vignettes, const Record &record,
                              const QString &recipeID) const
{
    const QString folder = worldFolderOrThrow(recipeID);
    m_writes->run([&] {
        makeSceneFolderOrThrow(folder);
        for (qsizetype i = 0; i < vignettes.size(); ++i) {
            if (const std::optional<QByteArray> png = pngData(vignettes.at(i)))
                writeFileAtomically(folder + u'/' + vignetteFileName(i), *png);
        }
        writeRecord(record, folder);
    });
    postArtSaved();
}

void SceneVignetteStore::saveSheets(const QList<QByteArray> &sheets, const QString &recipeID) const
{
    const std::optional<QString> folder = worldFolder(recipeID);
    if (!folder)
        return;
    m_writes->run([&] {
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            try {
                writeFileAtomically(*folder + u"/sheet-%1.png"_s.arg(i), sheets.at(i));
            } catch (const Error &) {
                // The sheets are kept for a look afterwards; a lost one costs nothing.
            }
        }
    });
}

void SceneVignetteStore::appendVignettes(const QList<QImage> &vignettes,
                                         const QStringList &subjects, double costUSD,
                                         const QString &recipeID) const
{
    const std::optional<QString> folder = worldFolder(recipeID);
    if (!folder)
        return;
    // Read to write under the lock: a seen-folder write or another append in between would
    // otherwise be overwritten, or number its paintings over these.
    const bool written = m_writes->run([&] {
        std::optional<Record> stored = record(recipeID);
        if (!stored)
            return false;
        const qsizetype first = stored->subjects.size();
        for (qsizetype i = 0; i < vignettes.size(); ++i) {
            if (const std::optional<QByteArray> png = pngData(vignettes.at(i)))
                writeFileAtomically(*folder + u'/' + vignetteFileName(first + i), *png);
        }
        stored->subjects.append(subjects);
        stored->costUSD += costUSD;
        writeRecord(*stored, *folder);
        return true;
    });
    if (written)
        postArtSaved();
}

void SceneVignetteStore::amendRecord(const FolderFrameMaterial &frame,
                                     const QString &recipeID) const
{
    const std::optional<QString> folder = worldFolder(recipeID);
    if (!folder)
        return;
    m_writes->run([&] {
        std::optional<Record> stored = record(recipeID);
        if (!stored)
            return;
        stored->frame = frame;
        writeRecord(*stored, *folder);
    });
}

void SceneVignetteStore::saveFrameSwatch(const QImage &swatch, const QString &recipeID) const
{
    const QString folder = worldFolderOrThrow(recipeID);
    m_writes->run([&] {
        makeSceneFolderOrThrow(folder);
        if (const std::optional<QByteArray> png = pngData(swatch))
            writeFileAtomically(folder + u'/' + kSceneSwatchFile, *png);
    });
    postArtSaved();
}

void SceneVignetteStore::saveAssignments(const SceneFolderAssignments &assignments,
                                         const QString &recipeID) const
{
    const QString folder = worldFolderOrThrow(recipeID);
    m_writes->run([&] {
        makeSceneFolderOrThrow(folder);
        writeFileAtomically(folder + u'/' + kSceneAssignmentsFile,
                            QJsonDocument(assignments.toJson()).toJson(QJsonDocument::Compact));
    });
}

void SceneVignetteStore::addSeenFolders(const QSet<QString> &keys, const QString &recipeID) const
{
    const std::optional<QString> folder = worldFolder(recipeID);
    if (!folder)
        return;
    m_writes->run([&] {
        std::optional<Record> stored = record(recipeID);
        if (!stored)
            return;
        // Keys that differ only in normalisation are one key; the list is ordered by the code
        // points of the normalised form, which UTF-8 byte order gives (UTF-16 order would not).
        std::map<QByteArray, QString> byNormalised;
        const QStringList before = stored->seenFolders.value_or(QStringList());
        for (const QString &key : before)
            byNormalised.emplace(key.normalized(QString::NormalizationForm_C).toUtf8(), key);
        for (const QString &key : keys)
            byNormalised.emplace(key.normalized(QString::NormalizationForm_C).toUtf8(), key);
        if (stored->seenFolders && qsizetype(byNormalised.size()) == before.size())
            return;
        QStringList united;
        for (const auto &[normalised, key] : byNormalised)
            united.append(key);
        stored->seenFolders = united;
        writeRecord(*stored, *folder);
    });
}

void SceneVignetteStore::writeRecord(const Record &record, const QString &folder) const
{
    writeFileAtomically(folder + u'/' + kSceneRecordFile,
                        QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
}

void SceneVignetteStore::postArtSaved() const
{
    if (m_notifications)
        m_notifications->postArtSaved();
}

} // namespace brivel
