// SPDX-License-Identifier: MIT
#include "platform/x11/X11KeyGrabber.h"

#include "platform/x11/X11Keysyms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>

#include <chrono>
#include <cstdlib>
#include <memory>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// Xlib last: its macros (None, Bool, KeyPress …) would clash with the headers above.
#include <X11/Xlib.h>

namespace brivel {
namespace {

constexpr quint16 kKeyModifiers = 0xff; // Shift, Lock, Control, Mod1 … Mod5; not the buttons

// X lets a client grab the same combination twice, the second grab silently replacing the first;
// two of our grabbers would then share one grab and either one's ungrab would drop the other's.
// Keeping the process's held combinations here makes the second one HeldElsewhere instead.
QSet<quint32> &heldInProcess()
{
    static QSet<quint32> held;
    return held;
}

quint32 s_lastPressTime = 0;

// How long a release waits for the press auto-repeat sends with it before it counts as the end
// of the press. Both leave the server together; the wait only covers their reading.
constexpr std::chrono::milliseconds kRepeatPressWait{20};

quint32 heldKey(quint8 keycode, quint16 modifiers)
{
    return (quint32(keycode) << 16) | modifiers;
}

struct KeySymbolsDeleter
{
    void operator()(xcb_key_symbols_t *symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, KeySymbolsDeleter>;

// The keyboard's table of keysyms, shared by every grabber: the server sends the whole table
// each time it is asked, a large round trip. Dropped when the server announces a new mapping.
struct SharedKeySymbols
{
    xcb_connection_t *connection = nullptr;
    KeySymbols table;
};

SharedKeySymbols &sharedKeySymbols()
{
    static SharedKeySymbols shared;
    return shared;
}

xcb_key_symbols_t *keySymbolsFor(xcb_connection_t *connection)
{
    SharedKeySymbols &shared = sharedKeySymbols();
    if (!shared.table || shared.connection != connection) {
        shared.table.reset(xcb_key_symbols_alloc(connection));
        shared.connection = connection;
    }
    return shared.table.get();
}

QList<quint8> keycodesFor(xcb_key_symbols_t *symbols, xcb_keysym_t keysym)
{
    QList<quint8> keycodes;
    if (xcb_keycode_t *found = xcb_key_symbols_get_keycode(symbols, keysym)) {
        for (xcb_keycode_t *code = found; *code != XCB_NO_SYMBOL; ++code) {
            if (!keycodes.contains(*code))
                keycodes.append(*code);
        }
        std::free(found);
    }
    return keycodes;
}

// Num Lock sits on whichever modifier the keymap puts it (Mod2 almost always); ask the server.
quint16 numLockMask(xcb_connection_t *connection, xcb_key_symbols_t *symbols)
{
    const QList<quint8> numLockKeys = keycodesFor(symbols, XK_Num_Lock);
    if (numLockKeys.isEmpty())
        return 0;
    xcb_get_modifier_mapping_reply_t *reply = xcb_get_modifier_mapping_reply(
        connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!reply)
        return 0;
    quint16 mask = 0;
    const xcb_keycode_t *map = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (numLockKeys.contains(map[modifier * perModifier + i])) {
                mask = quint16(1u << modifier);
                break;
            }
        }
    }
    std::free(reply);
    return mask;
}

} // namespace

X11KeyGrabber::X11KeyGrabber(QObject *parent)
    : KeyGrabbing(parent)
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kRepeatPressWait);
    connect(&m_releaseTimer, &QTimer::timeout, this, &X11KeyGrabber::releaseHeldKey);
}

