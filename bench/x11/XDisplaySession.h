// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace brivel {

/// A desktop of the benchmark's own: an Xvfb display of `size` on a display number the server
/// picks free, a session bus nobody else uses (tests/support/session-bus.conf: nothing starts on
/// demand), openbox managing its windows and, when asked, picom compositing them. openbox and
/// picom run in a home of their own. Everything started is ended on destruction, newest first.
class XDisplaySession
{
public:
    enum class Compositor {
        None,
        Picom
    };

    XDisplaySession(QSize size, Compositor compositor);
    ~XDisplaySession();
    XDisplaySession(const XDisplaySession &) = delete;
    XDisplaySession &operator=(const XDisplaySession &) = delete;

    /// Starts the display, the bus, the window manager and the compositor; empty when all came
    /// up, else what did not.
    QString start();

    QSize size() const { return m_size; }
    Compositor compositor() const { return m_compositor; }
    /// ":N".
    const QString &display() const { return m_display; }
    const QString &busAddress() const { return m_busAddress; }
    /// `base` pointed at this display and bus, on Qt's X11 platform, with nothing of another
    /// display or session (Wayland, another bus) left in it.
    QProcessEnvironment environmentFor(QProcessEnvironment base) const;
    /// What `window` (by default the root: the whole screen) shows now, as the X server has it;
    /// null when it could not be read.
    QImage image(uint32_t window = 0) const;

private:
    QProcess *launch(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &environment);

    QSize m_size;
    Compositor m_compositor;
    QTemporaryDir m_home;
    QString m_display;
    QString m_busAddress;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

/// Ends `process` (SIGTERM, then SIGKILL after `graceMs`) and waits for it.
void endProcess(QProcess &process, int graceMs = 5000);

} // namespace brivel
