// SPDX-License-Identifier: MIT
#pragma once

#include "support/FakeBrivelServices.h"
#include "support/FakeHttpServer.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace brivel {

/// Points `environment` at a home below `base`, making its folders: HOME, the XDG folders, a
/// runtime folder only its owner enters, and data folders with nothing of the machine's but its
/// MIME database and icon themes, as on any desktop. With `thisProcessToo`, this process's own
/// variables as well, so that the app's stores it uses write there.
void pointAtHome(QProcessEnvironment &environment, const QString &base, bool thisProcessToo);

/// Fills the Desktop folder `desktop` up to `count` files ("file 00001.txt" on), small notes as
/// a person's Desktop holds.
void fillDesktop(const QString &desktop, int count);

/// Twelve launchers of apps, each a desktop entry in `applicationsFolder` with an icon of the
/// machine's icon theme and a command that starts nothing. Their paths, in Dock order.
QStringList writeLaunchers(const QString &applicationsFolder);

/// The account, model and image services a signed-in `brivel` wishes against, answered at once
/// on loopback by the fake services, which paint every world a painting, an object for each
/// Dock app (two of them lights, with their lit and unlit pictures) and the folders' paintings;
/// with `varied`, each wish a world of its own. The sign-in is kept in a throwaway keyring on a
/// session bus of this process's own, both started once and serving every home this process
/// makes: this process's home variables must point at the home the app runs in.
class WishingServices
{
public:
    explicit WishingServices(bool varied = false);

    /// Empty when the services are up and the sign-in is kept, else why not.
    const QString &failure() const { return m_failure; }
    /// `environment` with the session bus and the services' addresses.
    QProcessEnvironment pointed(QProcessEnvironment environment) const;
    /// The session bus the keyring with the sign-in is on.
    static QString sessionBus();
    /// The worlds planned so far, when they vary.
    int worldsMade() const { return m_services.worldsMade(); }

private:
    QString m_failure;
    test::FakeHttpServer m_http;
    test::FakeBrivelServices m_services{m_http};
};

/// A home as a user has it after one wish, made as a user makes it: welcomed, the Desktop folder
/// allowed with a dozen notes on it, the Brivel Dock on with twelve apps pinned, and then the
/// real `brivel` (beside this program), signed in and started offscreen with the wish "a misty Japanese
/// garden at dusk" against `WishingServices`; once the world is painted (a 2304 × 1440 painting,
/// the Dock objects and their lights, the folders' paintings) and the app has settled, it is
/// ended, and the home keeps the world as the current one. This process's own home variables
/// are pointed at the home.
class WishMadeHome
{
public:
    /// A home in a temporary folder removed afterwards, or in `keptAt` (made when missing, kept
    /// for a look by hand) when that is given.
    explicit WishMadeHome(const QString &keptAt = {});

    /// Empty when the wish made its world, else why not.
    const QString &failure() const { return m_failure; }
    const QString &base() const { return m_base; }
    QString desktopFolder() const { return m_base + QStringLiteral("/home/Desktop"); }
    /// The benchmark's own environment with the home's folders and without the tests' hosted run.
    const QProcessEnvironment &environment() const { return m_environment; }
    /// `environment()` on an offscreen display of `size` pixels at scale 1 (offscreen: no X
    /// server needed, and Qt draws every window into memory as it would on screen).
    QProcessEnvironment offscreenEnvironment(QSize size) const;
    /// `offscreenEnvironment(size)`, or the X display BRIVEL_BENCH_DISPLAY names when it names
    /// one (its screen has the size it has).
    QProcessEnvironment benchEnvironment(QSize size) const;

private:
    QTemporaryDir m_dir;
    QString m_base;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QString m_failure;
};

/// One figure of a process from /proc: `field` (in kB) of `file`; 0 when unreadable.
inline double procKilobytes(qint64 pid, const char *file, const QByteArray &field)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : proc.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

/// User and system CPU time of a process so far, in seconds.
inline double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are the 14th and 15th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble())
           / double(sysconf(_SC_CLK_TCK));
}

} // namespace brivel
