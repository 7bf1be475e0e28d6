// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemStore.h"

#include "desktop/items/DesktopDirectoryScanner.h"
#include "desktop/items/DesktopResourceReading.h"
#include "items/DirectoryMonitor.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent>

#include <cerrno>

namespace brivel {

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
        [self] {
            if (self)
                self->refresh();
        },
        this);
    // Watching before the first read begins: a change made while it runs is not missed.
    m_monitor->start();
    refresh();
}

void DesktopItemStore::stop()
{
    m_isStarted = false;
    if (!m_monitor)
        return;
    m_monitor->stop();
    // It may be the one calling us (an owner stopping from a read result is fine either way).
    m_monitor->deleteLater();
    m_monitor = nullptr;
}

QCoro::Task<> DesktopItemStore::refresh()
{
    const qint64 generation = ++m_scanGeneration;
    QPointer<DesktopItemStore> self = this;
    // The worker gets copies only; the store's fields stay on this thread.
    const QString path = m_directoryPath;
    const std::shared_ptr<const DesktopResourceReading> reader = m_reader;
    // Workaround(GCC 12): a temporary inside a co_await expression can be destroyed twice, so
    // the future is a named local.
    QFuture<DesktopScan> scanning = QtConcurrent::run(
        [path, reader] { return DesktopDirectoryScanner::scan(path, *reader); });
    DesktopScan scan = co_await scanning;
    if (!self || m_scanGeneration != generation)
        co_return; // overtaken by a newer rescan, or the store is gone

    if (scan.error) {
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
