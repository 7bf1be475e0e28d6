// SPDX-License-Identifier: MIT
#include "ui/FirstFrameWarmup.h"

#include "platform/x11/X11ServerFence.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cstring>

namespace brivel {

namespace {

// Each writer takes a slice of at least this much, on at most this many threads.
constexpr qsizetype kSliceBytes = 2 * 1024 * 1024;
constexpr int kWriters = 4;
// How long a window's next paint waits for the server to copy its first frame at most, how soon
// after that frame a paint still counts as the next one, and how often the wait looks.
constexpr int kLongestHoldMs = 100;
constexpr int kNextPaintMs = 250;
constexpr int kHoldCheckMs = 2;

// Events a window receives between being shown and being mapped that neither draw into its
// pixel memory nor let it go; any other event first waits for the writes.
bool leavesPixelsAlone(QEvent::Type type)
{
    switch (type) {
    case QEvent::Show:
    case QEvent::ShowToParent:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::LayoutRequest:
    case QEvent::Move:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::DynamicPropertyChange:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::CursorChange:
    case QEvent::ZOrderChange:
    case QEvent::WindowStateChange:
    case QEvent::UpdateLater:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::Timer:
    case QEvent::MetaCall:
        return true;
    default:
        return false;
    }
}

} // namespace

FirstFrameWarmup::FirstFrameWarmup(QObject *parent)
    : QObject(parent)
{
    m_writers.setMaxThreadCount(kWriters);
    m_heldPaints.setInterval(kHoldCheckMs);
    connect(&m_heldPaints, &QTimer::timeout, this, &FirstFrameWarmup::releaseHeldPaints);
    QCoreApplication::instance()->installEventFilter(this);
}

FirstFrameWarmup::~FirstFrameWarmup()
{
    m_writers.waitForDone();
}

bool FirstFrameWarmup::isReadying(const QWidget *window) const
{
    return m_readying.contains(window);
}

bool FirstFrameWarmup::isHoldingPaint(const QWidget *window) const
{
    const auto it = m_firstFrames.constFind(window);
    return it != m_firstFrames.constEnd() && it->copied;
}

bool FirstFrameWarmup::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Posted again once the server has copied the first frame.
    if (type == QEvent::UpdateRequest && !m_firstFrames.isEmpty() && holdsPaint(watched))
        return true;
    if (!m_readying.isEmpty() && !leavesPixelsAlone(type)) {
        const QObject *widget = m_widgetOf.value(watched, watched);
        if (const auto it = m_readying.find(widget); it != m_readying.end()) {
            waitForWrites(*it);
            // A new size is readied again below; anything else draws the frame or ends the window.
            if (type != QEvent::Resize)
                forget(widget);
        }
    }
    switch (type) {
    case QEvent::Show:
    case QEvent::Resize:
        // A window coming back from minimized is shown by the window system (a spontaneous
        // show): its pixel memory holds its last frame, which Qt puts back on screen without
        // painting again, so that memory must be left as it is.
        if (type == QEvent::Show && event->spontaneous())
            break;
        if (watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isVisible())
                ready(*widget);
        }
        break;
    default:
        break;
    }
    // The first expose draws the first frame and sends it to the server.
    if (type == QEvent::Expose && !m_unexposed.isEmpty() && watched->isWindowType()
        && static_cast<QWindow *>(watched)->isExposed()) {
        for (auto it = m_unexposed.begin(); it != m_unexposed.end();) {
            QWidget *window = it.value();
            if (window && window->windowHandle() != watched) {
                ++it;
                continue;
            }
            if (window) {
                FirstFrame &frame = m_firstFrames[it.key()];
                frame.window = window;
                frame.sinceSent.start();
            }
            it = m_unexposed.erase(it); // gone windows leave as well
        }
    }
    if ((type == QEvent::Expose || type == QEvent::Resize || type == QEvent::Move)
        && watched->isWindowType() && static_cast<QWindow *>(watched)->isTopLevel()) {
        readFrameMargins();
    }
    return false;
}

