// SPDX-License-Identifier: MIT
#pragma once

#include "platform/input/GlobalMouseMonitor.h"

struct xcb_connection_t;
struct _XCBKeySymbols;

class QSocketNotifier;

namespace brivel {

/// Watches mouse presses (and, when asked, pointer moves and key presses) on the whole X display
/// through XInput 2 raw events selected on the root window of a connection of its own: raw
/// events reach the root whoever the input goes to, and selecting them grabs nothing, so every
/// press and key still reaches its window. A raw event carries no position; the pointer's
/// position when the event is read stands for it, and the moves read together are told once.
/// Works only while the app runs on X11 with XInput 2.2 or later on $DISPLAY; `start` is false
/// otherwise. Main thread.
class X11GlobalMouseMonitor final : public GlobalMouseMonitor
{
    Q_OBJECT
public:
    explicit X11GlobalMouseMonitor(QObject *parent = nullptr);
    ~X11GlobalMouseMonitor() override;

    bool start() override;
    void stop() override;
    bool isActive() const override { return m_isActive; }

private:
    bool openConnection();
    void selectRawEvents(bool on);
    void readEvents();

    xcb_connection_t *m_connection = nullptr;
    _XCBKeySymbols *m_keySymbols = nullptr; // made on the first start that watches keys
    quint32 m_root = 0;
    quint8 m_inputOpcode = 0; // XInput's major opcode: its events carry it as their extension
    QSocketNotifier *m_notifier = nullptr;
    bool m_isActive = false;
    bool m_isUnavailable = false; // no X11, no XInput 2.2: never tried again
};

} // namespace brivel
