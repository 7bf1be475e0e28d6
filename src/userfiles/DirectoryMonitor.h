// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class QSocketNotifier;

namespace brivel {

/// What changed in a watched folder during one batch of events.
struct DirectoryChanges
{
    /// The entries made, removed, moved away or in, written or given new attributes, by name as
    /// `LocalPath::fromNative` gives it; each may since have changed again or be gone.
    QSet<QString> names;
    /// False when `names` cannot tell everything: events were lost, or the folder itself was
    /// changed, replaced or made. Only a fresh listing then tells what is there.
    bool isComplete = true;

    void add(const DirectoryChanges &later);
};

/// Watches one folder's own entries (inotify) and calls `onChange` on the owning thread at most
/// once per 0.3 seconds while changes keep coming, the first change after a quiet while at once
/// and the last of a burst once the events pause for 25 ms: entries made, removed, moved, or
/// written and their attributes changed; a lost event queue counts as a change. Changes inside
/// subfolders do not count. When the folder itself is moved or deleted it calls once, then waits
/// for a folder of the same name to come back, watches it again and calls once more. Logs
/// "Watching <name> for changes" once running; when inotify cannot be set up it logs why and
/// never calls. A folder that does not exist yet is waited for likewise: once made it is
/// watched, and calls once.
/// Stopped on destruction.
class DirectoryMonitor final : public QObject
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const DirectoryChanges &)>;

    DirectoryMonitor(QString directoryPath, ChangeHandler onChange, QObject *parent = nullptr);
    ~DirectoryMonitor() override;

    const QString &directoryPath() const { return m_directoryPath; }
    bool isRunning() const { return m_inotify >= 0; }

    /// Does nothing while running.
    void start();
    /// Does nothing when not running; no call follows a stop.
    void stop();

private:
    void onReadable();
    bool watchFolder();
    /// Watches the nearest existing folder above the watched one for the way to it being made.
    void watchParent();
    /// Whether `entry`, made in the folder waited in, is the watched folder or a folder above it.
    bool isOnTheWay(const QString &entry) const;
    void scheduleChange(const DirectoryChanges &changes);
    void callBatch();
    /// Milliseconds since the last call of onChange; a full batch's when none was made yet.
    qint64 sinceCall() const;

    QString m_directoryPath;
    QString m_folderName;
    QString m_waitingIn; // the folder the parent watch is on
    ChangeHandler m_onChange;
    DirectoryChanges m_changes; // of the batch under way
    int m_inotify = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_batch;
    QTimer m_quiet;            // restarted by each event: the burst has ended when it runs out
    QElapsedTimer m_sinceCall; // since the last call of onChange
};

} // namespace brivel
