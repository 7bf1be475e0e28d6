// SPDX-License-Identifier: MIT
#include "onboarding/launch/LaunchSetup.h"

#include "onboarding/launch/LoginItemSettings.h"
#include "foundation/Logging.h"
#include "foundation/RealSystemGuard.h"
#include "foundation/ResolvesToSamePath.h"
#include "foundation/Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <QCoroTask>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace brivel {

namespace {

const QString kShortcutName = QStringLiteral("Brivel");

// Nobody waits for the Trash: the switch is already off, and a shortcut that could not be moved
// is simply left where it is.
QCoro::Task<> trashShortcutUnawaited(QString path, std::shared_ptr<Trashing> trash)
{
    try {
        QStringList paths{path};
        co_await recycleToTrash(std::move(paths), *trash);
    } catch (...) {
    }
}

// A fresh link next to `linkPath`, renamed over it: a reader never sees the shortcut missing,
// and rename(2) replaces a link without following it.
std::error_code writeShortcutLink(const QString &appPath, const QString &linkPath)
{
    namespace fs = std::filesystem;
    const fs::path link(linkPath.toStdString());
    const fs::path fresh = link.parent_path() / (".Brivel.link-" + std::to_string(::getpid()));
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_symlink(fs::path(appPath.toStdString()), fresh, error);
    if (error)
        return error;
    fs::rename(fresh, link, error);
    if (error) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
    }
    return error;
}

bool pointsAtApp(const QString &itemPath, const QString &appPath)
{
    return QFileInfo(itemPath).isSymLink()
           && resolvesToSamePath(QUrl::fromLocalFile(itemPath), QUrl::fromLocalFile(appPath));
}

QString cleanAbsolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A path comparison, not a text prefix: an entry in "applications-old" is not in "applications".
bool isAtOrInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString cleanFolder = cleanAbsolutePath(folder);
    const QString cleanPath = cleanAbsolutePath(path);
    return cleanPath == cleanFolder
           || cleanPath.startsWith(cleanFolder.endsWith(QLatin1Char('/'))
                                       ? cleanFolder
                                       : cleanFolder + QLatin1Char('/'));
}

} // namespace

LaunchSetup::LaunchSetup(LoginItemSettings *loginItem, Preferences *defaults, QString desktopFolder,
                         QString appPath, std::shared_ptr<Trashing> trash,
                         QStringList applicationsFolders, QObject *parent)
    : QObject(parent)
    , m_loginItem(loginItem)
    , m_defaults(defaults)
    , m_desktopFolder(std::move(desktopFolder))
    , m_appPath(std::move(appPath))
    , m_trash(std::move(trash))
    , m_applicationsFolders(std::move(applicationsFolders))
{
    if (m_applicationsFolders.isEmpty())
        m_applicationsFolders = QStandardPaths::standardLocations(
            QStandardPaths::ApplicationsLocation);
    m_hasDesktopShortcut = findDesktopShortcut().has_value();
}

LaunchSetup::~LaunchSetup() = default;

void LaunchSetup::setHasDesktopShortcut(bool has)
{
    if (m_hasDesktopShortcut == has)
        return;
    m_hasDesktopShortcut = has;
    Q_EMIT hasDesktopShortcutChanged(has);
}

void LaunchSetup::setMessage(const std::optional<QString> &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged(message);
}

bool LaunchSetup::isInApplicationsFolder() const
{
    // Only the installed entry lives in an applications folder; a bare executable never does.
    for (const QString &folder : m_applicationsFolders) {
        if (isAtOrInside(m_appPath, folder))
            return true;
    }
    return false;
}

