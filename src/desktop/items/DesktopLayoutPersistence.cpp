// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopLayoutPersistence.h"

#include "desktop/items/DesktopLayoutFile.h"
#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "platform/files/RegularFile.h"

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
    // Read without blocking and with a cap: a FIFO in the file's place must not hang the start,
    // nor a link to /dev/zero be read without end.
    const RegularFileRead file = readRegularFile(m_filePath, JsonFileStoreOptions{}.maximumBytes);
    switch (file.status) {
    case RegularFileRead::Status::Missing:
        qCInfo(lcDesktopLayer, "No saved desktop layout; using default layout");
        return {};
    case RegularFileRead::Status::NotRegularFile:
    case RegularFileRead::Status::TooLarge: {
        // Not a layout this app wrote: moved aside at once, since a copy could not be read either.
        // A FIFO or device that cannot be moved holds nothing to keep: the save replaces it.
        qCCritical(lcDesktopLayer, "Desktop layout is corrupt: %s; using default layout",
                   qUtf8Printable(file.error));
        const bool movedAside =
            JsonFileStore::setAsideCorruptFile(m_filePath, &lcDesktopLayer).has_value();
        m_keepsUnusableFile = !movedAside && file.status == RegularFileRead::Status::TooLarge;
        return {};
    }
    case RegularFileRead::Status::Failed:
        // From here on the file holds the user's layout in some form: the first save keeps a
        // copy of it before replacing it.
        m_keepsUnusableFile = true;
        qCCritical(lcDesktopLayer, "Could not read desktop layout: %s; using default layout",
                   qUtf8Printable(file.error));
        return {};
    case RegularFileRead::Status::Read:
        break;
    }
    m_keepsUnusableFile = true;
    const QByteArray &bytes = file.bytes;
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