void FirstFrameWarmup::ready(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    QWindow *handle = window.windowHandle();
    if (!store || !handle || handle->isExposed() || window.size().isEmpty())
        return;
    if (const auto it = m_readying.constFind(&window);
        it != m_readying.constEnd() && it->size == window.size())
        return;
    if (!isLarge(window))
        return;
    const auto [bits, bytes] = pixelMemory(window);
    Readying &readying = m_readying[&window];
    readying.size = window.size();
    m_widgetOf.insert(handle, &window);
    m_unexposed.insert(&window, &window);
    if (!bits)
        return;

    // What the memory holds before the first frame is never shown: the frame covers it.
    const qsizetype slice = std::max(kSliceBytes, (bytes + kWriters - 1) / kWriters);
    for (qsizetype offset = 0; offset < bytes; offset += slice) {
        const qsizetype length = std::min(slice, bytes - offset);
        readying.writes.append(QtConcurrent::run(&m_writers, [start = bits + offset, length] {
            std::memset(start, 0, size_t(length));
        }));
    }
}

void FirstFrameWarmup::makePixelMemory(QWidget &window)
{
    (void)pixelMemory(window);
}

std::pair<uchar *, qsizetype> FirstFrameWarmup::pixelMemory(QWidget &window)
{
    QBackingStore *store = window.backingStore();
    if (!store || !window.windowHandle() || !isLarge(window))
        return {};
    // The store keeps this memory for the first frame: the repaint asks for the same size.
    store->resize(window.size());
    store->beginPaint(QRegion());
    QPaintDevice *device = store->paintDevice();
    std::pair<uchar *, qsizetype> memory;
    if (device && device->devType() == QInternal::Image) {
        auto *image = static_cast<QImage *>(device);
        memory = {image->bits(), image->sizeInBytes()};
    }
    store->endPaint();
    return memory;
}

bool FirstFrameWarmup::isLarge(const QWidget &window)
{
    const qreal ratio = window.windowHandle()->devicePixelRatio();
    return qsizetype(window.width() * ratio) * qsizetype(window.height() * ratio) * 4
           >= minimumBytes;
}

bool FirstFrameWarmup::holdsPaint(QObject *window)
{
    const auto it = m_firstFrames.find(window);
    if (it == m_firstFrames.end())
        return false;
    FirstFrame &frame = *it;
    if (frame.window != window || frame.sinceSent.elapsed() > kNextPaintMs) {
        m_firstFrames.erase(it);
        return false;
    }
    if (!frame.copied) {
        // Answered once the server has carried out everything sent before: the frame included.
        frame.copied = std::make_shared<X11ServerFence>();
        frame.sinceHeld.start();
    }
    if (frame.copied->isPassed() || frame.sinceHeld.elapsed() >= kLongestHoldMs) {
        m_firstFrames.erase(it);
        return false;
    }
    if (!m_heldPaints.isActive())
        m_heldPaints.start();
    return true;
}

void FirstFrameWarmup::releaseHeldPaints()
{
    bool holding = false;
    for (auto it = m_firstFrames.begin(); it != m_firstFrames.end();) {
        FirstFrame &frame = *it;
        if (!frame.window) {
            it = m_firstFrames.erase(it);
            continue;
        }
        if (frame.copied
            && (frame.copied->isPassed() || frame.sinceHeld.elapsed() >= kLongestHoldMs)) {
            QCoreApplication::postEvent(frame.window, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
            it = m_firstFrames.erase(it);
            continue;
        }
        holding = holding || frame.copied;
        ++it;
    }
    if (!holding)
        m_heldPaints.stop();
}

void FirstFrameWarmup::waitForWrites(Readying &readying)
{
    for (QFuture<void> &write : readying.writes)
        write.waitForFinished();
    readying.writes.clear();
}

void FirstFrameWarmup::forget(const QObject *widget)
{
    m_readying.remove(widget);
    m_widgetOf.removeIf([widget](const auto &entry) { return entry.value() == widget; });
}

void FirstFrameWarmup::readFrameMargins()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (window->isVisible() && window->handle())
            (void)window->frameMargins();
    }
}

} // namespace brivel
