// SPDX-License-Identifier: MIT
#include "living/LivingWorldStore.h"

#include "foundation/AppNotifications.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Error.h"
#include "foundation/FileWrites.h"
#include "foundation/SafePath.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace brivel {

LivingWorldStore::LivingWorldStore(QString worldsRoot, AppNotifications *notifications)
    : m_worldsRoot(std::move(worldsRoot))
    , m_notifications(notifications)
{
}

std::optional<QString> LivingWorldStore::livingFolder(const QString &worldID) const
{
    const std::optional<QString> world = SafePath::childPath(m_worldsRoot, worldID);
    if (!world)
        return std::nullopt;
    return *world + QStringLiteral("/living");
}

std::optional<QString> LivingWorldStore::clipPath(const QString &worldID) const
{
    const std::optional<QString> folder = livingFolder(worldID);
    if (!folder)
        return std::nullopt;
    return *folder + u'/' + clipFileName();
}

std::optional<LivingManifest> LivingWorldStore::loadManifest(const QString &worldID) const
{
    const std::optional<QString> folder = livingFolder(worldID);
    if (!folder)
        return std::nullopt;
    const RegularFileRead read = readRegularFile(*folder + u'/' + manifestFileName(),
                                                 maximumManifestBytes);
    if (!read.isRead())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return LivingManifest::fromJson(document.object());
}

QHash<QString, LivingManifest> LivingWorldStore::loadManifests() const
{
    QHash<QString, LivingManifest> manifests;
    const QStringList worlds =
        QDir(m_worldsRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &worldID : worlds) {
        if (std::optional<LivingManifest> manifest = loadManifest(worldID))
            manifests.insert(worldID, std::move(*manifest));
    }
    return manifests;
}

QString LivingWorldStore::folderForWriting(const QString &worldID) const
{
    const std::optional<QString> folder = livingFolder(worldID);
    if (!folder)
        throw Error(Error::Kind::Invalid, QStringLiteral("Couldn't save the living world."));
    if (!QDir().mkpath(*folder))
        throw Error(Error::Kind::FileSystem, QStringLiteral("Couldn't save the living world."));
    return *folder;
}

void LivingWorldStore::saveManifest(const QString &worldID, const LivingManifest &manifest) const
{
    const QString folder = folderForWriting(worldID);
    writeFileAtomically(folder + u'/' + manifestFileName(), canonicalJson(manifest.toJson()));
    if (m_notifications)
        m_notifications->postArtSaved();
}

void LivingWorldStore::saveClip(const QString &worldID, const QByteArray &clip) const
{
    writeFileAtomically(folderForWriting(worldID) + u'/' + clipFileName(), clip);
}

void LivingWorldStore::removeFiles(const QString &worldID) const
{
    const std::optional<QString> folder = livingFolder(worldID);
    if (!folder)
        return;
    QFile::remove(*folder + u'/' + manifestFileName());
    QFile::remove(*folder + u'/' + clipFileName());
}

} // namespace brivel
