// SPDX-License-Identifier: MIT
#include "foundation/JsonFileStore.h"

#include "foundation/FiniteJson.h"
#include "foundation/SerialWrites.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <atomic>
#include <cmath>
#include <exception>

namespace brivel {

namespace {

// Far more than any folder should ever collect; it only keeps a broken rename from looping forever.
constexpr int MaxSetAsideAttempts = 10000;
// Lowered only by a test's SetAsideAttemptsLimit; read by store writes on worker threads.
std::atomic<int> asideAttemptsLimit{MaxSetAsideAttempts};

bool storeFailure(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

template<typename F>
decltype(auto) underLock(SerialWrites *writes, F &&work)
{
    if (writes)
        return writes->run(std::forward<F>(work));
    return std::forward<F>(work)();
}

// JSON has one number type; a version is an integer only when the number has no fraction.
std::optional<double> integralNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return number;
}

} // namespace

JsonFileStore::JsonFileStore(QString path, Options options)
    : m_path(std::move(path))
    , m_options(options)
{
}

JsonFileStore::Load<QJsonValue> JsonFileStore::loadValue() const
{
    return load([](const QJsonValue &json) { return std::optional<QJsonValue>(json); },
                QJsonValue());
}

JsonFileStore::Load<QJsonObject> JsonFileStore::loadObject() const
{
    return load([](const QJsonObject &json) { return std::optional<QJsonObject>(json); },
                QJsonObject());
}

JsonFileStore::LoadOutcome
JsonFileStore::loadWith(const std::function<bool(const QJsonValue &)> &tryDecode,
                        std::optional<QString> *setAsidePath, QString *problem) const
{
    // Held for the whole load: a writer must not replace the file between our reading it and
    // moving it aside, or its fresh good state would be the one set aside.
    return underLock(m_options.writes,
                     [&] { return loadLocked(tryDecode, setAsidePath, problem); });
}

JsonFileStore::LoadOutcome
JsonFileStore::loadLocked(const std::function<bool(const QJsonValue &)> &tryDecode,
                          std::optional<QString> *setAsidePath, QString *problem) const
{
    const auto setAside = [&](const QString &reason) {
        *problem = reason;
        qCWarning(m_options.category, "store file %s is corrupt (%s); using defaults",
                  qUtf8Printable(privateValue(m_path)), qUtf8Printable(reason));
        *setAsidePath = setAsideCorruptFile(m_path, m_options.category);
        return LoadOutcome::SetAside;
    };

    // A FIFO or device in the file's place must neither hang the start-up (this runs under the
    // folder's write lock) nor be read endlessly; nothing we wrote is ever one, so it goes aside.
    const RegularFileRead file = m_options.read ? m_options.read(m_path, m_options.maximumBytes)
                                                : readRegularFile(m_path, m_options.maximumBytes);
    switch (file.status) {
    case RegularFileRead::Status::Missing:
        return LoadOutcome::Missing;
    case RegularFileRead::Status::NotRegularFile:
    case RegularFileRead::Status::TooLarge:
        return setAside(file.error);
    case RegularFileRead::Status::Failed:
        qCWarning(m_options.category, "cannot read store file %s (%s); using defaults",
                  qUtf8Printable(privateValue(m_path)), qUtf8Printable(file.error));
        *problem = file.error;
        return LoadOutcome::Unreadable;
    case RegularFileRead::Status::Read:
        break;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull())
        return setAside(QStringLiteral("not JSON: %1").arg(parseError.errorString()));
    const QJsonValue top = document.isObject() ? QJsonValue(document.object())
                                               : QJsonValue(document.array());

    if (m_options.currentVersion) {
        const std::optional<double> version = document.isObject() ? integralNumber(
                                                  document.object().value(QLatin1String("version")))
                                                                  : std::nullopt;
        if (version && *version > *m_options.currentVersion) {
            // Written by a newer build. Left in place, our next save would replace it; moved
            // aside, that build's data survives going back to this one.
            qCWarning(m_options.category,
                      "store file %s was written by a newer version (%.0f, supported up to %d); "
                      "setting it aside and using defaults",
                      qUtf8Printable(privateValue(m_path)), *version, *m_options.currentVersion);
            *setAsidePath = setAsideFile(m_path, QStringLiteral("newer"), m_options.category);
            return LoadOutcome::NewerVersion;
        }
        if (!version || *version < m_options.minimumVersion) {
            qCInfo(m_options.category,
                   "store file %s has an unsupported version (supported %d to %d); using defaults",
                   qUtf8Printable(privateValue(m_path)), m_options.minimumVersion,
                   *m_options.currentVersion);
            return LoadOutcome::UnsupportedVersion;
        }
    }

    try {
        if (!tryDecode(top))
            return setAside(QStringLiteral("does not decode"));
    } catch (const std::exception &e) {
        return setAside(
            QStringLiteral("does not decode: %1").arg(privateValue(QString::fromUtf8(e.what()))));
    } catch (...) {
        return setAside(QStringLiteral("does not decode"));
    }
    return LoadOutcome::Loaded;
}

bool JsonFileStore::save(const QJsonObject &object, QString *error)
{
    QJsonObject out = object;
    if (m_options.currentVersion && !out.contains(QLatin1String("version")))
        out.insert(QLatin1String("version"), *m_options.currentVersion);
    return saveDocument(out, error);
}

bool JsonFileStore::save(const QJsonArray &array, QString *error)
{
    if (m_options.currentVersion) {
        qCWarning(m_options.category, "not saving %s: a versioned store file must be an object",
                  qUtf8Printable(privateValue(m_path)));
        return storeFailure(error, QStringLiteral("a versioned store file must be an object"));
    }
    return saveDocument(array, error);
}

bool JsonFileStore::saveDocument(const QJsonValue &top, QString *error)
{
    // QJsonDocument would write the number as null: the file would then no longer decode, and the
    // feature would silently start from its default at the next launch.
    if (const std::optional<QString> where = nonFiniteNumberPath(top)) {
        qCWarning(m_options.category,
                  "not saving %s: the number at \"%s\" is NaN or infinite, which JSON cannot hold",
                  qUtf8Printable(privateValue(m_path)), qUtf8Printable(*where));
        return storeFailure(error,
                            QStringLiteral("the number at \"%1\" is NaN or infinite").arg(*where));
    }
    const QJsonDocument document = top.isObject() ? QJsonDocument(top.toObject())
                                                  : QJsonDocument(top.toArray());
    return writeBytes(
        document.toJson(m_options.compact ? QJsonDocument::Compact : QJsonDocument::Indented),
        error);
}

bool JsonFileStore::writeBytes(const QByteArray &bytes, QString *error)
{
    return underLock(m_options.writes, [&] {
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder)) {
            qCWarning(m_options.category, "cannot create the folder of %s",
                      qUtf8Printable(privateValue(m_path)));
            return storeFailure(error, QStringLiteral("cannot create the folder"));
        }
        QString reason;
        if (!writeFileWhole(m_path, bytes, &reason)) {
            qCWarning(m_options.category, "cannot write store file %s: %s",
                      qUtf8Printable(privateValue(m_path)), qUtf8Printable(reason));
            return storeFailure(error, reason);
        }
        return true;
    });
}

