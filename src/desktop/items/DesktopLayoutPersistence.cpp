// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopLayoutPersistence.h"

#include "desktop/items/DesktopLayoutFile.h"
#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace brivel {

QString DesktopLayoutPersistence::defaultFilePath()
{
    return appSupportFolder() + QStringLiteral("/desktop-layout.json");
}

DesktopLayoutPersistence::DesktopLayoutPersistence(QString filePath)
    : m_filePath(std::move(filePath))
{
}

DesktopLayoutSnapshot DesktopLayoutPersistence::load()
{
    QFile file(m_filePath);
    if (!QFileInfo::exists(m_filePath) && !QFileInfo(m_filePath).isSymLink()) {
        qCInfo(lcDesktopLayer, "No saved desktop layout; using default layout");
        return {};
    }
    // From here on the file holds the user's layout in some form: whatever goes wrong, the
    // first save keeps a copy of it before replacing it.
    m_keepsUnusableFile = true;
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcDesktopLayer, "Could not read desktop layout: %s; using default layout",
                   qUtf8Printable(file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qCCritical(lcDesktopLayer, "Could not read desktop layout: %s; using default layout",
                   qUtf8Printable(file.errorString()));
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    QString problem;
    std::optional<DesktopLayoutFile> decoded;
    if (parseError.error != QJsonParseError::NoError)
        problem = parseError.errorString();
    else if (!document.isObject())
        problem = QStringLiteral("the file is not a JSON object");
    else
        decoded = DesktopLayoutFile::fromJson(document.object(), &problem);
    if (!decoded) {
        qCCritical(lcDesktopLayer, "Desktop layout is corrupt: %s; using default layout",
                   qUtf8Printable(problem));
        return {};
    }
    if (!decoded->isSupported()) {
        qCCritical(lcDesktopLayer,
                   "Desktop layout version %lld is not supported; using default layout",
                   qlonglong(decoded->version));
        return {};
    }
    m_keepsUnusableFile = false;
    return decoded->layout;
}

bool DesktopLayoutPersistence::save(const DesktopLayoutSnapshot &snapshot, QString *error)
{
    if (m_keepsUnusableFile) {
        // Gone meanwhile: nothing left to keep.
        if (QFileInfo::exists(m_filePath) || QFileInfo(m_filePath).isSymLink()) {
            QString why;
            if (!JsonFileStore::copyAsideCorruptFile(m_filePath, &lcDesktopLayer, &why)) {
                if (error)
                    *error = QStringLiteral("could not keep a copy of the unusable layout file: %1")
                                 .arg(why);
                return false;
            }
        }
        m_keepsUnusableFile = false;
    }
    JsonFileStore::Options options;
    options.category = &lcDesktopLayer;
    JsonFileStore store(m_filePath, options);
    return store.save(DesktopLayoutFile{DesktopLayoutFile::currentVersion, snapshot}.toJson(),
                      error);
}

} // namespace brivel
