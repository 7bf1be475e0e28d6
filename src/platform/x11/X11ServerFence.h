// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace brivel {

/// Tells, without waiting, when the X server has carried out every request this app sent before
/// the fence: a large window's frame is copied by the server after the app has sent it, and any
/// round trip made meanwhile (Qt's own included, such as the one before painting over that frame
/// again) blocks the app until the copy is done. Qt's connection; main thread. Not on X11, or
/// without a connection, the fence is passed at once.
class X11ServerFence
{
public:
    /// Sends the fence: a request whose answer comes after everything sent before it.
    X11ServerFence();
    /// Lets go of an answer not yet taken.
    ~X11ServerFence();
    X11ServerFence(const X11ServerFence &) = delete;
    X11ServerFence &operator=(const X11ServerFence &) = delete;

    /// Whether the server has answered; never blocks.
    bool isPassed();

private:
    quint32 m_sequence = 0;
    bool m_isPassed = true;
};

} // namespace brivel
