// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QString>

namespace brivel {

/// The system-wide applications folder, "/Applications".
QString applicationsFolder();

/// True when `appPath` (absolute-made, percent-decoded and cleaned) lies inside
/// `applicationsFolderPath` or "<homePath>/Applications", as a path: the folder itself or
/// something below it, never a sibling whose name merely starts the same. A translocated copy
/// (a path containing "/AppTranslocation/") is never in place.
bool isInApplicationsFolder(const QString &appPath, const QString &homePath,
                            const QString &applicationsFolderPath = applicationsFolder());

/// What the move offer needs from the desktop: dialogs, the Trash, copying, launching. The texts
/// come from MoveToApplications; the host only shows them. Called on the GUI thread.
class ApplicationsMoveHost
{
public:
    virtual ~ApplicationsMoveHost() = default;

    /// Shows a modal question with two buttons, `moveButton` first (the default). True only when
    /// the user chose `moveButton`.
    virtual bool askToMove(const QString &message, const QString &informativeText,
                           const QString &moveButton, const QString &notNowButton) = 0;
    /// Shows a modal alert with one default button.
    virtual void showFailure(const QString &message, const QString &informativeText) = 0;
    /// Moves the file or folder at `path` to the Trash; false when it could not.
    virtual QCoro::Task<bool> moveToTrash(QString path) = 0;
    /// Copies a file or a whole folder to `to`, which must not exist yet; false (and nothing left
    /// at `to`) when it could not.
    virtual bool copyBundle(const QString &from, const QString &to) = 0;
    /// Starts `path` as a new instance of the app; true once it was started.
    virtual QCoro::Task<bool> openNewInstance(QString path) = 0;
    /// Shows `path` in the file manager.
    virtual void revealFolder(const QString &path) = 0;
    /// Asks the running app to quit.
    virtual void terminate() = 0;
};

/// The launch-time offer to move the app into the applications folder. Holds references only:
/// the host and this object must outlive every offer() task.
class MoveToApplications
{
public:
    explicit MoveToApplications(ApplicationsMoveHost &host,
                                QString applicationsFolderPath = applicationsFolder());

    const QString &applicationsFolderPath() const { return m_applicationsFolderPath; }

    /// Asks, then copies the bundle into the applications folder (replacing an older copy there),
    /// starts the copy and only then trashes the running bundle and asks the host to terminate.
    /// True when the copy was started (the running app is quitting). False when the user declined
    /// or anything failed; on failure the user was told how to move it by hand. Never throws.
    QCoro::Task<bool> offer(QString bundlePath);

    /// Whether the launch code should make the offer: never in a hosted (test) run, and only when
    /// the bundle is not already in an applications folder.
    static bool shouldOffer(const QString &bundlePath, const QString &homePath,
                            const QString &applicationsFolderPath);

private:
    enum class Outcome { Declined, Moved, Failed };

    QCoro::Task<Outcome> moveAndRelaunch(QString bundlePath);
    void showFailureSteps();

    ApplicationsMoveHost &m_host;
    QString m_applicationsFolderPath;
};

} // namespace brivel
