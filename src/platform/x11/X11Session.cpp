// SPDX-License-Identifier: MIT
#include "platform/x11/X11Session.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace brivel {

X11Session X11Session::prepare()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("wayland"))
        && !platform.startsWith(QLatin1String("xcb")))
        return {Kind::Chosen};
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                         || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                         || platform.startsWith(QLatin1String("wayland"));
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return {Kind::NoXServer};
    // Qt aborts the process when it cannot open the display ("Reinstalling the application may
    // fix this problem"); a server that does not answer is found out here, and said plainly.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!answers)
        return {Kind::Unreachable};
    // Qt picks its Wayland platform whenever WAYLAND_DISPLAY is set: Brivel's X11 code would then
    // do nothing at all.
    if (!platform.startsWith(QLatin1String("xcb")))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return {wayland ? Kind::Xwayland : Kind::X11};
}

QString X11Session::noXServerMessage()
{
    return QStringLiteral(
        "Brivel needs an X server, and none can be reached (DISPLAY is not set). Brivel draws its "
        "desktop and Dock through X11: start it in an X11 session, or in a Wayland session "
        "that runs Xwayland.");
}

QString X11Session::unreachableMessage(const QString &display)
{
    return QStringLiteral("Brivel can't reach the X server at %1. Check that the display is "
                          "running and that DISPLAY names it.")
        .arg(display);
}

QString X11Session::waylandLimitsMessage()
{
    return QStringLiteral(
        "Your desktop may keep its own dock, panels and desktop icons above Brivel’s, Brivel’s "
        "keyboard shortcuts work only while one of its windows or another X11 app is in front, "
        "and it cannot see or restore the windows of Wayland apps.");
}

} // namespace brivel