X11KeyGrabber::~X11KeyGrabber()
{
    // Without the application its X connection is closed already, which released every grab.
    if (!qGuiApp)
        return;
    ungrab();
    if (m_isListening)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11KeyGrabber::listen()
{
    if (m_isListening)
        return true;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    m_connection = x11->connection();
    // Qt works on the display's default screen; its root is the one to grab on.
    int screen = x11->display() ? XDefaultScreen(x11->display()) : 0;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (; screen > 0 && screens.rem > 1; --screen)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_isListening = true;
    return true;
}

QList<quint16> X11KeyGrabber::lockVariants() const
{
    QList<quint16> variants{0, XCB_MOD_MASK_LOCK};
    if (const quint16 numLock = m_lockMask & ~XCB_MOD_MASK_LOCK) {
        variants.append(numLock);
        variants.append(numLock | XCB_MOD_MASK_LOCK);
    }
    return variants;
}

KeyGrabResult X11KeyGrabber::grab(quint32 macKeyCode, quint32 shortcutModifiers)
{
    ungrab();
    if (!m_isListening)
        return {KeyGrabResult::Outcome::Failed, noDisplayStatus};
    const xcb_keysym_t keysym = x11KeysymForMacKeyCode(macKeyCode);
    if (keysym == XCB_NO_SYMBOL)
        return {KeyGrabResult::Outcome::Failed, noSuchKeyStatus};

    xcb_key_symbols_t *symbols = keySymbolsFor(m_connection);
    const QList<quint8> keycodes = keycodesFor(symbols, keysym);
    if (keycodes.isEmpty())
        return {KeyGrabResult::Outcome::Failed, noSuchKeyStatus};
    const quint16 modifiers = x11ModifiersForShortcut(shortcutModifiers);
    for (const quint8 keycode : keycodes) {
        if (heldInProcess().contains(heldKey(keycode, modifiers)))
            return {KeyGrabResult::Outcome::HeldElsewhere, 0};
    }
    m_lockMask = XCB_MOD_MASK_LOCK | numLockMask(m_connection, symbols);

    QList<xcb_void_cookie_t> cookies;
    for (const quint8 keycode : keycodes) {
        for (const quint16 lock : lockVariants())
            cookies.append(xcb_grab_key_checked(m_connection, 0, m_root, modifiers | lock, keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    int errorCode = 0;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            if (!errorCode)
                errorCode = error->error_code;
            std::free(error);
        }
    }

    m_keycodes = keycodes;
    m_modifiers = modifiers;
    if (errorCode) {
        // Give back the variants that did succeed; an ungrab never touches another client's grab.
        ungrab();
        if (errorCode == XCB_ACCESS)
            return {KeyGrabResult::Outcome::HeldElsewhere, 0};
        return {KeyGrabResult::Outcome::Failed, errorCode};
    }
    for (const quint8 keycode : keycodes)
        heldInProcess().insert(heldKey(keycode, modifiers));
    return {KeyGrabResult::Outcome::Grabbed, 0};
}

void X11KeyGrabber::ungrab()
{
    if (m_keycodes.isEmpty())
        return;
    for (const quint8 keycode : std::as_const(m_keycodes)) {
        for (const quint16 lock : lockVariants())
            xcb_ungrab_key(m_connection, keycode, m_root, m_modifiers | lock);
        heldInProcess().remove(heldKey(keycode, m_modifiers));
    }
    // Flushing only sends the ungrabs; another client's grab sent after this returns could still
    // reach the server first and be refused. A reply comes only once the server has handled every
    // earlier request of this connection, so after it the combination is free.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_keycodes.clear();
    m_lastRelease.reset();
    m_held = false;
    m_releaseTimer.stop();
}

bool X11KeyGrabber::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    const quint8 type = event->response_type & ~0x80;
    // Another layout: the next grab reads the keyboard's table again.
    if (type == XCB_MAPPING_NOTIFY)
        sharedKeySymbols().table.reset();
    if (m_keycodes.isEmpty())
        return false;
    if (type == XCB_KEY_RELEASE) {
        const auto *release = reinterpret_cast<xcb_key_release_event_t *>(event);
        if (release->event == m_root && m_keycodes.contains(release->detail)) {
            m_lastRelease = Release{release->detail, release->time};
            // Auto-repeat sends a release and a press of the same time stamp: the press, if one
            // follows, comes with this release, before the timer runs.
            if (m_held)
                m_releaseTimer.start();
        }
        return false;
    }
    if (type != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    if (press->event != m_root || !m_keycodes.contains(press->detail)
        || (press->state & kKeyModifiers & ~m_lockMask) != m_modifiers)
        return false;
    const bool isRepeat = m_lastRelease && m_lastRelease->keycode == press->detail
                          && m_lastRelease->time == press->time;
    if (isRepeat)
        m_releaseTimer.stop();
    // The action runs at the key's release, when the grab the press started has ended: a window
    // shown while the grab lasts would take the focus only to lose it at the release, when the
    // server hands the keyboard back to the window that had it before the press.
    m_held = true;
    return true;
}

void X11KeyGrabber::releaseHeldKey()
{
    if (!m_held)
        return;
    m_held = false;
    s_lastPressTime = m_lastRelease ? m_lastRelease->time : 0;
    Q_EMIT pressed(); // may destroy this grabber: nothing of it is touched afterwards
}

quint32 X11KeyGrabber::lastPressTime()
{
    return s_lastPressTime;
}

} // namespace brivel
