// SPDX-License-Identifier: MIT
#include "library/ArtLibraryKeeper.h"

#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "foundation/SerialWrites.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Sleeper.h"
#include "platform/files/ImageDecoding.h"

#include <QCoroFuture>
#include <QHash>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>

namespace brivel {

ArtLibraryKeeper::ArtLibraryKeeper(ArtLibraryStore store, ArtLibraryImporter importer,
                                   Sleeper &sleeper, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_importer(std::move(importer))
    , m_sleeper(&sleeper)
{
    m_items = m_store.load().items;
    m_size = m_store.totalSize(m_items);
}

ArtLibraryKeeper::~ArtLibraryKeeper()
{
    // Wakes a pending debounce, which then finds the keeper gone.
    m_importTask.cancel();
}

void ArtLibraryKeeper::start(AppNotifications &notifications)
{
    QObject::disconnect(m_observer);
    m_observer = connect(&notifications, &AppNotifications::artSaved, this,
                         [this] { scheduleImport(); });
    scheduleImport(std::chrono::milliseconds(0));
}

void ArtLibraryKeeper::scheduleImport(std::optional<std::chrono::milliseconds> delay)
{
    m_importTask.cancel();
    QPointer<ArtLibraryKeeper> self = this;
    Sleeper *sleeper = m_sleeper;
    const std::chrono::milliseconds wait = delay.value_or(debounce);
    m_importTask = TaskHandle<void>::start([self, sleeper, wait](CancelToken token) {
        return runScheduled(self, sleeper, wait, std::move(token));
    });
}

QCoro::Task<> ArtLibraryKeeper::runScheduled(QPointer<ArtLibraryKeeper> self, Sleeper *sleeper,
                                             std::chrono::milliseconds delay, CancelToken token)
{
    try {
        co_await sleeper->sleep(delay, token);
    } catch (const Error &) {
        // Cancelled: a newer notice replaced this import, or the keeper went.
    }
    if (!self || token.isCancelled())
        co_return;
    co_await runImport(self, true);
}

QCoro::Task<> ArtLibraryKeeper::importNewPieces(bool awaitingBackup)
{
    return runImport(this, awaitingBackup);
}

QCoro::Task<> ArtLibraryKeeper::runImport(QPointer<ArtLibraryKeeper> self, bool awaitingBackup)
{
    // The pass and the sizes work on copies, away from the main thread.
    QFuture<ArtLibraryStore::Index> importing = QtConcurrent::run(
        [importer = self->m_importer] { return importer.run(); });
    const ArtLibraryStore::Index index = co_await importing;
    if (!self)
        co_return;
    const qsizetype before = self->m_items.size();
    self->setItems(index.items);
    QFuture<qint64> measuring = QtConcurrent::run(
        [store = self->m_store, items = index.items] { return store.totalSize(items); });
    const qint64 size = co_await measuring;
    if (!self)
        co_return;
    self->setSize(size);
    if (index.items.size() > before)
        qCInfo(lcSnapshots, "Library: kept %lld new pieces of art",
               qint64(index.items.size() - before));
    if (!self->m_backup)
        co_return;
    const BackupUpload upload = self->m_backup;
    if (awaitingBackup) {
        co_await upload(index.items);
    } else {
        self->m_backupTask = TaskHandle<void>::start(
            [upload, items = index.items](CancelToken) { return upload(items); });
    }
}

QList<LibraryItem> ArtLibraryKeeper::versions(const QString &slotKey) const
{
    QList<LibraryItem> found;
    for (const LibraryItem &item : m_items) {
        if (item.slotKey() == slotKey)
            found.append(item);
    }
    std::stable_sort(found.begin(), found.end(), [](const LibraryItem &a, const LibraryItem &b) {
        return a.createdAt > b.createdAt;
    });
    return found;
}

void ArtLibraryKeeper::setFavorite(const LibraryItem &item, bool flag)
{
    const std::optional<QList<LibraryItem>> changed = m_store.writes().run(
        [&]() -> std::optional<QList<LibraryItem>> {
            ArtLibraryStore::Index index = m_store.load();
            const auto found = std::find_if(
                index.items.begin(), index.items.end(),
                [&item](const LibraryItem &kept) { return kept.id == item.id; });
            if (found == index.items.end())
                return std::nullopt;
            found->isFavorite = flag;
            try {
                m_store.save(index);
            } catch (const Error &) {
                // Dropped: the list still shows the change; the file keeps its former content.
            }
            return index.items;
        });
    if (changed)
        setItems(*changed);
}

void ArtLibraryKeeper::deleteItems(const QList<LibraryItem> &items)
{
    QSet<QString> ids;
    for (const LibraryItem &item : items)
        ids.insert(item.id);
    const QList<LibraryItem> remaining = m_store.writes().run([&] {
        ArtLibraryStore::Index index = m_store.load();
        index.items.removeIf([&ids](const LibraryItem &item) { return ids.contains(item.id); });
        try {
            m_store.save(index);
        } catch (const Error &) {
            // Dropped, as for every edit.
        }
        return index.items;
    });
    m_store.trash(items);
    setItems(remaining);
    setSize(m_store.totalSize(m_items));
    qCInfo(lcSnapshots, "Library: the user deleted %lld items", qint64(items.size()));
}

void ArtLibraryKeeper::mergeRestored(const QList<LibraryItem> &restored)
{
    const QList<LibraryItem> merged = m_store.writes().run([&] {
        ArtLibraryStore::Index index = m_store.load();
        QSet<QString> existing;
        for (const LibraryItem &item : std::as_const(index.items))
            existing.insert(item.id);
        QHash<QString, LibraryItem> byId;
        for (const LibraryItem &item : restored) {
            if (!byId.contains(item.id))
                byId.insert(item.id, item);
        }
        for (LibraryItem &item : index.items) {
            const auto found = byId.constFind(item.id);
            if (found == byId.cend())
                continue;
            if (item.world.isEmpty())
                item.world = found->world;
            if (item.worldName.isEmpty())
                item.worldName = found->worldName;
            if (!item.wish || item.wish->isEmpty())
                item.wish = found->wish;
        }
        // An id twice in the restored list is appended once: ids are unique in the index.
        for (const LibraryItem &item : restored) {
            if (!existing.contains(item.id)) {
                existing.insert(item.id);
                index.items.append(item);
            }
        }
        try {
            m_store.save(index);
        } catch (const Error &) {
            // Dropped, as for every edit.
        }
        return index.items;
    });
    setItems(merged);
    setSize(m_store.totalSize(m_items));
}

QImage ArtLibraryKeeper::image(const LibraryItem &item) const
{
    const std::optional<QString> path = m_store.fileURL(item.fileName);
    return path ? decodeImageFile(*path) : QImage();
}

void ArtLibraryKeeper::setItems(QList<LibraryItem> items)
{
    setIfChanged(this, m_items, std::move(items), &ArtLibraryKeeper::itemsChanged);
}

void ArtLibraryKeeper::setSize(qint64 size)
{
    setIfChanged(this, m_size, size, &ArtLibraryKeeper::sizeChanged);
}

} // namespace brivel
