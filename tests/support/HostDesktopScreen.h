// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Preferences.h"
#include "support/HostDesktopServices.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>

namespace brivel::test {

/// What the tests against the desktops' real programs look at: their settings through dconf's
/// own tool, and the screen, where a launcher of one colour (magenta) that nothing else on it
/// has tells whether a dock or desktop shows it.
namespace HostDesktopScreen {

/// Why a test against the real `program` cannot run here: no settings services, no window
/// manager, or the program is not installed. Empty when it can.
inline QString whyNotWith(HostDesktopServices *services, X11TestServer &server,
                          const QString &program)
{
    if (!services)
        return HostDesktopServices::whyNot();
    if (!server.waitForWindowManager())
        return QStringLiteral("needs an X server with a window manager");
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QStringLiteral("needs %1 (scripts/setup)").arg(program);
    return {};
}

/// Brivel as a new user starts it in the session's home: none of its settings, data or autostart
/// entries, but the settings named in `onSettings`, each true. False when they were not written.
inline bool startBrivelAfresh(const HostDesktopServices &services, const QStringList &onSettings)
{
    QDir(services.configHome() + QStringLiteral("/Brivel")).removeRecursively();
    QDir(services.home() + QStringLiteral("/.local/share/Brivel")).removeRecursively();
    QDir(services.configHome() + QStringLiteral("/autostart")).removeRecursively();
    Preferences defaults;
    for (const QString &key : onSettings)
        defaults.set(key, true);
    return defaults.synchronize();
}

/// What `dconf <arguments>` prints, trimmed (an unset key prints nothing).
inline QString dconf(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("dconf"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QImage screenshot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

/// Saves the screen as `<name>.png` in $BRIVEL_TEST_SCREENSHOTS, when it is set.
inline void saveScreenshot(const QString &name)
{
    if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
        screenshot().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name
                          + QStringLiteral(".png"));
}

/// The launcher's colour fills a good part of an icon inside `band` of the screen (all of it
/// when `band` is empty).
inline bool magentaShows(const QRect &band = {})
{
    const QImage image = screenshot();
    const QRect inside = band.isEmpty() ? image.rect() : band.intersected(image.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 220 && c.green() < 40 && c.blue() > 220;
        }
    }
    return count > 100;
}

/// Writes the application "Magenta" (a desktop entry whose icon is a magenta square) into
/// `folder` and answers the entry's path.
inline QString writeMagentaLauncher(const QString &folder)
{
    QDir().mkpath(folder);
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 255));
    const QString iconPath = folder + QStringLiteral("/magenta.png");
    icon.save(iconPath);
    QFile entry(folder + QStringLiteral("/magenta.desktop"));
    if (entry.open(QIODevice::WriteOnly))
        entry.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Magenta\nExec=true\nIcon=%1\n")
                .arg(iconPath)
                .toUtf8());
    entry.close();
    entry.setPermissions(entry.permissions() | QFileDevice::ExeOwner);
    return entry.fileName();
}

} // namespace HostDesktopScreen
} // namespace brivel::test