bool JsonFileStore::remove()
{
    return underLock(m_options.writes, [&] {
        QFile file(m_path);
        if (!QFileInfo::exists(m_path) || file.remove())
            return true;
        qCWarning(m_options.category, "cannot remove store file %s: %s",
                  qUtf8Printable(privateValue(m_path)), qUtf8Printable(file.errorString()));
        return false;
    });
}

std::optional<QString> JsonFileStore::setAsideCorruptFile(const QString &path,
                                                          QMessageLogger::CategoryFunction category,
                                                          QString *error)
{
    return setAsideFile(path, QStringLiteral("corrupt"), category, error);
}

std::optional<QString>
JsonFileStore::copyAsideCorruptFile(const QString &path, QMessageLogger::CategoryFunction category,
                                    QString *error)
{
    return setAsideFile(path, QStringLiteral("corrupt"), category, error, AsideMode::Copy);
}

JsonFileStore::SetAsideAttemptsLimit::SetAsideAttemptsLimit(int attempts)
    : m_previous(asideAttemptsLimit.exchange(attempts))
{
}

JsonFileStore::SetAsideAttemptsLimit::~SetAsideAttemptsLimit()
{
    asideAttemptsLimit.store(m_previous);
}

std::optional<QString> JsonFileStore::setAsideFile(const QString &path, const QString &label,
                                                   QMessageLogger::CategoryFunction category,
                                                   QString *error, AsideMode mode)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString stem = info.completeBaseName();
    QString lastError;
    const int attempts = asideAttemptsLimit.load();
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const QString name = attempt == 1
                                 ? QStringLiteral("%1.%2.json").arg(stem, label)
                                 : QStringLiteral("%1.%2-%3.json").arg(stem, label).arg(attempt);
        const QString target = folder + QLatin1Char('/') + name;
        // QFile::rename refuses an existing target (and the rename itself does not replace on
        // Linux), as does the copy's write, so an earlier set-aside file is never overwritten,
        // even in a race.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QFile file(path);
        bool done = false;
        if (mode == AsideMode::Move) {
            done = file.rename(target);
            if (!done)
                lastError = file.errorString();
        } else {
            // Read as every store file is: a FIFO or a link to a device in the file's place must
            // neither hang the copy nor fill the disk. Written without replacing, so a copy made
            // meanwhile under the same name is kept.
            const RegularFileRead read = readRegularFile(path, JsonFileStoreOptions{}.maximumBytes);
            if (!read.isRead()) {
                lastError = read.status == RegularFileRead::Status::Missing
                                ? QStringLiteral("the file is gone")
                                : read.error;
                break;
            }
            AtomicFileWriteOptions keep;
            keep.replaceExisting = false;
            done = writeFileWhole(target, read.bytes, &lastError, keep);
        }
        if (done) {
            qCInfo(category, "%s %s aside as %s", mode == AsideMode::Move ? "moved" : "copied",
                   qUtf8Printable(privateValue(path)), qUtf8Printable(privateValue(name)));
            return target;
        }
        if (!QFileInfo::exists(path))
            break;
        if (!QFileInfo::exists(target))
            break; // the target was free, so the rename failed for another reason
    }
    if (lastError.isEmpty()) // every name was taken: nothing failed, but the reason must be told
        lastError = QStringLiteral("every name to keep it under is taken");
    qCWarning(category, "cannot move %s aside: %s", qUtf8Printable(privateValue(path)),
              qUtf8Printable(lastError));
    storeFailure(error, lastError);
    return std::nullopt;
}

} // namespace brivel
