// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace brivel {

/// Whether a compositing manager runs on the app's X screen: one holds the screen's
/// `_NET_WM_CM_Sn` selection. Without one, X gives a window with an alpha channel (a 32-bit
/// visual) no blending: its clear pixels show black on screen and in every capture read through
/// the root window. Windows that want to be see-through therefore ask for an alpha channel only
/// while `isRunning`, and take the other kind of window when `runningChanged` tells them a
/// compositing manager started or stopped.
///
/// One for the app (`instance`), made on first use; it follows the selection's owner through
/// XFixes events on Qt's own connection. Off X11 nothing composites for us and it stays not
/// running. Main thread.
class X11CompositorWatch final
    : public QObject
    , public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    static X11CompositorWatch &instance();

    bool isRunning() const { return m_running; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void runningChanged(bool running);

private:
    X11CompositorWatch();
    ~X11CompositorWatch() override;
    /// Reads the selection's owner anew.
    bool readRunning() const;

    bool m_running = false;
    quint32 m_selection = 0;         // the `_NET_WM_CM_Sn` atom; 0 off X11
    int m_selectionNotifyEvent = -1; // XFixes' SelectionNotify event code; -1 without XFixes
};

} // namespace brivel
