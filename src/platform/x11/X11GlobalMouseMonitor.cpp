// SPDX-License-Identifier: MIT
#include "platform/x11/X11GlobalMouseMonitor.h"

#include "platform/x11/X11Properties_p.h"

#include <QCursor>
#include <QList>
#include <QSocketNotifier>

#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace brivel {

namespace {

// Raw events number their buttons before the user's button mapping: 1 and 3 are the outer
// buttons whichever hand they serve; 2 is the middle button and 4 to 7 are wheel steps.
bool isOuterButton(uint32_t detail)
{
    return detail == 1 || detail == 3;
}

} // namespace

X11GlobalMouseMonitor::X11GlobalMouseMonitor(QObject *parent)
    : GlobalMouseMonitor(parent)
{
}

X11GlobalMouseMonitor::~X11GlobalMouseMonitor()
{
    // The notifier watches the connection's socket: it goes before the socket closes.
    delete m_notifier;
    if (m_keySymbols)
        xcb_key_symbols_free(m_keySymbols);
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11GlobalMouseMonitor::start()
{
    if (m_isActive)
        return true;
    if (!openConnection())
        return false;
    if (reports().testFlag(Report::Keys) && !m_keySymbols)
        m_keySymbols = xcb_key_symbols_alloc(m_connection);
    selectRawEvents(true);
    m_isActive = true;
    return true;
}

void X11GlobalMouseMonitor::stop()
{
    if (!m_isActive)
        return;
    m_isActive = false;
    selectRawEvents(false);
}

bool X11GlobalMouseMonitor::openConnection()
{
    if (m_connection)
        return true;
    // Only where the app itself runs on X11: another platform's windows would not be there.
    if (m_isUnavailable || !x11props::qtConnection()) {
        m_isUnavailable = true;
        return false;
    }
    // A connection of our own: its XInput selection cannot disturb the one Qt keeps for its
    // windows, and Qt never sees raw events it does not expect.
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);
    const xcb_query_extension_reply_t *input = xcb_connection_has_error(connection)
                                                   ? nullptr
                                                   : xcb_get_extension_data(connection,
                                                                            &xcb_input_id);
    bool usable = input && input->present;
    if (usable) {
        // Clients of XInput 2.0 lose raw events while another client grabs the pointer (a
        // menu, a drag); from 2.1 on they arrive regardless.
        xcb_input_xi_query_version_reply_t *version = xcb_input_xi_query_version_reply(
            connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
        usable = version
                 && (version->major_version > 2
                     || (version->major_version == 2 && version->minor_version >= 2));
        std::free(version);
    }
    if (!usable) {
        xcb_disconnect(connection);
        m_isUnavailable = true;
        return false;
    }
    m_connection = connection;
    m_inputOpcode = input->major_opcode;
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 0; ++i)
        xcb_screen_next(&roots);
    m_root = roots.data->root;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read,
                                     this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    return true;
}

void X11GlobalMouseMonitor::selectRawEvents(bool on)
{
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{};
    // The master devices report each event once, whichever of their devices (a mouse, a touch
    // pad, a keyboard, XTest) made it.
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    if (on) {
        if (reports().testFlag(Report::Presses))
            mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
        if (reports().testFlag(Report::Moves))
            mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
        if (reports().testFlag(Report::Keys))
            mask.bits |= XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS;
    }
    // A round trip, not a flush: the selection is in force when this returns, so a press another
    // client makes right after start() is reported (the server orders requests of different
    // connections only by when it reads them).
    free(xcb_request_check(
        m_connection, xcb_input_xi_select_events_checked(m_connection, m_root, 1, &mask.head)));
    // Events already queued by xcb wake no socket notifier: read them now (or drop them).
    readEvents();
}

void X11GlobalMouseMonitor::readEvents()
{
    int presses = 0;
    bool hasMoved = false;
    QList<quint32> keys;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY && m_keySymbols) {
            // The keyboard's layout changed: later key codes name other keys.
            xcb_refresh_keyboard_mapping(m_keySymbols,
                                         reinterpret_cast<xcb_mapping_notify_event_t *>(event));
        } else if (type == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
            if (generic->extension == m_inputOpcode) {
                switch (generic->event_type) {
                case XCB_INPUT_RAW_BUTTON_PRESS:
                    if (isOuterButton(
                            reinterpret_cast<const xcb_input_raw_button_press_event_t *>(event)
                                ->detail))
                        ++presses;
                    break;
                case XCB_INPUT_RAW_MOTION:
                    hasMoved = true;
                    break;
                case XCB_INPUT_RAW_KEY_PRESS:
                    if (m_keySymbols) {
                        const auto code = xcb_keycode_t(
                            reinterpret_cast<const xcb_input_raw_key_press_event_t *>(event)
                                ->detail);
                        keys.append(xcb_key_symbols_get_keysym(m_keySymbols, code, 0));
                    }
                    break;
                default:
                    break;
                }
            }
        }
        std::free(event);
    }
    // Events read after `stop` are not reported; a handler may stop the monitor midway.
    for (int i = 0; i < presses && m_isActive; ++i)
        Q_EMIT pressed(QCursor::pos());
    // One position for all the moves read together: asking the server for it costs a round
    // trip, and only where the pointer ends up matters.
    if (hasMoved && m_isActive)
        Q_EMIT moved(QCursor::pos());
    for (qsizetype i = 0; i < keys.size() && m_isActive; ++i)
        Q_EMIT keyPressed(keys.at(i));
}

} // namespace brivel
