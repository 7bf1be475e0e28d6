// SPDX-License-Identifier: MIT
#include "platform/preferences/FilePreferenceDomains.h"

#include "platform/PlatformLogging.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/PlainFileName.h"
#include "platform/files/RegularFile.h"
#include "platform/json/TypedJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>

namespace brivel {

namespace {

using namespace std::chrono_literals;

// Long enough to take in the handful of events one atomic replace produces (temporary file
// created, written, renamed over the old one), short enough that another process's change is seen
// at once by a person.
constexpr auto CoalesceDelay = 50ms;

// Far more than a folder should ever collect; it only keeps a failing rename from looping forever.
constexpr int MaxSetAsideAttempts = 1000;

const char *levelName(PreferenceLevel level)
{
    return level == PreferenceLevel::CurrentHost ? "current-host" : "any-host";
}

QVariantMap withPending(QVariantMap values, const QMap<QString, QVariant> &pending)
{
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value().isValid())
            values.insert(it.key(), it.value());
        else
            values.remove(it.key());
    }
    return values;
}

// The folder itself when it exists, else its nearest existing ancestor: watching that one is how a
// folder created later (with the first file in it) is noticed.
QString nearestExistingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

FilePreferenceDomains::FilePreferenceDomains(QObject *parent)
    : FilePreferenceDomains(defaultRoot(), parent)
{
}

FilePreferenceDomains::FilePreferenceDomains(const QString &root, QObject *parent)
    : PreferenceDomains(parent)
    , m_root(root)
    , m_watcher(new QFileSystemWatcher(this))
    , m_coalesce(new QTimer(this))
{
    m_coalesce->setSingleShot(true);
    m_coalesce->setInterval(CoalesceDelay);
    connect(m_coalesce, &QTimer::timeout, this, &FilePreferenceDomains::onFilesChanged);
    // Started only when idle, so a steady stream of events still gets a re-read every 50 ms
    // instead of postponing it for as long as the stream lasts.
    const auto schedule = [this] {
        if (!m_coalesce->isActive())
            m_coalesce->start();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, schedule);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, schedule);
}

FilePreferenceDomains::~FilePreferenceDomains() = default;

QString FilePreferenceDomains::defaultRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/host-preferences");
}

QString FilePreferenceDomains::filePath(const QString &domain, PreferenceLevel level) const
{
    // The domain name becomes a file name, so it must name exactly one entry inside the folder.
    if (!isPlainFileName(domain))
        return {};
    const QString folder = level == PreferenceLevel::CurrentHost
                               ? m_root + QStringLiteral("/ByHost")
                               : m_root;
    return folder + QLatin1Char('/') + domain + QStringLiteral(".json");
}

FilePreferenceDomains::Domain *FilePreferenceDomains::domainFor(const QString &domain,
                                                                PreferenceLevel level) const
{
    const QString path = filePath(domain, level);
    if (path.isEmpty())
        return nullptr;
    auto it = m_domains.find(path);
    if (it != m_domains.end())
        return &*it;
    it = m_domains.insert(path, Domain{domain, level, {}, {}});
    // Watched before the first read, so a change landing in between is not missed.
    rearmWatches();
    it->values = readFile(*it, true).values;
    return &*it;
}

FilePreferenceDomains::Read FilePreferenceDomains::readFile(const Domain &domain,
                                                            bool setAsideCorrupt) const
{
    const QString path = filePath(domain.name, domain.level);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {ReadOutcome::Missing, {}};

    // A FIFO or device in the file's place must not hang the reader; settings are small.
    constexpr qint64 maximumBytes = 16 * 1024 * 1024;
    const RegularFileRead file = readRegularFile(path, maximumBytes);
    if (!file.isRead()) {
        qCWarning(lcPlatform, "cannot read preference domain %s (%s): %s",
                  qUtf8Printable(domain.name), levelName(domain.level), qUtf8Printable(file.error));
        return {ReadOutcome::Unreadable, {}};
    }
    const QByteArray &bytes = file.bytes;

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && document.isObject())
        return {ReadOutcome::Loaded, TypedJson::fromJsonObject(document.object())};

    // Re-reads after a file-system event leave an unparsable file alone: it may be another
    // program's write still in progress, and moving it aside mid-write would lose that write.
    if (!setAsideCorrupt)
        return {ReadOutcome::Unreadable, {}};

    qCWarning(lcPlatform, "preference domain %s (%s) is not a JSON object; reading it as empty",
              qUtf8Printable(domain.name), levelName(domain.level));
    // Moved aside, never deleted or overwritten: it may hold the only copy of someone's settings.
    const QString folder = info.absolutePath();
    for (int attempt = 1; attempt <= MaxSetAsideAttempts; ++attempt) {
        const QString name =
            attempt == 1 ? QStringLiteral("%1.corrupt.json").arg(domain.name)
                         : QStringLiteral("%1.corrupt-%2.json").arg(domain.name).arg(attempt);
        const QString target = folder + QLatin1Char('/') + name;
        // QFile::rename refuses an existing target, so an earlier set-aside file is never lost.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        if (QFile::rename(path, target)) {
            qCInfo(lcPlatform, "moved preference domain %s (%s) aside as %s",
                   qUtf8Printable(domain.name), levelName(domain.level), qUtf8Printable(name));
            return {ReadOutcome::SetAside, {}};
        }
        break;
    }
    qCWarning(lcPlatform, "cannot move preference domain %s (%s) aside; leaving it untouched",
              qUtf8Printable(domain.name), levelName(domain.level));
    // Treated as unreadable, so the next write does not replace it.
    return {ReadOutcome::Unreadable, {}};
}

