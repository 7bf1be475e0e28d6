// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QTest>
#include <QtGlobal>

#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// Xlib last: its macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brivel::test {

// Another program on the same display: presses keys through XTest (on an Xlib connection) and
// holds key grabs (on an xcb connection) of its own.
class X11OtherClient
{
public:
    X11OtherClient()
        : m_display(XOpenDisplay(nullptr))
        , m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~X11OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
        xcb_disconnect(m_connection);
    }

    bool isOpen() const { return m_display && !xcb_connection_has_error(m_connection); }

    void keyDown(KeySym key) { fake(key, True); }
    void keyUp(KeySym key) { fake(key, False); }
    /// Presses the keys in order and releases them in reverse.
    void chord(std::initializer_list<KeySym> keys)
    {
        for (const KeySym key : keys)
            keyDown(key);
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            keyUp(*it);
    }

    /// Moves the pointer to `x`, `y` (root pixels).
    void movePointer(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XSync(m_display, False);
    }
    /// Moves the pointer to `x`, `y` and clicks `button` (the first unless told) there.
    void click(int x, int y, unsigned int button = 1)
    {
        movePointer(x, y);
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        XSync(m_display, False);
    }

    /// Presses the first button at `from`, moves to `to` in `steps` even steps, a short pause
    /// after each so the receiver sees a drag, and releases it there.
    void drag(QPoint from, QPoint to, int steps = 12)
    {
        movePointer(from.x(), from.y());
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XSync(m_display, False);
        QTest::qWait(50); // the receiver takes the press before the moves (no sign of it here)
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            movePointer(at.x(), at.y());
            QTest::qWait(30); // moves that come together reach the receiver as the last alone
        }
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XSync(m_display, False);
    }

    /// The window the server gives the keys to now.
    xcb_window_t inputFocus() const
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(
            m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return focus;
    }

    /// True when the grab of `key` with exactly `modifiers` (an X mask) succeeded.
    bool grab(xcb_keysym_t key, quint16 modifiers)
    {
        const xcb_keycode_t keycode = keycodeFor(key);
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 0, root(), modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return !error;
    }
    /// Returns once the server has let go of the grab.
    void ungrab(xcb_keysym_t key, quint16 modifiers)
    {
        const xcb_void_cookie_t cookie = xcb_ungrab_key_checked(m_connection, keycodeFor(key),
                                                                root(), modifiers);
        std::free(xcb_request_check(m_connection, cookie));
    }

private:
    void fake(KeySym key, int down)
    {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, key), down, CurrentTime);
        XSync(m_display, False);
    }
    xcb_window_t root() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    xcb_keycode_t keycodeFor(xcb_keysym_t key) const
    {
        xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(m_connection);
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, key);
        const xcb_keycode_t keycode = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return keycode;
    }

    Display *m_display;
    xcb_connection_t *m_connection;
};

} // namespace brivel::test
