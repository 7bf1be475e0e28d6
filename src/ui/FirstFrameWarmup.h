// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QThreadPool>
#include <QTimer>

#include <memory>
#include <utility>

class QWidget;

namespace brivel {

class X11ServerFence;

/// Readies a window's first frame while the window manager is still mapping it, so that drawing
/// that frame is a short turn of the event loop:
/// - a large window's pixel memory is made as the window is shown and written once on worker
///   threads: the first write to each page of fresh memory faults, which for a screen-sized
///   window costs tens of milliseconds on the thread that draws;
/// - before a window handles its first geometry or expose, the frame margins of every shown
///   window are read. Qt reads them at that moment anyway, one round trip per window; made after
///   another window's large frame went to the X server, such a round trip waits until the server
///   has copied that frame;
/// - a large window's next paint after its first frame waits, in the event loop, until the
///   server has copied that frame: Qt would otherwise block the app in a round trip before
///   painting over memory the server may still be reading.
/// Watches the application's events from its construction. Main thread.
class FirstFrameWarmup final : public QObject
{
    Q_OBJECT
public:
    /// Windows whose pixels take less memory than this are drawn at once without help.
    static constexpr qsizetype minimumBytes = 256 * 1024;

    explicit FirstFrameWarmup(QObject *parent = nullptr);
    /// Waits for the writes still running: the windows' memory may go with them.
    ~FirstFrameWarmup() override;

    /// Makes a large window's pixel memory ahead of its showing, its native window made: the
    /// showing finds it made, and the X server made its part while the event loop waited.
    static void makePixelMemory(QWidget &window);

    /// Whether the window is shown and readied, its first frame not drawn yet (for tests).
    bool isReadying(const QWidget *window) const;
    /// Whether the window's next paint waits for the server to copy its first frame (for tests).
    bool isHoldingPaint(const QWidget *window) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// A shown window before its first frame: the size its memory was made for, and the writes.
    struct Readying
    {
        QSize size;
        QList<QFuture<void>> writes;
    };

    /// A window whose first frame went to the server, until its next paint.
    struct FirstFrame
    {
        QPointer<QWidget> window;
        std::shared_ptr<X11ServerFence> copied; // sent at the next paint, which it holds
        QElapsedTimer sinceSent;
        QElapsedTimer sinceHeld;
    };

    void ready(QWidget &window);
    /// The window's pixel memory for its present size, made if need be; empty for a window too
    /// small to need help, without a store, or whose store is no image in memory.
    static std::pair<uchar *, qsizetype> pixelMemory(QWidget &window);
    /// Whether the window's pixels, its native window made, take `minimumBytes` or more.
    static bool isLarge(const QWidget &window);
    /// Whether the paint `window` asks for now must wait for its first frame to be copied.
    bool holdsPaint(QObject *window);
    void releaseHeldPaints();
    void waitForWrites(Readying &readying);
    void forget(const QObject *widget);
    static void readFrameMargins();

    QThreadPool m_writers;
    QHash<const QObject *, Readying> m_readying;           // by widget
    QHash<const QObject *, const QObject *> m_widgetOf;    // QWindow -> its widget
    QHash<const QObject *, QPointer<QWidget>> m_unexposed; // readied, before their first expose
    QHash<const QObject *, FirstFrame> m_firstFrames;      // by widget
    QTimer m_heldPaints;                                   // looks whether the server has copied
};

} // namespace brivel
