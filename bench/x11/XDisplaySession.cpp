// SPDX-License-Identifier: MIT
#include "XDisplaySession.h"

#include "XcbHelpers.h"

#include <QDir>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <functional>

#include <xcb/xcb.h>

namespace brivel {
namespace {

// True once `ready` holds on a connection to `display`, tried every 50 ms for `timeoutMs`.
bool waitOnDisplay(const QString &display, int timeoutMs,
                   const std::function<bool(xcb_connection_t *, xcb_window_t)> &ready)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool ok = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        for (int waited = 0; waited < timeoutMs && !ok; waited += 50) {
            ok = ready(connection, root);
            if (!ok)
                QThread::msleep(50);
        }
    }
    xcb_disconnect(connection);
    return ok;
}

} // namespace

XDisplaySession::XDisplaySession(QSize size, Compositor compositor)
    : m_size(size)
    , m_compositor(compositor)
{
}

XDisplaySession::~XDisplaySession()
{
    for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it)
        endProcess(**it, 3000);
}

QProcess *XDisplaySession::launch(const QString &program, const QStringList &arguments,
                                  const QProcessEnvironment &environment)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(5000))
        return nullptr;
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QString XDisplaySession::start()
{
    for (const char *program : {"Xvfb", "dbus-daemon", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QStringLiteral("%1 is not installed (scripts/setup)")
                .arg(QString::fromLatin1(program));
    }
    if (m_compositor == Compositor::Picom
        && QStandardPaths::findExecutable(QStringLiteral("picom")).isEmpty())
        return QStringLiteral("picom is not installed (scripts/setup)");
    if (!m_home.isValid())
        return QStringLiteral("no temporary folder");

    // The server names the first free display itself and writes its number to standard output.
    // Without -noreset it resets whenever its last client leaves, and refuses connections
    // meanwhile: between two programs measured, only this benchmark's own clients are there.
    QProcess *server = launch(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(m_size.width()).arg(m_size.height())},
        QProcessEnvironment::systemEnvironment());
    if (!server || !server->waitForReadyRead(10000))
        return QStringLiteral("Xvfb did not start");
    m_display = QLatin1Char(':') + QString::fromLatin1(server->readAllStandardOutput()).trimmed();

    QProcess *bus = launch(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--config-file=" BRIVEL_TESTS_DIR "/support/session-bus.conf"),
         QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
        QProcessEnvironment::systemEnvironment());
    if (!bus || !bus->waitForReadyRead(5000))
        return QStringLiteral("dbus-daemon did not start");
    m_busAddress = QString::fromUtf8(bus->readLine()).trimmed();

    // openbox and picom read their settings from a home of their own, never the machine's.
    QProcessEnvironment own = environmentFor(QProcessEnvironment::systemEnvironment());
    for (const auto &[name, folder] : {std::pair{"HOME", "home"},
                                       {"XDG_CONFIG_HOME", "home/.config"},
                                       {"XDG_CACHE_HOME", "home/.cache"},
                                       {"XDG_DATA_HOME", "home/.local/share"},
                                       {"XDG_CONFIG_DIRS", "etc-xdg"}}) {
        QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
        own.insert(QString::fromLatin1(name), m_home.filePath(QString::fromLatin1(folder)));
    }
    if (!launch(QStringLiteral("openbox"), {}, own)
        || !waitOnDisplay(m_display, 10000, [](xcb_connection_t *connection, xcb_window_t root) {
               return !propertyItems(connection, root, atomNamed(connection, "_NET_SUPPORTED"),
                                     XCB_ATOM_ATOM)
                           .empty();
           }))
        return QStringLiteral("openbox did not come up on %1").arg(m_display);

    if (m_compositor == Compositor::Picom
        && (!launch(QStringLiteral("picom"),
                    {QStringLiteral("--config"),
                     QStringLiteral(BRIVEL_TESTS_DIR "/support/picom.conf")},
                    own)
            || !waitOnDisplay(m_display, 10000, [](xcb_connection_t *connection, xcb_window_t) {
                   xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
                       connection,
                       xcb_get_selection_owner(connection, atomNamed(connection, "_NET_WM_CM_S0")),
                       nullptr);
                   const bool owned = reply && reply->owner != XCB_NONE;
                   std::free(reply);
                   return owned;
               })))
        return QStringLiteral("picom did not come up on %1").arg(m_display);
    return {};
}

QProcessEnvironment XDisplaySession::environmentFor(QProcessEnvironment base) const
{
    for (const char *name :
         {"WAYLAND_DISPLAY", "XAUTHORITY", "DESKTOP_SESSION", "XDG_CURRENT_DESKTOP",
          "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP", "SESSION_MANAGER", "GNOME_DESKTOP_SESSION_ID",
          "KDE_FULL_SESSION", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "BRIVEL_HOSTED_RUN"})
        base.remove(QString::fromLatin1(name));
    base.insert(QStringLiteral("DISPLAY"), m_display);
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return base;
}

QImage XDisplaySession::image(uint32_t window) const
{
    xcb_connection_t *connection = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
    QImage shown;
    if (!xcb_connection_has_error(connection)) {
        if (window == 0)
            window = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, window), nullptr);
        const int width = geometry ? geometry->width : 0;
        const int height = geometry ? geometry->height : 0;
        std::free(geometry);
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width),
                          uint16_t(height), ~0u),
            nullptr);
        // Depth 24 and 32 both come as 4 bytes a pixel, blue first: Qt's RGB32 on this byte order.
        if (image && width > 0 && xcb_get_image_data_length(image) >= width * height * 4)
            shown = QImage(xcb_get_image_data(image), width, height, QImage::Format_RGB32).copy();
        std::free(image);
    }
    xcb_disconnect(connection);
    return shown;
}

void endProcess(QProcess &process, int graceMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace brivel
