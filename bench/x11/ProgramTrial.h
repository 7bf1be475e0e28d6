// SPDX-License-Identifier: MIT
#pragma once

#include "EventLoopPinger.h"
#include "LaunchedProgram.h"
#include "WindowDamageWatcher.h"

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace brivel {

class XDisplaySession;
namespace test {
class X11TestServer;
}

/// A program a measurement starts: how, in which home, and which windows it must show.
struct Contender
{
    QString name;
    QString program;
    QStringList arguments;
    QProcessEnvironment environment; // its home; the display's own variables are added
    QString logFile;
    std::vector<WindowKind> kinds; // the windows it shows: a desktop, a Dock or both
    QString desktopFolder;         // the Desktop folder it shows; empty when none
    QString sessionBus; // the session bus it runs on (its keyring's); empty: the display's
};

/// One start of a contender on a display, watched from the X server from its launch on: its
/// windows' damage, the desktop window's pixels when asked, and its event loop pinged from its
/// first window on. The program is ended with the trial.
class ProgramTrial
{
public:
    using Clock = std::chrono::steady_clock;

    /// A window shown now, where it is in root pixels.
    struct Shown
    {
        uint32_t id = 0;
        QRect rect;
    };

    ProgramTrial(const XDisplaySession &session, const Contender &contender,
                 bool followDesktopPixels);

    /// False when the program did not start or the display cannot be watched.
    bool isWatching() const;
    const LaunchedProgram &program() const { return m_program; }
    WindowDamageWatcher &watcher() { return m_watcher; }
    const EventLoopPinger &pinger() const { return m_pinger; }

    /// Waits until each of the contender's windows has been drawn (when `mustShow`), none has
    /// changed for 2 s since `since`, and the program is at rest; false when the program ended or
    /// `limit` passed first.
    bool waitUntilStill(Clock::time_point since, Clock::duration limit, bool mustShow);
    /// Why `waitUntilStill` gave up, in a few words: the program ended, a window was never drawn,
    /// still drawing, or busy.
    QString whyNotStill() const;
    /// When the program's windows of `kind` were last drawn; none when never.
    std::optional<Clock::time_point> lastDamage(WindowKind kind) const;
    /// The last time the program's windows of `kind` were drawn anywhere but under its own
    /// windows of kind `under`, as they stand now.
    std::optional<Clock::time_point> lastDamageOutside(WindowKind kind, WindowKind under,
                                                       test::X11TestServer &server) const;

    /// The largest shown window of `kind` of the program; none when it shows none.
    std::optional<Shown> windowOf(WindowKind kind, test::X11TestServer &server) const;
    /// Where the program's shown windows of other kinds than `kind` are.
    std::vector<QRect> windowsBut(WindowKind kind, test::X11TestServer &server) const;
    /// Prints each window of the program, its kind, place and damage, for a look by hand.
    void describeWindows(test::X11TestServer &server) const;

    /// The moment the desktop window took its final look, in seconds from the launch; needs
    /// `followDesktopPixels`. Grabs the final look now; none without grabs. `covered` (the
    /// program's other windows over the desktop) is left out of the comparison. With
    /// `timeline`, adds how alike each grab was to the final look.
    std::optional<double> finalLookAt(const std::vector<QRect> &covered, QString *timeline);

private:
    std::vector<Shown> shownWindows(test::X11TestServer &server,
                                    const std::function<bool(WindowKind)> &wanted) const;
    void startPinging();

    Contender m_contender;
    WindowDamageWatcher m_watcher;
    EventLoopPinger m_pinger;
    LaunchedProgram m_program;
};

/// Seconds from `from` to `to`.
double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to);

} // namespace brivel
