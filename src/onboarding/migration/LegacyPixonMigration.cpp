// SPDX-License-Identifier: MIT
#include "onboarding/migration/LegacyPixonMigration.h"

#include "platform/files/RegularFile.h"
#include "foundation/AppFolders.h"
#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "platform/json/TypedJson.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/process/LegacyAppQuitting.h"
#include "platform/process/RunningLegacyApps.h"
#include "platform/secrets/LibsecretBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

namespace brivel {

namespace {

namespace fs = std::filesystem;

fs::path migrationPath(const QString &path)
{
    return fs::path(path.toStdString());
}

[[noreturn]] void throwMigrationError(const std::error_code &error)
{
    throw Error(Error::Kind::FileSystem, QString::fromStdString(error.message()));
}

// lstat, never stat: a link is an item of its own, whatever it points at.
fs::file_status ownStatus(const fs::path &path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored);
}

std::vector<fs::path> sortedChildren(const fs::path &folder)
{
    std::error_code error;
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        children.push_back(it->path());
    if (error)
        throwMigrationError(error);
    std::sort(children.begin(), children.end());
    return children;
}

// A listing error leaves the folder where it is, without complaint.
void removeIfEmpty(const fs::path &folder)
{
    std::error_code error;
    if (!fs::is_empty(folder, error) || error)
        return;
    fs::remove(folder, error);
    if (error)
        throwMigrationError(error);
}

QString quotedList(const QStringList &items)
{
    QStringList quoted;
    for (const QString &item : items)
        quoted.append(QLatin1Char('"') + item + QLatin1Char('"'));
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

const QString kPixonIdentifier = QStringLiteral("com.quillforge.pixon");
const QString kBrivelIdentifier = QStringLiteral("com.quillforge.brivel");

std::optional<QJsonDocument> readMigrationJson(const QString &path)
{
    const RegularFileRead file = readRegularFile(path, 64 * 1024 * 1024);
    if (!file.isRead())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

// QJsonObject keeps its keys sorted, so indented output is also sorted.
bool writeMigrationJson(const QString &path, const QJsonDocument &document)
{
    return writeFileWhole(path, document.toJson(QJsonDocument::Indented));
}

QJsonValue rewrittenPins(const QJsonValue &value, const QString &appPath, int &count)
{
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = rewrittenPins(array.at(i), appPath, count);
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = rewrittenPins(it.value(), appPath, count);
    const bool formerPin = object.value(QStringLiteral("bundleIdentifier"))
                               == QJsonValue(kPixonIdentifier)
                           || object.value(QStringLiteral("path"))
                                  == QJsonValue(QStringLiteral("/Applications/Pixon.app"));
    if (!formerPin)
        return object;
    ++count;
    object.insert(QStringLiteral("path"), appPath);
    object.insert(QStringLiteral("bundleIdentifier"), kBrivelIdentifier);
    if (object.value(QStringLiteral("label")) == QJsonValue(QStringLiteral("Pixon")))
        object.insert(QStringLiteral("label"), QStringLiteral("Brivel"));
    return object;
}

} // namespace

// The wait for former copies keeps the event loop turning, so the launch stays responsive to
// what it has already set up (a termination request in particular).
static void runMigrationLoopFor(std::chrono::milliseconds slice)
{
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(slice);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(slice, &loop, &QEventLoop::quit);
    loop.exec();
}

LegacyPixonMigration::Environment
LegacyPixonMigration::productionEnvironment(Preferences &defaults, const QString &bundleIdentifier,
                                            const QString &appPath)
{
    Environment environment;
    environment.applicationSupport = QStandardPaths::writableLocation(
        QStandardPaths::GenericDataLocation);
    environment.legacySettings = readLegacySettings(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Pixon/defaults.json"));
    environment.defaults = &defaults;
    environment.secrets = std::make_shared<LibsecretBackend>();
    environment.secretItems = {SecretItem::anthropicAPIKey(), SecretItem::openAIAPIKey()};
    environment.apps = std::make_shared<RunningLegacyApps>();
    environment.legacyBundleIdentifiers = legacyBundleIdentifiersFor(bundleIdentifier);
    environment.appPath = appPath;
    environment.clock = std::make_shared<SystemClock>();
    environment.runLoopFor = runMigrationLoopFor;
    return environment;
}

QStringList LegacyPixonMigration::legacyBundleIdentifiersFor(const QString &bundleIdentifier)
{
    QStringList identifiers;
    if (bundleIdentifier.startsWith(kBrivelIdentifier))
        identifiers.append(kPixonIdentifier + bundleIdentifier.mid(kBrivelIdentifier.size()));
    if (!identifiers.contains(kPixonIdentifier))
        identifiers.append(kPixonIdentifier);
    // The app must never ask itself to quit.
    identifiers.removeAll(bundleIdentifier);
    return identifiers;
}

std::optional<QVariantMap> LegacyPixonMigration::readLegacySettings(const QString &path)
{
    const std::optional<QJsonDocument> document = readMigrationJson(path);
    if (!document || !document->isObject())
        return std::nullopt;
    return TypedJson::fromJsonObject(document->object());
}

LegacyPixonMigration::LegacyPixonMigration(Environment environment)
    : m_environment(std::move(environment))
{
}

LegacyPixonMigration::CopiesQuit LegacyPixonMigration::quitRunningCopies()
{
    CopiesQuit result;
    LegacyAppQuitting &apps = *m_environment.apps;
    const QList<qint64> copies = apps.runningCopies(m_environment.legacyBundleIdentifiers);
    result.found = int(copies.size());
    if (copies.isEmpty())
        return result;
    for (qint64 copy : copies)
        apps.requestQuit(copy);
    const Clock &clock = *m_environment.clock;
    const QDateTime deadline = clock.now().addMSecs(quitDeadline.count());
    const auto stillRunning = [&] {
        QList<qint64> running;
        for (qint64 copy : copies)
            if (!apps.hasTerminated(copy))
                running.append(copy);
        return running;
    };
    QList<qint64> running = stillRunning();
    while (!running.isEmpty() && clock.now() < deadline) {
        m_environment.runLoopFor(quitPollInterval);
        running = stillRunning();
    }
    // Never forced: the copy is known only by its executable's name, so it could be another
    // program, and killing it would lose its unsaved work. The once-only steps wait instead.
    for (qint64 copy : running)
        qCWarning(lcApp).noquote()
            << QStringLiteral(
                   "Pixon (process %1) did not quit within 10 seconds; it is left running")
                   .arg(copy);
    result.stillRunning = int(running.size());
    return result;
}

LegacyPixonMigration::Summary LegacyPixonMigration::runIfNeeded()
{
    Summary summary;
    const CopiesQuit copies = quitRunningCopies();
    summary.quitRunningCopies = copies.found;
    Preferences &defaults = *m_environment.defaults;
    const bool pending = defaults.integer(QString::fromLatin1(doneKey)) < 1;
    // A former copy still running may still write its folder, settings and keys: carrying them
    // over now could leave half of them behind, so a later launch does it.
    if (pending && copies.stillRunning == 0) {
        summary.folder = moveSupportFolder(m_environment.applicationSupport);
        std::tie(summary.settingsCopied,
                 summary.settingsKept) = copySettings(m_environment.legacySettings, defaults);
        std::tie(summary.keysMoved, summary.keysFailed) = moveKeys(*m_environment.secrets,
                                                                   m_environment.secretItems);
    }
    // After the move, so that the rewrites find the files where the stores will.
    const QString root = appSupportFolder(m_environment.applicationSupport);
    summary.pinsUpdated = rewriteDockPins(root, m_environment.appPath);
    summary.symbolsUpdated = rewriteSymbolPlans(root);
    if (pending) {
        summary.completed = copies.stillRunning == 0
                            && summary.folder.kind != FolderOutcome::Kind::Failed
                            && summary.keysFailed.isEmpty();
        if (summary.completed)
            defaults.set(QString::fromLatin1(doneKey), 1);
        qCInfo(lcApp).noquote() << summary.logText();
        return summary;
    }
    summary.alreadyDone = true;
    if (summary.quitRunningCopies > 0 || summary.pinsUpdated > 0 || summary.symbolsUpdated > 0)
        qCInfo(lcApp).noquote() << summary.logText();
    return summary;
}

std::pair<int, int> LegacyPixonMigration::copySettings(const std::optional<QVariantMap> &former,
                                                       Preferences &current)
{
    if (!former)
        return {0, 0};
    const QString formerPrefix = QStringLiteral("pixonDock.");
    // Read once: a former key copied earlier in this loop never counts as kept.
    const QStringList held = current.keys();
    int copied = 0;
    int kept = 0;
    for (auto it = former->begin(); it != former->end(); ++it) {
        const QString &key = it.key();
        const QString newKey = key.startsWith(formerPrefix)
                                   ? QStringLiteral("brivelDock.") + key.mid(formerPrefix.size())
                                   : key;
        if (held.contains(newKey)) {
            ++kept;
            continue;
        }
        current.set(newKey, it.value());
        ++copied;
    }
    return {copied, kept};
}

std::pair<QStringList, QStringList> LegacyPixonMigration::moveKeys(SecretBackend &secrets,
                                                                   const QList<SecretItem> &items)
{
    QStringList moved;
    QStringList failed;
    for (const SecretItem &item : items) {
        const std::optional<SecretItem> former = item.formerAppItem();
        if (!former)
            continue;
        const std::optional<QString> old = former->read(secrets);
        if (!old)
            continue;
        if (const std::optional<QString> current = item.read(secrets)) {
            // Ours wins; an identical former copy is only clutter.
            if (*current == *old) {
                try {
                    former->remove(secrets);
                } catch (const std::exception &) {
                }
            }
            continue;
        }
        try {
            item.save(secrets, *old);
        } catch (const std::exception &error) {
            qCCritical(lcApp).noquote() << QStringLiteral("Could not move %1: %2")
                                               .arg(item.service, QString::fromUtf8(error.what()));
            failed.append(item.service);
            continue;
        }
        if (item.read(secrets) != old) {
            try {
                item.remove(secrets);
            } catch (const std::exception &) {
            }
            failed.append(item.service);
            continue;
        }
        moved.append(item.service);
        try {
            former->remove(secrets);
        } catch (const std::exception &error) {
            qCInfo(lcApp).noquote() << QStringLiteral("Kept the old copy of %1: %2")
                                           .arg(item.service, QString::fromUtf8(error.what()));
        }
    }
    return {moved, failed};
}

int LegacyPixonMigration::rewriteDockPins(const QString &root, const QString &appPath)
{
    const QString path = QDir(root).filePath(QStringLiteral("dock.json"));
    const std::optional<QJsonDocument> document = readMigrationJson(path);
    if (!document)
        return 0;
    int count = 0;
    const QJsonValue rewritten = rewrittenPins(document->isArray() ? QJsonValue(document->array())
                                                                   : QJsonValue(document->object()),
                                               appPath, count);
    if (count == 0)
        return 0;
    const QJsonDocument out = rewritten.isArray() ? QJsonDocument(rewritten.toArray())
                                                  : QJsonDocument(rewritten.toObject());
    return writeMigrationJson(path, out) ? count : 0;
}

int LegacyPixonMigration::rewriteSymbolPlans(const QString &root)
{
    const QDir symbols(QDir(root).filePath(QStringLiteral("app-symbols")));
    int count = 0;
    for (const QString &name :
         symbols.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = symbols.filePath(name + QStringLiteral("/plan.json"));
        const std::optional<QJsonDocument> document = readMigrationJson(path);
        if (!document || !document->isObject())
            continue;
        QJsonObject plan = document->object();
        const QJsonValue appsValue = plan.value(QStringLiteral("apps"));
        if (!appsValue.isObject())
            continue;
        QJsonObject apps = appsValue.toObject();
        if (!apps.contains(kPixonIdentifier) || apps.contains(kBrivelIdentifier))
            continue;
        apps.insert(kBrivelIdentifier, apps.take(kPixonIdentifier));
        plan.insert(QStringLiteral("apps"), apps);
        if (writeMigrationJson(path, QJsonDocument(plan)))
            ++count;
    }
    return count;
}

QString LegacyPixonMigration::FolderOutcome::text() const
{
    switch (kind) {
    case Kind::NothingToMove:
        return QStringLiteral("nothingToMove");
    case Kind::Moved:
        return QStringLiteral("moved");
    case Kind::Merged:
        return QStringLiteral("merged(leftovers: %1)").arg(quotedList(leftovers));
    case Kind::Failed:
        return QStringLiteral("failed(\"%1\")").arg(message);
    }
    return {};
}

QString LegacyPixonMigration::Summary::logText() const
{
    if (alreadyDone)
        return QStringLiteral("Migration from Pixon already done; quit %1 running copies of Pixon")
            .arg(quitRunningCopies);
    // Joined, not .arg()-chained: a failure message may itself hold "%1".
    const auto number = [](int value) { return QString::number(value); };
    return QStringLiteral("Migration from Pixon: folder ") + folder.text()
           + QStringLiteral(", settings copied ") + number(settingsCopied)
           + QStringLiteral(" (kept ") + number(settingsKept) + QStringLiteral("), keys moved ")
           + quotedList(keysMoved) + QStringLiteral(", keys kept in place ")
           + quotedList(keysFailed) + QStringLiteral(", pins ") + number(pinsUpdated)
           + QStringLiteral(", symbols ") + number(symbolsUpdated) + QStringLiteral(", quit ")
           + number(quitRunningCopies) + QStringLiteral(" running copies; ")
           + (completed ? QStringLiteral("done") : QStringLiteral("will resume next launch"));
}

QStringList LegacyPixonMigration::mergeFolder(const QString &source, const QString &target,
                                              const QString &prefix)
{
    QStringList leftovers;
    for (const fs::path &from : sortedChildren(migrationPath(source))) {
        const fs::path to = migrationPath(target) / from.filename();
        const QString name = QString::fromStdString(from.filename().string());
        const fs::file_status fromStatus = ownStatus(from);
        const fs::file_status toStatus = ownStatus(to);
        if (!fs::exists(toStatus)) {
            std::error_code error;
            fs::rename(from, to, error);
            if (error)
                throwMigrationError(error);
        } else if (fs::is_directory(fromStatus) && fs::is_directory(toStatus)) {
            leftovers += mergeFolder(QString::fromStdString(from.string()),
                                     QString::fromStdString(to.string()),
                                     prefix + name + QLatin1Char('/'));
            removeIfEmpty(from);
        } else {
            leftovers.append(prefix + name);
        }
    }
    return leftovers;
}

LegacyPixonMigration::FolderOutcome
LegacyPixonMigration::moveSupportFolder(const QString &applicationSupport)
{
    const fs::path former = migrationPath(applicationSupport) / "Pixon";
    const fs::path current = migrationPath(applicationSupport) / "Brivel";
    const fs::file_status formerStatus = ownStatus(former);
    FolderOutcome outcome;
    if (!fs::exists(formerStatus))
        return outcome;
    try {
        if (!fs::exists(ownStatus(current))) {
            std::error_code error;
            fs::rename(former, current, error);
            if (error)
                throwMigrationError(error);
            outcome.kind = FolderOutcome::Kind::Moved;
            return outcome;
        }
        // A linked "Pixon" is the user's own arrangement; it is never merged through.
        if (fs::is_symlink(formerStatus))
            return outcome;
        outcome.leftovers = mergeFolder(QString::fromStdString(former.string()),
                                        QString::fromStdString(current.string()), QString());
        if (outcome.leftovers.isEmpty())
            removeIfEmpty(former);
        outcome.kind = FolderOutcome::Kind::Merged;
    } catch (const std::exception &error) {
        const QString description = QString::fromUtf8(error.what());
        qCCritical(lcApp).noquote()
            << QStringLiteral("Could not move Application Support/Pixon: %1").arg(description);
        outcome = FolderOutcome{FolderOutcome::Kind::Failed, {}, description};
    }
    return outcome;
}

} // namespace brivel
