// SPDX-License-Identifier: MIT
#include "platform/x11/X11ShowDesktop.h"

#include "platform/x11/X11Keysyms.h"
#include "platform/x11/X11Properties_p.h"

#include <QCoreApplication>
#include <QList>
#include <QSocketNotifier>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

// X headers last: they define macros (None, Bool, Status, KeyPress…) that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace brivel {

namespace {

// The stored event-flag bits and the key that produces each here. Caps lock, the numeric-pad and
// help bits and the function-key flag describe the key rather than a held modifier.
constexpr std::pair<quint64, KeySym> kModifiers[] = {
    {0x40000, XK_Control_L}, // control
    {0x80000, XK_Alt_L},     // option
    {0x20000, XK_Shift_L},   // shift
    {0x100000, XK_Super_L},  // command
};

constexpr uint32_t kIconicState = 3; // ICCCM WM_STATE value

} // namespace

struct X11ShowDesktop::Private
{
    xcb_connection_t *connection = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool hasEwmh = false;
    int screen = 0;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    QSocketNotifier *notifier = nullptr;

    // XTest is only reachable through Xlib here, so key presses get their own display, opened
    // when first needed.
    mutable Display *display = nullptr;
    mutable bool displayTried = false;
    mutable bool hasXTest = false;

    // Windows iconified by hideOtherApplications, bottom of the stack first.
    std::vector<xcb_window_t> hidden;
    // Of those, the ones the window manager has not been seen to iconify yet.
    std::vector<xcb_window_t> hidePending;

    ~Private()
    {
        delete notifier; // before its socket goes away with the connection
        if (display)
            XCloseDisplay(display);
        if (hasEwmh)
            xcb_ewmh_connection_wipe(&ewmh);
        if (connection)
            xcb_disconnect(connection);
    }

    bool isUp() const
    {
        return hasEwmh && root != XCB_NONE && !xcb_connection_has_error(connection);
    }

    // The 32-bit items of a property; none when the window is gone, empty when the property is
    // missing or of another type.
    std::optional<std::vector<uint32_t>> property32(xcb_window_t window, xcb_atom_t property,
                                                    xcb_atom_t type) const
    {
        return property32Reply(xcb_get_property(connection, 0, window, property, type, 0, 4096),
                               type);
    }

