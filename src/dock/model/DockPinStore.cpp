// SPDX-License-Identifier: MIT
#include "dock/model/DockPinStore.h"

#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"
#include "platform/files/RegularFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace brivel {
namespace {

struct DockFileContents
{
    qint64 version = 0;
    DockPinList pins;
};

// Decodes the whole file or nothing: one bad pin makes the file unusable, since keeping the rest
// would silently drop a pin the user made at the next save.
std::optional<DockFileContents> decodeDockFile(const QByteArray &bytes, QString *reason)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *reason = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *reason = QStringLiteral("the top level is not an object");
        return std::nullopt;
    }
    const QJsonObject top = document.object();

    const QJsonValue version = top.value(QLatin1String("version"));
    if (version.isUndefined()) {
        *reason = QStringLiteral("missing \"version\"");
        return std::nullopt;
    }
    // JSON has one number type: a version must be a whole number a 64-bit integer can hold.
    const double number = version.toDouble(std::nan(""));
    if (!version.isDouble() || !std::isfinite(number) || std::trunc(number) != number
        || std::fabs(number) >= 9.2e18) {
        *reason = QStringLiteral("\"version\" is not an integer");
        return std::nullopt;
    }

    const QJsonValue pins = top.value(QLatin1String("pins"));
    if (pins.isUndefined()) {
        *reason = QStringLiteral("missing \"pins\"");
        return std::nullopt;
    }
    std::optional<DockPinList> list = DockPinList::fromJson(pins, reason);
    if (!list)
        return std::nullopt;
    return DockFileContents{qint64(number), std::move(*list)};
}

} // namespace

DockPinStore::DockPinStore(QString filePath, SetAside setAside)
    : m_filePath(std::move(filePath))
    , m_setAside(std::move(setAside))
{
    if (!m_setAside) {
        m_setAside = [](const QString &path, QString *error) {
            return JsonFileStore::setAsideCorruptFile(path, &lcStore, error);
        };
    }
}

DockPinStore::Load DockPinStore::load()
{
    const RegularFileRead file = readRegularFile(m_filePath, JsonFileStoreOptions{}.maximumBytes);
    switch (file.status) {
    case RegularFileRead::Status::Missing:
        m_keepsUnusableFile = false;
        return {};
    case RegularFileRead::Status::Failed:
        // A folder in the file's place fails like an unreadable file, but it is no more a pin
        // file than a FIFO is: both are "corrupt" and go aside.
        if (QFileInfo(m_filePath).isDir()) {
            qCWarning(lcDock, "dock.json is corrupt: not a regular file");
        } else {
            qCWarning(lcDock, "Could not read dock.json: %s", qUtf8Printable(file.error));
        }
        // Left in place, an unreadable file would be replaced by the first import's save and the
        // user's pins lost for good; moved aside unchanged, they can still be recovered.
        return setAsideUnusableFile();
    case RegularFileRead::Status::NotRegularFile:
    case RegularFileRead::Status::TooLarge:
        qCWarning(lcDock, "dock.json is corrupt: %s", qUtf8Printable(file.error));
        return setAsideUnusableFile();
    case RegularFileRead::Status::Read:
        break;
    }

    QString reason;
    std::optional<DockFileContents> contents = decodeDockFile(file.bytes, &reason);
    if (!contents) {
        qCWarning(lcDock, "dock.json is corrupt: %s", qUtf8Printable(reason));
        return setAsideUnusableFile();
    }
    // There is no migration: a file of another version is kept aside for the build that wrote it.
    if (contents->version != currentVersion) {
        qCWarning(lcDock, "dock.json version %lld is not supported",
                  static_cast<long long>(contents->version));
        return setAsideUnusableFile();
    }
    m_keepsUnusableFile = false;
    return {LoadOutcome::Loaded, std::move(contents->pins)};
}

std::optional<DockPinList> DockPinStore::peek() const
{
    const RegularFileRead file = readRegularFile(m_filePath, JsonFileStoreOptions{}.maximumBytes);
    if (file.status != RegularFileRead::Status::Read)
        return std::nullopt;
    QString reason;
    std::optional<DockFileContents> contents = decodeDockFile(file.bytes, &reason);
    if (!contents || contents->version != currentVersion)
        return std::nullopt;
    return std::move(contents->pins);
}

bool DockPinStore::save(const DockPinList &pins, QString *error)
{
    if (m_keepsUnusableFile) {
        const QFileInfo kept(m_filePath);
        // Gone meanwhile (the user moved it): there is nothing left to protect.
        if ((kept.exists() || kept.isSymLink()) && !setAsideFile()) {
            if (error) {
                *error = QStringLiteral(
                    "dock.json could not be read and is kept until it can be moved aside");
            }
            return false;
        }
        m_keepsUnusableFile = false;
    }
    const QJsonObject file{{QStringLiteral("pins"), pins.toJson()},
                           {QStringLiteral("version"), currentVersion}};
    return JsonFileStore(m_filePath).save(file, error);
}

bool DockPinStore::setAsideFile()
{
    QString reason;
    const std::optional<QString> moved = m_setAside(m_filePath, &reason);
    if (!moved) {
        qCWarning(lcDock, "Could not set aside dock.json: %s", qUtf8Printable(reason));
        return false;
    }
    qCInfo(lcDock, "Moved the unreadable dock.json to %s",
           qUtf8Printable(QFileInfo(*moved).fileName()));
    return true;
}

DockPinStore::Load DockPinStore::setAsideUnusableFile()
{
    m_keepsUnusableFile = !setAsideFile();
    return {m_keepsUnusableFile ? LoadOutcome::Unreadable : LoadOutcome::NothingToKeep,
            std::nullopt};
}

} // namespace brivel
