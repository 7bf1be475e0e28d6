// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockSources.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace brivel {

class DirectoryMonitor;
class TrashCounting;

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
    explicit TrashInspector(QString trashFolder) : m_trashFolder(std::move(trashFolder)) {}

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
/// started it re-decides when a watched folder changes and at every `refreshTrigger`; `recheck`
/// and the emptier ask it to as well, started or not. Overlapping refreshes: the last one started
/// sets the state. `stateChanged` only when the state differs. Main thread.
class TrashMonitor final : public TrashStateProviding
{
    Q_OBJECT
public:
    struct Dependencies
    {
        QString trashFolder;                  // the folder of items, inspected and watched
        QStringList otherWatchedFolders;      // only watched (the Trash's records)
        std::shared_ptr<TrashInspecting> inspector;
        std::shared_ptr<TrashCounting> counter; // none: the folder look alone decides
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

    /// Re-decides the state.
    QCoro::Task<> refresh();

public Q_SLOTS:
    /// Something that may have changed the Trash happened (a wake, a mount, the user left the
    /// file manager): refreshes while started.
    void refreshTrigger();

private:
    void setState(TrashState state);

    Dependencies m_deps;
    TrashState m_state = TrashState::Empty;
    QList<DirectoryMonitor *> m_monitors;
    bool m_isStarted = false;
    qint64 m_generation = 0;
};

} // namespace brivel
