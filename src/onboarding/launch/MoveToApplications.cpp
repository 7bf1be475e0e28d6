// SPDX-License-Identifier: MIT
#include "onboarding/launch/MoveToApplications.h"

#include "foundation/AppFolders.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <exception>
#include <utility>

namespace brivel {

namespace {

const QString kTranslocationMarker = QStringLiteral("/AppTranslocation/");

// Bundle paths may arrive percent-encoded (taken from a URL) and with "." or ".." in them; both
// would defeat the comparisons below.
QString cleanedAppPath(const QString &path)
{
    const QString decoded = QUrl::fromPercentEncoding(path.toUtf8());
    return QDir::cleanPath(QFileInfo(decoded).absoluteFilePath());
}

QString cleanedFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A path comparison, not a text prefix: "/ApplicationsOld" must not count as inside
// "/Applications".
bool isAtOrInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    if (path == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

QString applicationsFolder()
{
    return QStringLiteral("/Applications");
}

bool isInApplicationsFolder(const QString &appPath, const QString &homePath,
                            const QString &applicationsFolderPath)
{
    const QString path = cleanedAppPath(appPath);
    // A quarantined download runs from a randomised read-only place, whatever folder it sits in.
    if (path.contains(kTranslocationMarker))
        return false;
    if (isAtOrInside(path, cleanedFolder(applicationsFolderPath)))
        return true;
    if (homePath.isEmpty())
        return false;
    return isAtOrInside(path, cleanedFolder(homePath + QStringLiteral("/Applications")));
}

MoveToApplications::MoveToApplications(ApplicationsMoveHost &host, QString applicationsFolderPath)
    : m_host(host)
    , m_applicationsFolderPath(std::move(applicationsFolderPath))
{
}

bool MoveToApplications::shouldOffer(const QString &bundlePath, const QString &homePath,
                                     const QString &applicationsFolderPath)
{
    return !isHostedRun() && !isInApplicationsFolder(bundlePath, homePath, applicationsFolderPath);
}

QCoro::Task<bool> MoveToApplications::offer(QString bundlePath)
{
    Outcome outcome = Outcome::Failed;
    // The caller is launch code with nothing sensible to do with an exception: every failure,
    // including one thrown by the host, ends in the same "move it by hand" advice.
    try {
        outcome = co_await moveAndRelaunch(std::move(bundlePath));
    } catch (const Error &e) {
        qCWarning(lcApp) << "Moving to Applications failed:" << toString(e.kind()) << e.what();
    } catch (const std::exception &e) {
        qCWarning(lcApp) << "Moving to Applications failed:" << e.what();
    } catch (...) {
        qCWarning(lcApp) << "Moving to Applications failed with an unknown error";
    }

    if (outcome == Outcome::Failed) {
        try {
            showFailureSteps();
        } catch (...) {
            qCWarning(lcApp) << "Could not show how to move Brivel by hand";
        }
    }
    co_return outcome == Outcome::Moved;
}

QCoro::Task<MoveToApplications::Outcome> MoveToApplications::moveAndRelaunch(QString bundlePath)
{
    const QString source = cleanedAppPath(bundlePath);
    const QString destination = cleanedFolder(m_applicationsFolderPath) + QLatin1Char('/')
        + QFileInfo(source).fileName();

    // Replacing "the older copy" would trash the running bundle itself before any copy exists.
    if (source == destination)
        co_return Outcome::Declined;

    const bool move = m_host.askToMove(
        QStringLiteral("Move Brivel to Applications?"),
        QStringLiteral("Brivel is running from outside your Applications folder. Move it there so "
                       "it keeps working after you eject the disk image, can open when you log in, "
                       "and updates itself."),
        QStringLiteral("Move to Applications"), QStringLiteral("Not Now"));
    if (!move)
        co_return Outcome::Declined;

    if (QFileInfo(source).fileName().isEmpty()) {
        qCWarning(lcApp) << "The bundle path has no name to move:" << privateValue(bundlePath);
        co_return Outcome::Failed;
    }

    const QFileInfo existing(destination);
    if (existing.exists() || existing.isSymLink()) {
        if (!co_await m_host.moveToTrash(destination)) {
            qCWarning(lcApp) << "Could not move the older copy to the Trash:"
                             << privateValue(destination);
            co_return Outcome::Failed;
        }
    }

    if (!m_host.copyBundle(source, destination)) {
        qCWarning(lcApp) << "Could not copy Brivel to" << privateValue(destination);
        co_return Outcome::Failed;
    }

    if (!co_await m_host.openNewInstance(destination)) {
        qCWarning(lcApp) << "Could not open the copy at" << privateValue(destination);
        co_return Outcome::Failed;
    }

    // Only now, with the replacement known to be running, may the running copy go. A disk image
    // is read-only and a translocated copy is a throwaway, so neither is trashed.
    // Failing here costs only a stray copy, so it must not turn the move into a failure.
    if (!source.startsWith(QStringLiteral("/Volumes/")) && !source.contains(kTranslocationMarker)) {
        bool trashed = false;
        try {
            trashed = co_await m_host.moveToTrash(source);
        } catch (const std::exception &e) {
            qCWarning(lcApp) << "Trashing the old copy failed:" << e.what();
        }
        if (!trashed)
            qCWarning(lcApp) << "Could not move the old copy to the Trash:" << privateValue(source);
    }

    qCInfo(lcApp) << "Moved Brivel to Applications";
    m_host.terminate();
    co_return Outcome::Moved;
}

void MoveToApplications::showFailureSteps()
{
    m_host.showFailure(QStringLiteral("Move Brivel to Applications?"),
                       QStringLiteral("Brivel couldn't move itself. Drag Brivel onto the "
                                      "Applications folder, then open it from there."));
    m_host.revealFolder(m_applicationsFolderPath);
}

} // namespace brivel
