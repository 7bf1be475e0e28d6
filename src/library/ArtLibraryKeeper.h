// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"
#include "library/ArtLibraryImporter.h"
#include "library/ArtLibraryStore.h"
#include "library/LibraryItem.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

namespace brivel {

class AppNotifications;
class Sleeper;

/// The one live owner of the art library's item list. Loads the index when made, imports new
/// pieces after every art-saved notice (one import 1.5 s after the last of a burst), publishes
/// `items` and their total `size`, and carries out the user's edits of the index. Every edit
/// loads, changes and saves the index under the store's SerialWrites and writes back the `seen`
/// it loaded; a failed save is dropped. Main thread; the import pass and the adding-up of sizes
/// after it run on the thread pool.
class ArtLibraryKeeper final : public QObject
{
    Q_OBJECT
public:
    /// Hands the item list to the account backup after an import.
    using BackupUpload = std::function<QCoro::Task<>(QList<LibraryItem> items)>;

    /// The delay of an import scheduled without one.
    static constexpr std::chrono::milliseconds debounce{1500};

    /// Loads the index and measures its files on the calling thread. `sleeper` times the
    /// debounce and must outlive the keeper.
    ArtLibraryKeeper(ArtLibraryStore store, ArtLibraryImporter importer, Sleeper &sleeper,
                     QObject *parent = nullptr);
    ~ArtLibraryKeeper() override;

    /// The library as last loaded, imported or edited, in index order.
    const QList<LibraryItem> &items() const { return m_items; }
    /// Total bytes of the items' files.
    qint64 size() const { return m_size; }
    const ArtLibraryStore &store() const { return m_store; }
    const ArtLibraryImporter &importer() const { return m_importer; }

    /// Attaches the account backup; empty detaches it.
    void setBackup(BackupUpload upload) { m_backup = std::move(upload); }

    /// Schedules an import on every art-saved notice and one at once.
    void start(AppNotifications &notifications);
    /// Replaces a pending import by one after `delay` (`debounce` when none). An import already
    /// under way runs to its end.
    void scheduleImport(std::optional<std::chrono::milliseconds> delay = std::nullopt);
    /// One import pass off the main thread, then `items` and `size` from its result; logs how
    /// many pieces were new. With a backup attached, uploads the list: awaited when
    /// `awaitingBackup`, else started on its own.
    QCoro::Task<> importNewPieces(bool awaitingBackup);

    /// The items of `slotKey`, newest first (equal times keep their index order).
    QList<LibraryItem> versions(const QString &slotKey) const;
    /// Writes `flag` into the index item with the item's id; nothing when there is none.
    void setFavorite(const LibraryItem &item, bool flag);
    /// Removes the items' ids from the index and sends their files to the Trash.
    void deleteItems(const QList<LibraryItem> &items);
    /// Items restored from the account: a known id keeps its non-empty world, world name and
    /// wish and takes the restored ones where its own are empty; new ids (first occurrence) are
    /// appended in order.
    void mergeRestored(const QList<LibraryItem> &restored);
    /// The item's picture; null when its file is missing or no picture. Not cached.
    QImage image(const LibraryItem &item) const;

Q_SIGNALS:
    void itemsChanged();
    void sizeChanged();

private:
    static QCoro::Task<> runScheduled(QPointer<ArtLibraryKeeper> self, Sleeper *sleeper,
                                      std::chrono::milliseconds delay, CancelToken token);
    static QCoro::Task<> runImport(QPointer<ArtLibraryKeeper> self, bool awaitingBackup);
    void setItems(QList<LibraryItem> items);
    void setSize(qint64 size);

    ArtLibraryStore m_store;
    ArtLibraryImporter m_importer;
    Sleeper *m_sleeper;
    BackupUpload m_backup;
    QList<LibraryItem> m_items;
    qint64 m_size = 0;
    TaskHandle<void> m_importTask;
    TaskHandle<void> m_backupTask;
    QMetaObject::Connection m_observer;
};

} // namespace brivel
