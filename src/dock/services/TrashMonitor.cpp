// SPDX-License-Identifier: MIT
#include "dock/services/TrashMonitor.h"

#include "userfiles/DirectoryMonitor.h"
#include "dock/services/TrashCounter.h"
#include "platform/mounts/MountEvents.h"
#include "platform/screens/ScreenSource.h"
#include "platform/workspace/RunningApplicationSource.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

namespace brivel {

namespace {

QString userTrashRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Trash");
}

} // namespace

QString TrashInspector::userTrashFolder()
{
    return userTrashRoot() + QStringLiteral("/files");
}

QString TrashInspector::userTrashInfoFolder()
{
    return userTrashRoot() + QStringLiteral("/info");
}

bool TrashInspector::hasItems() const
{
    // A folder's link count says nothing about its files on these file systems; the first entry
    // the iterator reads does, and no more are read.
    QDirIterator entries(m_trashFolder,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.hasNext();
}

TrashMonitor::TrashMonitor(Dependencies dependencies, QObject *parent)
    : TrashStateProviding(parent)
    , m_deps(std::move(dependencies))
{
}

TrashMonitor::~TrashMonitor()
{
    stop();
}

QUrl TrashMonitor::trashURL() const
{
    return QUrl::fromLocalFile(m_deps.trashFolder);
}

void TrashMonitor::recheck()
{
    refresh();
}

void TrashMonitor::onDeactivated(const RunningApplication &application)
{
    // Leaving the file manager may follow an empty or a Put Back made there; leaving any other
    // app says nothing about the Trash.
    if (!m_deps.fileManagerID.isEmpty() && application.bundleIdentifier == m_deps.fileManagerID)
        refresh();
}

void TrashMonitor::start()
{
    if (m_isStarted)
        return;
    m_isStarted = true;
    const QStringList watched = watchedFolders();
    for (const QString &folder : watched) {
        // A Trash folder not made yet is watched from the moment it is made, by whoever.
        auto *monitor = new DirectoryMonitor(
            folder,
            [self = QPointer<TrashMonitor>(this)](const DirectoryChanges &) {
                if (self)
                    self->refresh();
            },
            this);
        monitor->start();
        m_monitors.append(monitor);
    }
    const auto refreshNow = [this] { refresh(); };
    if (m_deps.screens)
        m_observers << connect(m_deps.screens, &ScreenSource::screensChanged, this, refreshNow);
    if (m_deps.mounts)
        m_observers << connect(m_deps.mounts, &MountEvents::mountsChanged, this, refreshNow);
    if (m_deps.applications)
        m_observers << connect(m_deps.applications, &RunningApplicationSource::didDeactivate, this,
                               &TrashMonitor::onDeactivated);
    refresh();
}

void TrashMonitor::stop()
{
    qDeleteAll(m_monitors);
    m_monitors.clear();
    for (const QMetaObject::Connection &observer : std::as_const(m_observers))
        disconnect(observer);
    m_observers.clear();
    m_isStarted = false;
}

void TrashMonitor::setState(TrashState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

QCoro::Task<> TrashMonitor::refresh()
{
    const qint64 generation = ++m_generation;
    const bool folderHasItems = m_deps.inspector->hasItems();
    if (!m_deps.counter) {
        setState(folderHasItems ? TrashState::Full : TrashState::Empty);
        co_return;
    }
    // The counter and a weak look at the monitor are held across the await: the monitor may go
    // while the file manager answers.
    const std::shared_ptr<TrashCounting> counter = m_deps.counter;
    const QPointer<TrashMonitor> self(this);
    const TrashCount answer = co_await counter->count();
    if (!self || m_generation != generation)
        co_return; // a later refresh decides
    switch (answer.kind) {
    case TrashCount::Kind::Items:
        setState(answer.count > 0 ? TrashState::Full : TrashState::Empty);
        break;
    case TrashCount::Kind::NotPermitted:
        setState(TrashState::Full);
        break;
    case TrashCount::Kind::Unavailable:
        setState(folderHasItems ? TrashState::Full : TrashState::Empty);
        break;
    }
}

} // namespace brivel
