// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFrameStore.h"

#include "platform/files/RegularFile.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/SafePath.h"
#include "platform/files/ImageDecoding.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace brivel {

namespace {

const QString kFramePicture = QStringLiteral("frame.png");
const QString kFrameRecord = QStringLiteral("frame.json");

} // namespace

QJsonObject WidgetFrameStore::Record::toJson() const
{
    QJsonObject json{{QStringLiteral("costUSD"), costUSD},
                     {QStringLiteral("prompt"), prompt},
                     {QStringLiteral("centerColor"), centerColor.hexString()}};
    if (calmPanel)
        json.insert(QStringLiteral("calmPanel"), calmPanel->hexString());
    return json;
}

std::optional<WidgetFrameStore::Record> WidgetFrameStore::Record::fromJson(const QJsonObject &json)
{
    const QJsonValue cost = json.value(QStringLiteral("costUSD"));
    const QJsonValue prompt = json.value(QStringLiteral("prompt"));
    const QJsonValue center = json.value(QStringLiteral("centerColor"));
    if (!cost.isDouble() || !prompt.isString() || !center.isString())
        return std::nullopt;
    Record record;
    record.costUSD = cost.toDouble();
    record.prompt = prompt.toString();
    const std::optional<ThemeColor> centerColor = ThemeColor::initHex(center.toString());
    if (!centerColor)
        return std::nullopt;
    record.centerColor = *centerColor;
    const QJsonValue panel = json.value(QStringLiteral("calmPanel"));
    if (!panel.isUndefined()) {
        const std::optional<ThemeColor> panelColor = panel.isString()
                                                         ? ThemeColor::initHex(panel.toString())
                                                         : std::nullopt;
        if (!panelColor)
            return std::nullopt;
        record.calmPanel = panelColor;
    }
    return record;
}

QString WidgetFrameStore::defaultRoot()
{
    return QDir(appSupportFolder()).filePath(QStringLiteral("widget-frames"));
}

std::shared_ptr<const WidgetFrameArt> WidgetFrameStore::read(const QString &recipeID) const
{
    // An id from an imported world names a folder: only a real recipe id may.
    if (!SafePath::isRecipeId(recipeID))
        return nullptr;
    const QDir folder(QDir(root).filePath(recipeID));
    // Read only when a regular file: a FIFO in its place would hold the world back for ever.
    const RegularFileRead recordFile = readRegularFile(folder.filePath(kFrameRecord), 1024 * 1024);
    if (!recordFile.isRead())
        return nullptr;
    const QJsonDocument document = QJsonDocument::fromJson(recordFile.bytes);
    if (!document.isObject())
        return nullptr;
    const std::optional<Record> record = Record::fromJson(document.object());
    if (!record)
        return nullptr;
    const RegularFileRead pictureFile = readRegularFile(folder.filePath(kFramePicture),
                                                        64 * 1024 * 1024);
    if (!pictureFile.isRead())
        return nullptr;
    const QImage picture = decodeImage(pictureFile.bytes);
    if (picture.isNull())
        return nullptr;
    return std::make_shared<const WidgetFrameArt>(recipeID, picture, record->centerColor,
                                                  record->calmPanel);
}

void WidgetFrameStore::write(const WidgetFrameArt &art, const QByteArray &png,
                             const Record &record) const
{
    if (!SafePath::isRecipeId(art.recipeID()))
        throw Error(Error::Kind::Invalid, QStringLiteral("The widget frame has no valid world."));
    const QString folder = QDir(root).filePath(art.recipeID());
    if (!QDir().mkpath(folder))
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("Could not create the widget frame folder."));
    writeFileAtomically(QDir(folder).filePath(kFramePicture), png);
    writeFileAtomically(QDir(folder).filePath(kFrameRecord),
                        QJsonDocument(record.toJson()).toJson(QJsonDocument::Indented));
    if (notifications)
        notifications->postArtSaved();
}

} // namespace brivel
