// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <utility>

namespace brivel::test {

/// The pixels of `area` of the screen as the X server shows them now (empty for an empty area).
inline QImage screenArea(const QRect &area)
{
    if (area.isEmpty())
        return {};
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

/// Waits until `look` has shown the same picture for `stillMs` on end, and `ready` (when given)
/// holds for it: a window drawn, a fade, a glide or a slide over. False when it is still moving,
/// or not ready, after `timeoutMs`. Looks a frame's worth apart, not at every turn of the event
/// loop: a look grabs the screen, and the machine is shared.
inline bool waitUntilStill(const std::function<QImage()> &look, int timeoutMs,
                           const std::function<bool(const QImage &)> &ready = {}, int stillMs = 300)
{
    constexpr int lookEveryMs = 40;
    QImage last = look();
    QElapsedTimer still;
    still.start();
    QElapsedTimer sinceLook;
    sinceLook.start();
    return QTest::qWaitFor(
        [&] {
            if (sinceLook.elapsed() < lookEveryMs)
                return false;
            sinceLook.restart();
            QImage now = look();
            if (now != last) {
                last = std::move(now);
                still.restart();
                return false;
            }
            return still.elapsed() >= stillMs && !last.isNull() && (!ready || ready(last));
        },
        timeoutMs);
}

/// Waits until `area` of the screen stands still (see waitUntilStill).
inline bool waitUntilAreaStill(const QRect &area, int timeoutMs, int stillMs = 300)
{
    return waitUntilStill([&] { return screenArea(area); }, timeoutMs, {}, stillMs);
}

/// The window the X server gives the keys to now, as this process's display connection reads it.
inline xcb_window_t focusWindow()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return XCB_NONE;
    xcb_connection_t *connection = x11->connection();
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(
        connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    return window;
}

} // namespace brivel::test