bool LaunchSetup::runAtLaunch()
{
    if (!isInApplicationsFolder())
        return false;
    const QString current = cleanAbsolutePath(m_appPath);
    const std::optional<QString> stored = m_defaults->string(QString::fromLatin1(lastAppPathKey));
    const bool moved = stored.has_value() && *stored != current;
    m_defaults->set(QString::fromLatin1(lastAppPathKey), current);

    const QString pendingLogin = QString::fromLatin1(pendingOpenAtLoginKey);
    const QVariant pending = m_defaults->object(pendingLogin);
    if (pending.isValid() && pending.typeId() == QMetaType::Bool) {
        m_loginItem->setEnabled(pending.toBool());
        m_defaults->remove(pendingLogin);
    } else if (moved && m_loginItem->isEnabled()) {
        // The entry names the old place; registering again points it here.
        m_loginItem->setEnabled(true);
    }

    const QString pendingShortcut = QString::fromLatin1(pendingDesktopShortcutKey);
    const QVariant wantsShortcut = m_defaults->object(pendingShortcut);
    if (wantsShortcut.typeId() == QMetaType::Bool && wantsShortcut.toBool()) {
        addDesktopShortcut(true);
        m_defaults->remove(pendingShortcut);
    }
    repairDesktopShortcut();
    return moved;
}

void LaunchSetup::applyWelcomeChoices(bool openAtLogin, bool desktopShortcut)
{
    m_defaults->set(QString::fromLatin1(welcomedKey), true);
    // The login entry starts the program that runs now, installed or not (Brivel never moves
    // itself), so the choice is applied at once rather than left for a later, installed start.
    m_loginItem->setEnabled(openAtLogin);
    if (isInApplicationsFolder()) {
        if (desktopShortcut)
            addDesktopShortcut(true);
        return;
    }
    m_defaults->set(QString::fromLatin1(pendingDesktopShortcutKey), desktopShortcut);
}

void LaunchSetup::addDesktopShortcut(bool on)
{
    if (!on) {
        if (const std::optional<QString> shortcut = findDesktopShortcut()) {
            guardRealDesktop(*shortcut);
            trashShortcutUnawaited(*shortcut, m_trash);
        }
        setHasDesktopShortcut(false);
        return;
    }
    if (findDesktopShortcut())
        return;
    guardRealDesktop(m_desktopFolder);
    const QString target = QDir(m_desktopFolder).filePath(kShortcutName);
    const QFileInfo existing(target);
    std::error_code error;
    if (existing.exists() && !existing.isSymLink())
        // The user's own file or folder of that name is theirs to keep.
        error = std::make_error_code(std::errc::file_exists);
    else
        error = writeShortcutLink(m_appPath, target);
    if (error) {
        setMessage(QStringLiteral("Couldn't add the shortcut to your desktop."));
        // The error's own text only: the log keeps the user's paths out.
        qCCritical(lcApp).noquote() << QStringLiteral("Desktop shortcut failed: %1")
                                           .arg(QString::fromStdString(error.message()));
    } else {
        setMessage(std::nullopt);
    }
    setHasDesktopShortcut(true);
}

std::optional<QString> LaunchSetup::findDesktopShortcut() const
{
    // A Desktop may hold thousands of items: the directory's own entry types tell the links
    // apart without a look at each item, and only links are followed. System: a link whose
    // target is gone is still an item on the Desktop.
    QDirIterator items(m_desktopFolder,
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    std::optional<QString> first;
    while (items.hasNext()) {
        const QString item = items.next();
        if (!items.fileInfo().isSymLink() || (first && item >= *first))
            continue;
        if (resolvesToSamePath(QUrl::fromLocalFile(item), QUrl::fromLocalFile(m_appPath)))
            first = item; // the first by name, as the Desktop lists them
    }
    return first;
}

void LaunchSetup::repairDesktopShortcut()
{
    const QString item = QDir(m_desktopFolder).filePath(kShortcutName);
    if (!QFileInfo(item).isSymLink() || pointsAtApp(item, m_appPath))
        return;
    guardRealDesktop(item);
    writeShortcutLink(m_appPath, item); // a failed repair leaves the old link
    setHasDesktopShortcut(true);
}

bool LaunchSetup::launchedAsLoginItem(const QStringList &arguments)
{
    return arguments.contains(QString::fromLatin1(loginItemArgument));
}

std::optional<QString> LaunchSetup::launchWish(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QString::fromLatin1(launchWishArgument));
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    const QString wish = arguments.at(at + 1).trimmed();
    if (wish.isEmpty())
        return std::nullopt;
    return wish;
}

} // namespace brivel
