// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "userfiles/DesktopReadOutcome.h"
#include "userfiles/DirectoryMonitor.h"
#include "userfiles/FileReadError.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class DesktopResourceReading;
struct DesktopScan;

/// The items of one folder (the user's Desktop), kept current by a `DirectoryMonitor` while
/// started. Each read runs on a worker thread; only the read begun last publishes, so
/// overlapping rescans publish once. A batch of changes the monitor names reads only the entries
/// it names again, on the last listing read, one such read at a time; lost events, a change of
/// the folder itself or a failed read before make it a full rescan. GUI thread only.
class DesktopItemStore final : public QObject
{
    Q_OBJECT
public:
    using ReadResultHandler = std::function<void(DesktopReadOutcome)>;
    using ItemsChangedHandler = std::function<void(const QList<DesktopItem> &)>;

    /// `reader` is shared with the worker threads of the rescans.
    DesktopItemStore(QString directoryPath, std::shared_ptr<const DesktopResourceReading> reader,
                     QObject *parent = nullptr);
    ~DesktopItemStore() override;

    const QString &directoryPath() const { return m_directoryPath; }

    /// Sorted as the scan returned them. A direct write notifies only on change and calls no
    /// handler.
    const QList<DesktopItem> &items() const { return m_items; }
    void setItems(QList<DesktopItem> items);
    /// The description of the last failed read; cleared by the next good one.
    const std::optional<QString> &lastErrorDescription() const { return m_lastErrorDescription; }
    void setLastErrorDescription(std::optional<QString> description);

    /// Called after every read that is not overtaken by a newer one.
    void setOnReadResult(ReadResultHandler handler) { m_onReadResult = std::move(handler); }
    /// Called, in the order added, with each newly published list.
    void addItemsChangedHandler(ItemsChangedHandler handler);

    bool isStarted() const { return m_isStarted; }
    /// False for a folder that must not be read (a Desktop that is the home folder): start()
    /// then reads once, so the failure is reported, and watches nothing. Set before start().
    void setWatchesFolder(bool watches) { m_watchesFolder = watches; }
    /// Starts watching, then reads once; does nothing when started.
    void start();
    /// Stops watching; items and error text stay. A rescan under way still publishes.
    void stop();
    /// Reads the folder once and publishes the outcome.
    QCoro::Task<> refresh();

    /// True when the error, or one it arose from, is a refusal (EACCES or EPERM).
    static bool isAccessDenied(const FileReadError &error);

Q_SIGNALS:
    void itemsChanged();
    void lastErrorDescriptionChanged();

private:
    QCoro::Task<> read(std::function<DesktopScan()> reading);
    void folderChanged(const DirectoryChanges &changes);
    /// Reads the changes the monitor gave while another read ran.
    void readPendingChanges();

    QString m_directoryPath;
    std::shared_ptr<const DesktopResourceReading> m_reader;
    QList<DesktopItem> m_items;
    std::optional<QString> m_lastErrorDescription;
    ReadResultHandler m_onReadResult;
    QList<ItemsChangedHandler> m_itemsChangedHandlers;
    DirectoryMonitor *m_monitor = nullptr;
    bool m_isStarted = false;
    bool m_watchesFolder = true;
    qint64 m_scanGeneration = 0;
    int m_readsUnderWay = 0;
    // What the last read that published found, the base the changes named since apply to; none
    // until a read succeeds and after one fails.
    std::optional<QList<DesktopItem>> m_listing;
    std::optional<DirectoryChanges> m_pendingChanges;
};

} // namespace brivel
