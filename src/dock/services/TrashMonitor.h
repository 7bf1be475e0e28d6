// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockSources.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

namespace brivel {

class DirectoryMonitor;
class MountEvents;
class RunningApplicationSource;
class ScreenSource;
class TrashCounting;
struct RunningApplication;

/// Whether a Trash folder holds anything, from its first entry alone (never a listing, so it
/// stays cheap at every change of the folder). Also the seam tests replace.
class TrashInspecting
{
public:
    virtual ~TrashInspecting() = default;
    virtual bool hasItems() const = 0;
};

/// The look at one Trash folder: it holds items when it has a first entry. A folder that cannot
/// be read holds none.
class TrashInspector final : public TrashInspecting
{
public:
    explicit TrashInspector(QString trashFolder)
        : m_trashFolder(std::move(trashFolder))
    {
    }

    /// The user's Trash folder of items, `$XDG_DATA_HOME/Trash/files`; not created.
    static QString userTrashFolder();
    /// Its records folder, `$XDG_DATA_HOME/Trash/info`, also watched for changes.
    static QString userTrashInfoFolder();

    const QString &trashFolder() const { return m_trashFolder; }
    bool hasItems() const override;

private:
    QString m_trashFolder;
};

/// The live Trash state of the Dock. The file manager's count decides when it answers; the
/// folder look decides when it cannot; when it may not be asked the Trash shows full. While
/// started it re-decides when a watched folder changes, a volume is mounted or unmounted, the
/// system wakes (the screens' change that follows a wake) and the user leaves the file manager;
/// `recheck` and the emptier ask it to as well, started or not. Overlapping refreshes: the last one started
/// sets the state. `stateChanged` only when the state differs. Main thread.
class TrashMonitor final : public TrashStateProviding
{
    Q_OBJECT
public:
    struct Dependencies
    {
        QString trashFolder;             // the folder of items, inspected and watched
        QStringList otherWatchedFolders; // only watched (the Trash's records)
        std::shared_ptr<TrashInspecting> inspector;
        std::shared_ptr<TrashCounting> counter; // none: the folder look alone decides
        // What else may have changed the Trash; each may be null. All must outlive the monitor.
        ScreenSource *screens = nullptr; // its change follows a wake
        MountEvents *mounts = nullptr;
        RunningApplicationSource *applications = nullptr; // its deactivations
        QString fileManagerID = {}; // the desktop-file id of the folder handler; empty: none
    };

    explicit TrashMonitor(Dependencies dependencies, QObject *parent = nullptr);
    ~TrashMonitor() override;

    TrashState state() const override { return m_state; }
    QUrl trashURL() const override;
    /// Starts a refresh and returns at once.
    void recheck() override;

    /// Watches the folders that exist now and refreshes; nothing while started.
    void start();
    /// Ends the watching; the state stays.
    void stop();
    bool isStarted() const { return m_isStarted; }
    /// The folders a start watches: the folder of items, then the others in their order.
    QStringList watchedFolders() const
    {
        return QStringList{m_deps.trashFolder} + m_deps.otherWatchedFolders;
    }

    /// Re-decides the state.
    QCoro::Task<> refresh();

private:
    void setState(TrashState state);
    void onDeactivated(const RunningApplication &application);

    Dependencies m_deps;
    TrashState m_state = TrashState::Empty;
    QList<DirectoryMonitor *> m_monitors;
    QList<QMetaObject::Connection> m_observers; // the triggers' connections while started
    bool m_isStarted = false;
    qint64 m_generation = 0;
};

} // namespace brivel