bool FilePreferenceDomains::writeFile(const Domain &domain, const QVariantMap &values) const
{
    const QString path = filePath(domain.name, domain.level);
    const QByteArray bytes = QJsonDocument(TypedJson::toJsonObject(values)).toJson();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(lcPlatform, "cannot create the folder of preference domain %s (%s)",
                  qUtf8Printable(domain.name), levelName(domain.level));
        return false;
    }
    // A temporary file renamed over the old one: a crash leaves the old domain or the new one,
    // and a reader in another process never sees half a file.
    QString reason;
    if (!writeFileWhole(path, bytes, &reason)) {
        qCWarning(lcPlatform, "cannot write preference domain %s (%s): %s",
                  qUtf8Printable(domain.name), levelName(domain.level), qUtf8Printable(reason));
        return false;
    }
    return true;
}

void FilePreferenceDomains::applyRead(Domain &domain, const QVariantMap &fileValues)
{
    const QVariantMap next = withPending(fileValues, domain.pending);
    QStringList changed;
    for (auto it = domain.values.cbegin(); it != domain.values.cend(); ++it) {
        const auto now = next.constFind(it.key());
        if (now == next.cend() || !TypedJson::sameValue(it.value(), *now))
            changed.append(it.key());
    }
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        if (!domain.values.contains(it.key()))
            changed.append(it.key());
    }
    domain.values = next;
    // A slot may touch other domains and so move this one in the hash: emit from copies only.
    const QString name = domain.name;
    for (const QString &key : std::as_const(changed))
        Q_EMIT valueChanged(name, key);
}

QVariant FilePreferenceDomains::copyValue(const QString &domain, const QString &key,
                                          PreferenceLevel level) const
{
    const Domain *d = domainFor(domain, level);
    return d ? d->values.value(key) : QVariant();
}

void FilePreferenceDomains::setValue(const QString &domain, const QString &key,
                                     const QVariant &value, PreferenceLevel level)
{
    Domain *d = domainFor(domain, level);
    if (!d) {
        qCWarning(lcPlatform, "not setting %s: the preference domain name is not a file name",
                  qUtf8Printable(key));
        return;
    }
    std::optional<QVariant> stored;
    if (value.isValid()) {
        stored = TypedJson::normalized(value);
        if (!stored) {
            qCWarning(lcPlatform,
                      "not setting %s in preference domain %s: a %s value cannot be kept",
                      qUtf8Printable(key), qUtf8Printable(domain), value.typeName());
            return;
        }
    }
    const auto existing = d->values.constFind(key);
    bool changed = false;
    if (stored) {
        changed = existing == d->values.cend() || !TypedJson::sameValue(*existing, *stored);
        d->values.insert(key, *stored);
    } else {
        changed = existing != d->values.cend();
        d->values.remove(key);
    }
    // Pending even when unchanged here: another process may have written a different value since
    // our last read, and this process's write must win at the next synchronize.
    d->pending.insert(key, stored.value_or(QVariant()));
    if (changed)
        Q_EMIT valueChanged(domain, key);
}

bool FilePreferenceDomains::synchronize(const QString &domain, PreferenceLevel level)
{
    Domain *d = domainFor(domain, level);
    if (!d) {
        qCWarning(lcPlatform, "cannot synchronize: the preference domain name is not a file name");
        return false;
    }
    const Read read = readFile(*d, true);
    if (read.outcome == ReadOutcome::Unreadable)
        return false;

    QVariantMap fileValues = read.values;
    bool ok = true;
    if (!d->pending.isEmpty()) {
        const QVariantMap merged = withPending(fileValues, d->pending);
        ok = writeFile(*d, merged);
        if (ok) {
            d->pending.clear();
            fileValues = merged;
        }
    }
    // The file may have just been created or replaced: watch the new one.
    rearmWatches();
    applyRead(*d, fileValues);
    return ok;
}

void FilePreferenceDomains::rearmWatches() const
{
    QStringList files;
    QSet<QString> folders;
    for (auto it = m_domains.cbegin(); it != m_domains.cend(); ++it) {
        if (QFileInfo(it.key()).isFile())
            files.append(it.key());
        if (const QString folder = nearestExistingFolder(QFileInfo(it.key()).absolutePath());
            !folder.isEmpty())
            folders.insert(folder);
    }
    // An atomic replace leaves a file watch on the old, unlinked file (and Qt may or may not have
    // dropped it yet), so file watches are always renewed rather than trusted.
    if (const QStringList watched = m_watcher->files(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!files.isEmpty())
        m_watcher->addPaths(files);

    QStringList stale;
    const QStringList watchedFolders = m_watcher->directories();
    for (const QString &folder : watchedFolders) {
        if (!folders.remove(folder) || !QFileInfo(folder).isDir())
            stale.append(folder);
    }
    if (!stale.isEmpty())
        m_watcher->removePaths(stale);
    if (!folders.isEmpty())
        m_watcher->addPaths(QStringList(folders.cbegin(), folders.cend()));
}

void FilePreferenceDomains::onFilesChanged()
{
    // Re-armed before reading, so a change made while we read raises a fresh event.
    rearmWatches();
    const QStringList paths = m_domains.keys();
    for (const QString &path : paths) {
        const auto it = m_domains.find(path);
        if (it == m_domains.end())
            continue;
        const Read read = readFile(*it, false);
        if (read.outcome == ReadOutcome::Unreadable)
            continue;
        applyRead(*it, read.values);
    }
}

} // namespace brivel