    std::optional<std::vector<uint32_t>> property32Reply(xcb_get_property_cookie_t cookie,
                                                         xcb_atom_t type) const
    {
        xcb_generic_error_t *error = nullptr;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
        std::free(error);
        if (!reply)
            return std::nullopt;
        std::vector<uint32_t> values;
        if (reply->type == type && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    static bool contains(const std::optional<std::vector<uint32_t>> &values, uint32_t value)
    {
        return values && std::find(values->begin(), values->end(), value) != values->end();
    }

    bool supports(xcb_atom_t atom) const
    {
        return contains(property32(root, ewmh._NET_SUPPORTED, XCB_ATOM_ATOM), atom);
    }

    bool isShowingDesktop() const
    {
        const auto showing = property32(root, ewmh._NET_SHOWING_DESKTOP, XCB_ATOM_CARDINAL);
        return showing && !showing->empty() && showing->front() != 0;
    }

    bool isHidden(const std::optional<std::vector<uint32_t>> &state) const
    {
        return contains(state, ewmh._NET_WM_STATE_HIDDEN);
    }

    // A client message to the window manager about `window`, the way EWMH and ICCCM ask for.
    void sendToRoot(xcb_window_t window, xcb_atom_t type, uint32_t value) const
    {
        x11props::sendToRoot(connection, root, window, type, value);
    }

    bool openDisplay() const
    {
        if (!displayTried) {
            displayTried = true;
            display = XOpenDisplay(nullptr);
            int event = 0, error = 0, major = 0, minor = 0;
            hasXTest = display && XTestQueryExtension(display, &event, &error, &major, &minor);
        }
        return hasXTest;
    }
};

X11ShowDesktop::X11ShowDesktop(QObject *parent)
    : OtherAppsHiding(parent)
    , d(std::make_unique<Private>())
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    d->connection = xcb_connect(nullptr, &d->screen);
    if (xcb_connection_has_error(d->connection))
        return;
    xcb_intern_atom_cookie_t changeState = xcb_intern_atom(d->connection, 0, 15, "WM_CHANGE_STATE");
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(d->connection, &d->ewmh);
    d->hasEwmh = xcb_ewmh_init_atoms_replies(&d->ewmh, cookies, nullptr);
    if (xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(d->connection, changeState,
                                                               nullptr)) {
        d->wmChangeState = reply->atom;
        std::free(reply);
    }
    if (!d->hasEwmh || d->screen < 0 || d->screen >= d->ewmh.nb_screens)
        return;
    d->root = d->ewmh.screens[d->screen]->root;

    // Activations show up as changes of the root's _NET_ACTIVE_WINDOW. Other clients' selections
    // on the root are not affected: each client has its own event mask.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(d->connection, d->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d->connection);
    d->notifier = new QSocketNotifier(xcb_get_file_descriptor(d->connection), QSocketNotifier::Read,
                                      this);
    connect(d->notifier, &QSocketNotifier::activated, this, [this] { drainEvents(); });
}

X11ShowDesktop::~X11ShowDesktop() = default;

bool X11ShowDesktop::isConnected() const
{
    return d->isUp();
}

bool X11ShowDesktop::toggleShowingDesktop()
{
    if (!d->isUp() || !d->supports(d->ewmh._NET_SHOWING_DESKTOP))
        return false;
    requestShowingDesktop(!d->isShowingDesktop());
    return true;
}

bool X11ShowDesktop::leaveShowingDesktop()
{
    if (!d->isUp() || !d->supports(d->ewmh._NET_SHOWING_DESKTOP) || !d->isShowingDesktop())
        return false;
    requestShowingDesktop(false);
    return true;
}

void X11ShowDesktop::requestShowingDesktop(bool showing)
{
    // Sent by hand: xcb-ewmh's request helper names no window in the message, and window
    // managers (openbox among them) only take root messages that name the root.
    d->sendToRoot(d->root, d->ewmh._NET_SHOWING_DESKTOP, showing ? 1 : 0);
    xcb_flush(d->connection);
    // Replies read above may have pulled events into xcb's queue without waking the notifier.
    QMetaObject::invokeMethod(
        this, [this] { drainEvents(); }, Qt::QueuedConnection);
}

bool X11ShowDesktop::canPost() const
{
    return d->openDisplay();
}

bool X11ShowDesktop::post(quint16 keyCode, quint64 modifierFlags)
{
    if (!d->openDisplay())
        return false;
    // The same key table as the global hot keys use, so a shortcut means the same key in both.
    const KeySym sym = x11KeysymForMacKeyCode(keyCode);
    if (sym == NoSymbol)
        return false;
    const KeyCode main = XKeysymToKeycode(d->display, sym);
    if (main == 0)
        return false;
    QList<KeyCode> held;
    for (const auto &[flag, sym] : kModifiers) {
        if (!(modifierFlags & flag))
            continue;
        const KeyCode modifier = XKeysymToKeycode(d->display, sym);
        // Without the modifier the press would be a different shortcut: send nothing.
        if (modifier == 0)
            return false;
        held.append(modifier);
    }
    for (KeyCode modifier : std::as_const(held))
        XTestFakeKeyEvent(d->display, modifier, True, CurrentTime);
    XTestFakeKeyEvent(d->display, main, True, CurrentTime);
    XTestFakeKeyEvent(d->display, main, False, CurrentTime);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        XTestFakeKeyEvent(d->display, *it, False, CurrentTime);
    XSync(d->display, False);
    return true;
}

bool X11ShowDesktop::hideOtherApplications()
{
    if (!d->isUp() || d->wmChangeState == XCB_NONE)
        return false;
    const auto supported = d->property32(d->root, d->ewmh._NET_SUPPORTED, XCB_ATOM_ATOM);
    if (!Private::contains(supported, d->ewmh._NET_CLIENT_LIST))
        return false;
    // Stacking order, bottom first, so that bringing the windows back in the same order leaves
    // the one that was on top on top again.
    const bool stacking = Private::contains(supported, d->ewmh._NET_CLIENT_LIST_STACKING);
    const auto clients = d->property32(
        d->root, stacking ? d->ewmh._NET_CLIENT_LIST_STACKING : d->ewmh._NET_CLIENT_LIST,
        XCB_ATOM_WINDOW);
    if (!clients)
        return false;

    struct Client
    {
        xcb_window_t window;
        xcb_get_property_cookie_t pid, type, state;
    };
    std::vector<Client> pending;
    for (xcb_window_t window : *clients) {
        pending.push_back({window, xcb_ewmh_get_wm_pid(&d->ewmh, window),
                           xcb_ewmh_get_wm_window_type(&d->ewmh, window),
                           xcb_ewmh_get_wm_state(&d->ewmh, window)});
    }
    const auto ownPid = uint32_t(QCoreApplication::applicationPid());
    for (const Client &client : pending) {
        const auto pid = d->property32Reply(client.pid, XCB_ATOM_CARDINAL);
        const auto type = d->property32Reply(client.type, XCB_ATOM_ATOM);
        const auto state = d->property32Reply(client.state, XCB_ATOM_ATOM);
        if (!pid || !type || !state)
            continue; // gone meanwhile
        if (!pid->empty() && pid->front() == ownPid)
            continue;
        // Panels and other desktops belong to the session, not to an app; a window that is hidden
        // already must not be brought back by unhideApplications.
        if (Private::contains(type, d->ewmh._NET_WM_WINDOW_TYPE_DOCK)
            || Private::contains(type, d->ewmh._NET_WM_WINDOW_TYPE_DESKTOP) || d->isHidden(state))
            continue;
        d->sendToRoot(client.window, d->wmChangeState, kIconicState);
        if (std::find(d->hidden.begin(), d->hidden.end(), client.window) == d->hidden.end())
            d->hidden.push_back(client.window);
        if (std::find(d->hidePending.begin(), d->hidePending.end(), client.window)
            == d->hidePending.end())
            d->hidePending.push_back(client.window);
    }
    xcb_flush(d->connection);
    QMetaObject::invokeMethod(
        this, [this] { drainEvents(); }, Qt::QueuedConnection);
    return true;
}

void X11ShowDesktop::unhideApplications()
{
    const std::vector<xcb_window_t> windows = std::exchange(d->hidden, {});
    d->hidePending.clear();
    if (!d->isUp())
        return;
    std::vector<xcb_get_property_cookie_t> states;
    for (xcb_window_t window : windows)
        states.push_back(xcb_ewmh_get_wm_state(&d->ewmh, window));
    for (size_t i = 0; i < windows.size(); ++i) {
        // Mapping an iconic window asks the window manager to show it again (ICCCM 4.1.4);
        // windows closed or brought back by the user meanwhile are left alone.
        if (d->isHidden(d->property32Reply(states[i], XCB_ATOM_ATOM)))
            xcb_map_window(d->connection, windows[i]);
    }
    xcb_flush(d->connection);
    QMetaObject::invokeMethod(
        this, [this] { drainEvents(); }, Qt::QueuedConnection);
}

void X11ShowDesktop::drainEvents()
{
    if (!d->isUp()) {
        if (d->notifier)
            d->notifier->setEnabled(false);
        return;
    }
    bool activeChanged = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(d->connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            activeChanged |= notify->window == d->root
                             && notify->atom == d->ewmh._NET_ACTIVE_WINDOW;
        }
        std::free(event); // errors of requests to windows that went away end here too
    }
    if (!activeChanged)
        return;

