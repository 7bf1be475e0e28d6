// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hotkeys/KeyGrabbing.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QTimer>

#include <optional>

struct xcb_connection_t;

namespace brivel {

/// Holds one key combination on the X root window (a passive key grab, also with Caps Lock, Num
/// Lock and both held, so those locks never stop a shortcut) and reports each press, once its key
/// is released, through a native event filter on Qt's xcb connection. A combination already held by another X client,
/// or by another X11KeyGrabber of this process, is HeldElsewhere. Needs the xcb platform: on
/// any other, listen() is false. Destroying the grabber releases the keys and removes the filter.
class X11KeyGrabber final
    : public KeyGrabbing
    , public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11KeyGrabber(QObject *parent = nullptr);
    ~X11KeyGrabber() override;

    bool listen() override;
    /// Failed statuses: the X error code of the grab, or noDisplayStatus / noSuchKeyStatus.
    KeyGrabResult grab(quint32 macKeyCode, quint32 shortcutModifiers) override;
    void ungrab() override;
    bool isGrabbed() const override { return !m_keycodes.isEmpty(); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    /// The X server time of the last use any grabber of this process reported (the release that
    /// ended it; 0 before the first): the user input a window raised by the shortcut's action is
    /// activated for.
    static quint32 lastPressTime();

private:
    struct Release
    {
        quint8 keycode = 0;
        quint32 time = 0;
    };

    QList<quint16> lockVariants() const;
    void releaseHeldKey();

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    bool m_isListening = false;
    QList<quint8> m_keycodes; // every key of the keyboard that carries the keysym
    quint16 m_modifiers = 0;  // X modifier mask of the combination, locks excluded
    quint16 m_lockMask = 0;   // Caps Lock plus whichever modifier Num Lock is on
    std::optional<Release> m_lastRelease;
    bool m_held = false; // pressed, not yet released: the action waits for the release
    QTimer m_releaseTimer;
};

} // namespace brivel
