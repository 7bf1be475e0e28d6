// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QRect>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

namespace brivel::test {

/// A test's own look at the X server, independent of the code under test and of Qt's platform:
/// its own connection to $DISPLAY (none without one), property reads, and ordinary windows of
/// another client that it destroys at the end. Include it only from files kept out of unity
/// batches.
class X11TestServer
{
public:
    X11TestServer()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
    }
    ~X11TestServer()
    {
        for (xcb_window_t window : m_windows)
            xcb_destroy_window(m_connection, window);
        if (m_connection) {
            xcb_flush(m_connection);
            xcb_disconnect(m_connection);
        }
    }
    X11TestServer(const X11TestServer &) = delete;
    X11TestServer &operator=(const X11TestServer &) = delete;

    xcb_window_t root() const { return m_root; }

    bool hasWindowManager()
    {
        return m_root != XCB_NONE && !property(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM).empty();
    }
    /// The window manager may still be starting when a test begins.
    bool waitForWindowManager()
    {
        return m_root != XCB_NONE && QTest::qWaitFor([&] { return hasWindowManager(); }, 10000);
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    /// The 32-bit items of a property; empty when it is missing or of another type.
    std::vector<uint32_t> property(xcb_window_t window, const char *name, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, 1024),
            nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->type == type && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    void setProperty(xcb_window_t window, const char *name, xcb_atom_t type,
                     const std::vector<uint32_t> &values)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
                            uint32_t(values.size()), values.data());
        xcb_flush(m_connection);
    }

    void deleteProperty(xcb_window_t window, const char *name)
    {
        xcb_delete_property(m_connection, window, atom(name));
        xcb_flush(m_connection);
    }

    /// Sets an 8-bit (text) property of `window`, such as "_NET_WM_NAME" of type "UTF8_STRING".
    void setTextProperty(xcb_window_t window, const char *name, const char *type,
                         const QByteArray &text)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), atom(type), 8,
                            uint32_t(text.size()), text.constData());
        xcb_flush(m_connection);
    }

    /// An 8-bit (text) property of any type, such as "_NET_WM_NAME" or "WM_CLASS"; empty when
    /// it is missing.
    QByteArray textProperty(xcb_window_t window, const char *name)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                             4096),
            nullptr);
        QByteArray text;
        if (reply && reply->format == 8)
            text = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        return text;
    }

    /// The children of `parent`, bottom of the stack first.
    std::vector<xcb_window_t> children(xcb_window_t parent)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
            m_connection, xcb_query_tree(m_connection, parent), nullptr);
        std::vector<xcb_window_t> found;
        if (tree) {
            const xcb_window_t *windows = xcb_query_tree_children(tree);
            found.assign(windows, windows + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return found;
    }

    /// The first viewable window under `parent` (depth first, itself included) whose WM_CLASS
    /// instance is `instance`; XCB_NONE when there is none.
    xcb_window_t viewableDescendantOfClass(xcb_window_t parent, const QByteArray &instance)
    {
        if (isViewable(parent) && textProperty(parent, "WM_CLASS").split('\0').value(0) == instance)
            return parent;
        for (xcb_window_t child : children(parent)) {
            if (const xcb_window_t found = viewableDescendantOfClass(child, instance);
                found != XCB_NONE)
                return found;
        }
        return XCB_NONE;
    }

    /// The managed windows whose _NET_WM_NAME is `name`, oldest first.
    std::vector<xcb_window_t> clientsNamed(const QByteArray &name)
    {
        std::vector<xcb_window_t> found;
        for (xcb_window_t window : clientList()) {
            if (textProperty(window, "_NET_WM_NAME") == name)
                found.push_back(window);
        }
        return found;
    }

    /// The topmost viewable override-redirect window at the root whose WM_CLASS instance is
    /// `instance`, tooltips aside: the pop-up menu a program has open. XCB_NONE when none shows.
    xcb_window_t topmostViewablePopup(const QByteArray &instance)
    {
        const xcb_atom_t tooltip = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
        const std::vector<xcb_window_t> stack = children(m_root);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, *it), nullptr);
            const bool shownAbove = attributes && attributes->override_redirect
                                    && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!shownAbove || textProperty(*it, "WM_CLASS").split('\0').value(0) != instance)
                continue;
            const auto types = property(*it, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
            if (std::find(types.begin(), types.end(), tooltip) == types.end())
                return *it;
        }
        return XCB_NONE;
    }

    /// The owner of the selection `name` ("_NET_SYSTEM_TRAY_S0"); XCB_NONE when none.
    xcb_window_t selectionOwner(const char *name)
    {
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom(name)), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
        std::free(reply);
        return owner;
    }

    /// The windows the window manager manages (`_NET_CLIENT_LIST`), oldest first.
    std::vector<uint32_t> clientList()
    {
        return property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
    }

    bool hasState(xcb_window_t window, const char *state)
    {
        const auto states = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
        return std::find(states.begin(), states.end(), atom(state)) != states.end();
    }

    /// Asks the window manager to iconify `window` (ICCCM WM_CHANGE_STATE) and waits until it is
    /// unmapped; true when it was.
    bool iconify(xcb_window_t window)
    {
        askWindowManager(window, "WM_CHANGE_STATE", {3}); // IconicState
        return QTest::qWaitFor([&] { return !isViewable(window); }, 5000);
    }

    /// `window`'s rectangle in root coordinates, without the window manager's frame.
    QRect rootGeometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t *origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect rect;
        if (geometry && origin)
            rect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return rect;
    }

    /// The largest viewable managed window whose _NET_WM_WINDOW_TYPE includes `type`
    /// ("_NET_WM_WINDOW_TYPE_DOCK"), in root coordinates; none when there is none.
    std::optional<QRect> largestViewableWindowOfType(const char *type)
    {
        const xcb_window_t window = largestViewableClientOfType(type);
        return window == XCB_NONE ? std::nullopt : std::optional<QRect>(rootGeometry(window));
    }

    /// The client window `largestViewableWindowOfType` measures; XCB_NONE when there is none.
    xcb_window_t largestViewableClientOfType(const char *type)
    {
        xcb_window_t best = XCB_NONE;
        qint64 bestArea = -1;
        const xcb_atom_t wanted = atom(type);
        for (xcb_window_t window : clientList()) {
            const auto types = property(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
            if (std::find(types.begin(), types.end(), wanted) == types.end() || !isViewable(window))
                continue;
            const QRect frame = rootGeometry(window);
            if (qint64(frame.width()) * frame.height() > bestArea) {
                best = window;
                bestArea = qint64(frame.width()) * frame.height();
            }
        }
        return best;
    }

    /// The depth of `window`'s pixels: 32 for a window with an alpha channel, 24 for an opaque
    /// one; 0 when it is gone.
    int depth(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const int depth = geometry ? geometry->depth : 0;
        std::free(geometry);
        return depth;
    }

    /// The child of the root (a window manager's frame, or a window none frames) that holds
    /// `window`; `window` itself when it is one, XCB_NONE when it is gone.
    xcb_window_t topLevelOf(xcb_window_t window)
    {
        while (window != XCB_NONE) {
            xcb_query_tree_reply_t *tree = xcb_query_tree_reply(
                m_connection, xcb_query_tree(m_connection, window), nullptr);
            const xcb_window_t parent = tree ? tree->parent : xcb_window_t(XCB_NONE);
            std::free(tree);
            if (parent == m_root || parent == XCB_NONE)
                return tree ? window : xcb_window_t(XCB_NONE);
            window = parent;
        }
        return XCB_NONE;
    }

    /// The child of the root the pointer is over now, as the X server sees it: the window that
    /// takes a click there (its input shape counts); XCB_NONE over the bare root.
    xcb_window_t topLevelUnderPointer()
    {
        xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(
            m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        const xcb_window_t child = pointer ? pointer->child : xcb_window_t(XCB_NONE);
        std::free(pointer);
        return child;
    }

    bool isManaged(xcb_window_t window)
    {
        const auto clients = property(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
        return std::find(clients.begin(), clients.end(), window) != clients.end();
    }

    bool isViewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    xcb_window_t activeWindow()
    {
        const auto active = property(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
        return active.empty() ? xcb_window_t(XCB_NONE) : active.front();
    }

    /// Where key presses go now, for a failure's message: the focus window and its name, and
    /// whether another client holds the keyboard (X then gives it every key, passive grabs too).
    QString keyboardState()
    {
        xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(
            m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = focus ? focus->focus : xcb_window_t(XCB_NONE);
        std::free(focus);
        const QString focused = window == XCB_NONE ? QStringLiteral("none")
                                : window == XCB_INPUT_FOCUS_POINTER_ROOT
                                    ? QStringLiteral("pointer root")
                                    : QStringLiteral("0x%1 \"%2\"")
                                          .arg(window, 0, 16)
                                          .arg(QString::fromUtf8(textProperty(window, "WM_NAME")));
        xcb_grab_keyboard_reply_t *grab = xcb_grab_keyboard_reply(
            m_connection,
            xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                              XCB_GRAB_MODE_ASYNC),
            nullptr);
        const bool heldElsewhere = grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        std::free(grab);
        xcb_flush(m_connection);
        return QStringLiteral("focus %1, keyboard %2")
            .arg(focused, heldElsewhere ? QStringLiteral("grabbed by another client")
                                        : QStringLiteral("free"));
    }

    /// A top-level window that claims to belong to process `pid`, shown and managed. `prepare`
    /// runs on it before it maps (to set its type, strut or opacity).
    xcb_window_t openWindow(uint32_t pid, const std::function<void(xcb_window_t)> &prepare = {})
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 100, 100, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (prepare)
            prepare(window);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        m_windows.push_back(window);
        (void)QTest::qWaitFor([&] { return isManaged(window); }, 10000); // callers check
        return window;
    }

    /// Sets `window`'s WM_CLASS to `instance` and `windowClass`.
    void setWindowClass(xcb_window_t window, const QByteArray &instance,
                        const QByteArray &windowClass)
    {
        const QByteArray value = instance + '\0' + windowClass + '\0';
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
        xcb_flush(m_connection);
    }

    /// Asks for `window` to take `rect` (root pixels), as its own program would.
    void moveResize(xcb_window_t window, const QRect &rect)
    {
        const uint32_t values[] = {uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()),
                                   uint32_t(rect.height())};
        xcb_configure_window(m_connection, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                                 | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_connection);
    }

    /// Destroys a window made by `openWindow`.
    void destroyWindow(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
        m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
    }

    void activate(xcb_window_t window)
    {
        // From a pager: honoured without focus-stealing checks.
        askWindowManager(window, "_NET_ACTIVE_WINDOW", {2});
    }

    /// Asks the window manager to close `window` (`_NET_CLOSE_WINDOW`), as its close button does.
    void close(xcb_window_t window)
    {
        askWindowManager(window, "_NET_CLOSE_WINDOW", {0, 2}); // from a pager
    }

private:
    /// Sends the window manager the client message `type` about `window` with `data`.
    void askWindowManager(xcb_window_t window, const char *type,
                          std::initializer_list<uint32_t> data)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom(type);
        std::copy(data.begin(), data.end(), message.data.data32);
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    std::vector<xcb_window_t> m_windows;
};

} // namespace brivel::test