    // A window still waiting for the window manager to iconify it can receive focus on the way;
    // that is the same hand-over, not an activation. Windows seen hidden (or gone) at any focus
    // change since count normally again, so the user bringing one back does end the reveal.
    std::erase_if(d->hidePending, [this](xcb_window_t pending) {
        const auto pendingState = d->property32(pending, d->ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
        return !pendingState || d->isHidden(pendingState);
    });
    const auto active = d->property32(d->root, d->ewmh._NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
    // No active window is not an activation. Nor is focus passing through a window that is
    // iconic by now: window managers hand focus on while hideOtherApplications works through
    // the list, and that must not count as the user bringing an app forward.
    if (!active || active->empty() || active->front() == XCB_NONE)
        return;
    const xcb_window_t window = active->front();
    if (std::find(d->hidePending.begin(), d->hidePending.end(), window) != d->hidePending.end())
        return;
    const auto state = d->property32(window, d->ewmh._NET_WM_STATE, XCB_ATOM_ATOM);
    if (!state || d->isHidden(state))
        return;
    const auto pid = d->property32(window, d->ewmh._NET_WM_PID, XCB_ATOM_CARDINAL);
    Q_EMIT applicationActivated(pid && !pid->empty() ? qint64(pid->front()) : 0);
}

} // namespace brivel
