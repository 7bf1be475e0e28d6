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

/// A launcher icon of `colour` (pure red, green and blue parts of 0 or 255) fills a good part of
/// an icon inside `band` of the screen (all of it when `band` is empty).
inline bool colourShows(const QColor &colour, const QRect &band = {})
{
    const QImage image = screenshot();
    const QRect inside = band.isEmpty() ? image.rect() : band.intersected(image.rect());
    const auto near = [](int part, int wanted) { return wanted ? part > 220 : part < 40; };
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); y += 2) {
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            count += near(c.red(), colour.red()) && near(c.green(), colour.green())
                     && near(c.blue(), colour.blue());
        }
    }
    return count > 100;
}

/// The launcher's colour, magenta, shows inside `band` (see colourShows).
inline bool magentaShows(const QRect &band = {})
{
    return colourShows(QColor(255, 0, 255), band);
}

/// Writes a desktop entry `fileName` for the application `name` that runs `program`, with a
/// square icon of `colour`, into `folder`, and answers the entry's path.
inline QString writeColouredLauncher(const QString &folder, const QString &fileName,
                                     const QString &name, const QColor &colour,
                                     const QString &program = QStringLiteral("true"))
{
    QDir().mkpath(folder);
    QImage icon(128, 128, QImage::Format_ARGB32);
    icon.fill(colour);
    const QString iconPath = folder + QLatin1Char('/') + name.toLower() + QStringLiteral(".png");
    icon.save(iconPath);
    QFile entry(folder + QLatin1Char('/') + fileName);
    if (entry.open(QIODevice::WriteOnly))
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\n")
                        .arg(name, program, iconPath)
                        .toUtf8());
    entry.close();
    entry.setPermissions(entry.permissions() | QFileDevice::ExeOwner);
    return entry.fileName();
}

/// Writes the application "Magenta" (a desktop entry whose icon is a magenta square) into
/// `folder` and answers the entry's path.
inline QString writeMagentaLauncher(const QString &folder)
{
    return writeColouredLauncher(folder, QStringLiteral("magenta.desktop"),
                                 QStringLiteral("Magenta"), QColor(255, 0, 255));
}

/// Plank's first dock with the one launcher `entry` in the session's home, as its item file
/// "<name>.dockitem"; any other launcher there is gone.
inline void writeOnlyPlankLauncher(const HostDesktopServices &services, const QString &name,
                                   const QString &entry)
{
    const QString launchers = services.configHome() + QStringLiteral("/plank/dock1/launchers");
    QDir(launchers).removeRecursively();
    QDir().mkpath(launchers);
    QFile item(launchers + QLatin1Char('/') + name + QStringLiteral(".dockitem"));
    if (item.open(QIODevice::WriteOnly))
        item.write(
            QStringLiteral("[PlankDockItemPreferences]\nLauncher=file://%1\n").arg(entry).toUtf8());
}

} // namespace HostDesktopScreen
} // namespace brivel::test
