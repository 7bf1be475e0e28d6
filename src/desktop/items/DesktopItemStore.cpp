// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemStore.h"

#include "desktop/items/DesktopDirectoryScanner.h"
#include "desktop/items/DesktopResourceReading.h"
#include "userfiles/DirectoryMonitor.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <cerrno>

namespace brivel {

namespace {

// Above the workers' default of 0.
constexpr int kReadPriority = 1;

} // namespace

DesktopItemStore::DesktopItemStore(QString directoryPath,
                                   std::shared_ptr<const DesktopResourceReading> reader,
                                   QObject *parent)
    : QObject(parent)
    , m_directoryPath(std::move(directoryPath))
    , m_reader(std::move(reader))
{
}

DesktopItemStore::~DesktopItemStore() = default;

void DesktopItemStore::setItems(QList<DesktopItem> items)
{
    setIfChanged(this, m_items, std::move(items), &DesktopItemStore::itemsChanged);
}

void DesktopItemStore::setLastErrorDescription(std::optional<QString> description)
{
    setIfChanged(this, m_lastErrorDescription, std::move(description),
                 &DesktopItemStore::lastErrorDescriptionChanged);
}

void DesktopItemStore::addItemsChangedHandler(ItemsChangedHandler handler)
{
    m_itemsChangedHandlers.append(std::move(handler));
}

void DesktopItemStore::start()
{
    if (m_isStarted)
        return;
    m_isStarted = true;
    if (!m_watchesFolder) {
        refresh();
        return;
    }
    QPointer<DesktopItemStore> self = this;
    m_monitor = new DirectoryMonitor(
        m_directoryPath,
        [self](const DirectoryChanges &changes) {
            if (self)
                self->folderChanged(changes);
        },
        this);
    // Watching before the first read begins: a change made while it runs is not missed.
    m_monitor->start();
    refresh();
}

void DesktopItemStore::stop()
{
    m_isStarted = false;
    m_pendingChanges.reset();
    if (!m_monitor)
        return;
    m_monitor->stop();
    // It may be the one calling us (an owner stopping from a read result is fine either way).
    m_monitor->deleteLater();
    m_monitor = nullptr;
}

QCoro::Task<> DesktopItemStore::refresh()
{
    // The worker gets copies only; the store's fields stay on this thread.
    return read([path = m_directoryPath, reader = m_reader] {
        return DesktopDirectoryScanner::scan(path, *reader);
    });
}

void DesktopItemStore::folderChanged(const DirectoryChanges &changes)
{
    if (m_pendingChanges)
        m_pendingChanges->add(changes);
    else
        m_pendingChanges = changes;
    if (m_readsUnderWay == 0)
        readPendingChanges();
}

void DesktopItemStore::readPendingChanges()
{
    if (!m_pendingChanges || m_readsUnderWay > 0)
        return;
    const DirectoryChanges changes = *std::exchange(m_pendingChanges, std::nullopt);
    if (!changes.isComplete || !m_listing) {
        refresh();
        return;
    }
    read([path = m_directoryPath, reader = m_reader, listing = *m_listing, names = changes.names] {
        return DesktopScan{DesktopDirectoryScanner::update(path, listing, names, *reader),
                           std::nullopt};
    });
}

QCoro::Task<> DesktopItemStore::read(std::function<DesktopScan()> reading)
{
    const qint64 generation = ++m_scanGeneration;
    ++m_readsUnderWay;
    QPointer<DesktopItemStore> self = this;
    // Workaround(GCC 12): a temporary inside a co_await expression can be destroyed twice, so
    // the future is a named local.
    // Ahead of the pictures queued at start: the icons wait for the listing, and a start queues
    // a worker's fill of decoding before the folder is first read.
    QFuture<DesktopScan> scanning =
        QtConcurrent::task(std::move(reading)).withPriority(kReadPriority).spawn();
    DesktopScan scan = co_await scanning;
    if (!self)
        co_return;
    --m_readsUnderWay;
    if (m_pendingChanges && m_readsUnderWay == 0) {
        // After this read has published (its handlers may delete the store): the changes then
        // apply to what it found.
        QMetaObject::invokeMethod(
            this, [this] { readPendingChanges(); }, Qt::QueuedConnection);
    }
    if (m_scanGeneration != generation)
        co_return; // overtaken by a newer rescan

    if (scan.error) {
        m_listing.reset();
        // Held by the coroutine: the handler may delete the store.
        const FileReadError error = *scan.error;
        setLastErrorDescription(error.description);
        if (m_onReadResult)
            m_onReadResult(isAccessDenied(error) ? DesktopReadOutcome::Denied
                                                 : DesktopReadOutcome::Failed);
        qCCritical(lcDesktopLayer, "Could not read the Desktop folder: %s",
                   qUtf8Printable(error.description));
        co_return;
    }

    m_listing = scan.items;
    setLastErrorDescription(std::nullopt);
    if (m_onReadResult)
        m_onReadResult(DesktopReadOutcome::Read);
    if (!self || scan.items == m_items)
        co_return;
    // Known to differ: thousands of items are not compared a second time.
    m_items = std::move(scan.items);
    Q_EMIT itemsChanged();
    qCDebug(lcDesktopLayer, "Desktop now has %lld items", qlonglong(m_items.size()));
    // A copy: a handler may add handlers or replace the items.
    const QList<ItemsChangedHandler> handlers = m_itemsChangedHandlers;
    const QList<DesktopItem> published = m_items;
    for (const ItemsChangedHandler &handler : handlers)
        handler(published);
}

bool DesktopItemStore::isAccessDenied(const FileReadError &error)
{
    for (const FileReadError *link = &error; link; link = link->underlying.get()) {
        if (link->errorNumber == EACCES || link->errorNumber == EPERM)
            return true;
    }
    return false;
}

} // namespace brivel
