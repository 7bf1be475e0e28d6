// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// The X server Brivel draws on, chosen before the application object exists. Brivel's desktop,
/// Dock, global shortcuts and window tracking are X11's (window types, struts, key grabs, the
/// client list), so in a Wayland session it runs on the session's Xwayland, and without any X
/// server it cannot run at all.
struct X11Session
{
    enum class Kind {
        X11,         // an X11 session
        Xwayland,    // a Wayland session with its X server: runs there, with the limits it has
        NoXServer,   // no X server to reach: Brivel cannot run
        Unreachable, // DISPLAY names a server that does not answer: Brivel cannot run
        Chosen,      // QT_QPA_PLATFORM names a platform other than Wayland's (tests: offscreen)
    };

    Kind kind = Kind::X11;

    /// Reads the environment (XDG_SESSION_TYPE, WAYLAND_DISPLAY, DISPLAY, QT_QPA_PLATFORM), makes
    /// sure the X server DISPLAY names answers, and, where Qt would otherwise pick its Wayland
    /// platform, points it at the X server.
    static X11Session prepare();

    /// What a user reads when Brivel cannot start: there is no X server, or the one DISPLAY
    /// names (`display`) does not answer.
    static QString noXServerMessage();
    static QString unreachableMessage(const QString &display);
    /// What a user reads once in a Wayland session: the headline, and what running on Xwayland
    /// limits.
    static QString waylandHeadline()
    {
        return QStringLiteral("Brivel is running through Xwayland");
    }
    static QString waylandLimitsMessage();
};

} // namespace brivel
