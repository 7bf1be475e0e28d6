// SPDX-License-Identifier: MIT
#include "platform/x11/X11ServerFence.h"

#include "platform/x11/X11Properties_p.h"

#include <cstdlib>

#include <xcb/xcbext.h>

namespace brivel {

X11ServerFence::X11ServerFence()
{
    xcb_connection_t *connection = x11props::qtConnection();
    if (!connection)
        return;
    // The cheapest request that is answered: the server answers requests in order.
    m_sequence = xcb_get_input_focus(connection).sequence;
    xcb_flush(connection);
    m_isPassed = false;
}

X11ServerFence::~X11ServerFence()
{
    if (m_isPassed)
        return;
    if (xcb_connection_t *connection = x11props::qtConnection())
        xcb_discard_reply(connection, m_sequence);
}

bool X11ServerFence::isPassed()
{
    if (m_isPassed)
        return true;
    xcb_connection_t *connection = x11props::qtConnection();
    void *reply = nullptr;
    xcb_generic_error_t *error = nullptr;
    if (!connection || xcb_poll_for_reply(connection, m_sequence, &reply, &error) == 1) {
        std::free(reply);
        std::free(error);
        m_isPassed = true;
    }
    return m_isPassed;
}

} // namespace brivel
