// SPDX-License-Identifier: MIT
#include "userfiles/DirectoryMonitor.h"

#include "foundation/Logging.h"
#include "platform/files/LocalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace brivel {

namespace {

// Every change of an entry of the folder, and of the folder itself; IN_ONLYDIR refuses a path
// that is not a folder.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB
                                   | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF
                                   | IN_ONLYDIR;
// In the parent, only a folder of the watched name coming back matters.
constexpr uint32_t kParentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

// Bursts such as a copy of many files are read as one change after the first, at most one
// every this long while they last.
constexpr int kBatchMilliseconds = 300;
// Once the events pause this long the burst is taken to be over and its batch is called without
// waiting out the rest of the 0.3 s, though never sooner than kEndedBatchMilliseconds after the
// last call: a file written in slow chunks still calls a few times a second, not at each chunk.
constexpr int kQuietMilliseconds = 25;
constexpr int kEndedBatchMilliseconds = 150;

} // namespace

void DirectoryChanges::add(const DirectoryChanges &later)
{
    isComplete = isComplete && later.isComplete;
    // Names say nothing more once a fresh listing is needed anyway.
    if (isComplete)
        names.unite(later.names);
    else
        names.clear();
}

DirectoryMonitor::DirectoryMonitor(QString directoryPath, ChangeHandler onChange, QObject *parent)
    : QObject(parent)
    , m_directoryPath(QDir::cleanPath(std::move(directoryPath)))
    , m_folderName(QFileInfo(m_directoryPath).fileName())
    , m_onChange(std::move(onChange))
{
    m_batch.setSingleShot(true);
    connect(&m_batch, &QTimer::timeout, this, &DirectoryMonitor::callBatch);
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, [this] {
        if (!m_batch.isActive())
            return;
        const qint64 since = sinceCall();
        if (since >= kEndedBatchMilliseconds)
            callBatch();
        else if (m_batch.remainingTime() > kEndedBatchMilliseconds - since)
            m_batch.start(int(kEndedBatchMilliseconds - since));
    });
}

qint64 DirectoryMonitor::sinceCall() const
{
    return m_sinceCall.isValid() ? m_sinceCall.elapsed() : kBatchMilliseconds;
}

void DirectoryMonitor::callBatch()
{
    m_batch.stop();
    m_quiet.stop();
    m_sinceCall.start();
    const DirectoryChanges changes = std::exchange(m_changes, DirectoryChanges());
    if (m_onChange)
        m_onChange(changes);
}

DirectoryMonitor::~DirectoryMonitor()
{
    stop();
}

void DirectoryMonitor::start()
{
    if (isRunning())
        return;
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0) {
        qCCritical(lcDesktopLayer, "Could not create a file-system event stream for %s",
                   qUtf8Printable(m_folderName));
        return;
    }
    bool watched = watchFolder();
    if (!watched && errno == ENOENT) {
        // A folder not made yet is waited for in the nearest folder above it that exists.
        watchParent();
        watched = m_parentWatch >= 0;
    }
    if (!watched) {
        qCCritical(lcDesktopLayer, "Could not start the file-system event stream for %s",
                   qUtf8Printable(m_folderName));
        ::close(m_inotify);
        m_inotify = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DirectoryMonitor::onReadable);
    qCInfo(lcDesktopLayer, "Watching %s for changes", qUtf8Printable(m_folderName));
}

void DirectoryMonitor::stop()
{
    if (!isRunning())
        return;
    m_batch.stop();
    m_quiet.stop();
    m_changes = DirectoryChanges();
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_inotify); // drops every watch with it
    m_inotify = -1;
    m_folderWatch = -1;
    m_parentWatch = -1;
}

bool DirectoryMonitor::watchFolder()
{
    const QByteArray path = QFile::encodeName(m_directoryPath);
    m_folderWatch = ::inotify_add_watch(m_inotify, path.constData(), kFolderEvents);
    return m_folderWatch >= 0;
}

void DirectoryMonitor::watchParent()
{
    if (m_parentWatch >= 0)
        ::inotify_rm_watch(m_inotify, m_parentWatch);
    QString parent = QFileInfo(m_directoryPath).absolutePath();
    while (!QFileInfo(parent).isDir() && parent != QDir::rootPath())
        parent = QFileInfo(parent).absolutePath();
    m_waitingIn = parent;
    m_parentWatch = ::inotify_add_watch(m_inotify, QFile::encodeName(parent).constData(),
                                        kParentEvents);
    if (m_parentWatch < 0) {
        qCWarning(lcDesktopLayer, "Cannot wait for %s to come back: %s",
                  qUtf8Printable(m_folderName), std::strerror(errno));
    }
}

bool DirectoryMonitor::isOnTheWay(const QString &entry) const
{
    const QString made = m_waitingIn == QDir::rootPath() ? m_waitingIn + entry
                                                         : m_waitingIn + u'/' + entry;
    return made == m_directoryPath || m_directoryPath.startsWith(made + u'/');
}

void DirectoryMonitor::scheduleChange(const DirectoryChanges &changes)
{
    m_changes.add(changes);
    // Each event puts off the end of the burst.
    m_quiet.start(kQuietMilliseconds);
    // Not restarted by later events: a steady stream of changes still calls every 0.3 s. The
    // first change after a quiet while calls at once (once the events read with it are in), so
    // it shows without waiting for a burst that may never come.
    if (m_batch.isActive())
        return;
    m_batch.start(int(std::max<qint64>(0, kBatchMilliseconds - sinceCall())));
}

void DirectoryMonitor::onReadable()
{
    bool changed = false;
    DirectoryChanges changes;
    bool folderGone = false;
    bool folderBack = false;
    // Aligned for the event headers the kernel writes into it.
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
        if (length <= 0)
            break; // EAGAIN: the queue is empty
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true; // events were lost: only a rescan knows what changed
                changes.isComplete = false;
                continue;
            }
            if (m_folderWatch >= 0 && event->wd == m_folderWatch) {
                // The kernel reports only the folder's own entries here, never what happens
                // inside a subfolder; an event without a name is the folder's own.
                changed = true;
                if (event->len > 0)
                    changes.names.insert(LocalPath::fromNative(QByteArray(event->name)));
                else
                    changes.isComplete = false;
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))
                    folderGone = true;
            } else if (m_parentWatch >= 0 && event->wd == m_parentWatch && event->len > 0
                       && isOnTheWay(QFile::decodeName(event->name))) {
                folderBack = true;
            }
        }
    }

    if (folderGone) {
        changes.isComplete = false;
        // A moved folder keeps its watch under its new name; what is watched is the path.
        ::inotify_rm_watch(m_inotify, m_folderWatch);
        m_folderWatch = -1;
        if (m_parentWatch < 0)
            watchParent();
        folderBack = folderBack || QFileInfo(m_directoryPath).isDir();
    }
    // A folder above it made: wait one level nearer, until the folder itself is there (the
    // levels below may have been made meanwhile too).
    while (folderBack && m_folderWatch < 0) {
        if (watchFolder()) {
            ::inotify_rm_watch(m_inotify, m_parentWatch);
            m_parentWatch = -1;
            changed = true;
            changes.isComplete = false;
            break;
        }
        const QString waitedIn = m_waitingIn;
        watchParent();
        if (m_parentWatch < 0 || m_waitingIn == waitedIn)
            break;
    }
    if (changed)
        scheduleChange(changes);
}

} // namespace brivel
