// SPDX-License-Identifier: MIT
#include "BenchHomes.h"
#include "FigureTable.h"
#include "PointerSweep.h"
#include "ProgramTrial.h"
#include "XDisplaySession.h"
#include "app/WishMadeHome.h"
#include "support/BrivelRunState.h"
#include "support/X11Input.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTime>

#include <array>
#include <cstdio>
#include <map>
#include <thread>

namespace brivel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

struct Options
{
    int runs = 3;
    bool quick = false;   // one run, shorter rests and sweeps, no 50,000-file start
    bool verbose = false; // each program's windows and the desktop's looks, run by run
    QStringList only;     // the groups to measure; empty: all
    QString screens;      // a folder for a PNG of the screen in each run; empty: none
    bool wants(const char *group) const
    {
        return only.isEmpty() || only.contains(QString::fromLatin1(group));
    }
};

enum FigureId {
    StartDesktop,
    StartDesktopOwn,
    StartDock,
    StartDesktopComposited,
    StartDockComposited,
    FirstStartStill,
    FirstStartPause,
    IconsTenThousand,
    PauseTenThousand,
    ChurnFirstShown,
    ChurnPause,
    ChurnSteady,
    IconsFiftyThousand,
    IdleRss,
    IdlePss,
    IdleRss4K,
    IdlePss4K,
    SweepCpu,
    OneWishRss,
    OneWishPss,
    ManyWishesRss,
    ManyWishesPss,
    ManyWishesRssGrowth,
    ManyWishesPssGrowth,
    WishCpu,
    FigureCount
};

constexpr int kWishes = 20;
constexpr int kChangesPerWish = 10;

// A desktop clock redraws its desktop as the minute turns, which is no part of what a run
// measures: a run begins only when the turn is at least `seconds` away.
void waitForMinuteAhead(int seconds)
{
    const QTime now = QTime::currentTime();
    const int left = 60000 - (now.second() * 1000 + now.msec());
    if (left < seconds * 1000)
        std::this_thread::sleep_for(milliseconds(left + 500));
}

/// 1,000 files written into `desktop` one a millisecond, then removed one a millisecond, as a
/// program unpacking and cleaning up would. The moment of the last change.
Clock::time_point changeFiles(const QString &desktop)
{
    const Clock::time_point start = Clock::now();
    const auto path = [&](int i) {
        return desktop + QStringLiteral("/churn %1.txt").arg(i, 4, 10, QLatin1Char('0'));
    };
    for (int i = 0; i < 2000; ++i) {
        std::this_thread::sleep_until(start + milliseconds(i));
        if (i < 1000) {
            QFile file(path(i));
            if (file.open(QIODevice::WriteOnly))
                file.write("A file that comes and goes.\n");
        } else {
            QFile::remove(path(i - 1000));
        }
    }
    return Clock::now();
}

class X11DesktopBench
{
public:
    explicit X11DesktopBench(Options options)
        : m_options(std::move(options))
        , m_hasPcmanfm(!QStandardPaths::findExecutable(QStringLiteral("pcmanfm-qt")).isEmpty())
        , m_hasPlank(!QStandardPaths::findExecutable(QStringLiteral("plank")).isEmpty())
    {
        const QString desktopPeer = QStringLiteral("pcmanfm-qt");
        const QString both = QStringLiteral("Plank + pcmanfm-qt");
        const auto figure = [&](FigureId id, const char *title, const char *unit,
                                const QString &peer) {
            const bool installed = peer == both          ? m_hasPcmanfm && m_hasPlank
                                   : peer == desktopPeer ? m_hasPcmanfm
                                                         : m_hasPlank;
            m_figures[id] = Figure{QString::fromUtf8(title),
                                   QString::fromLatin1(unit),
                                   peer,
                                   {},
                                   {},
                                   installed ? QString() : peer + QStringLiteral(" not installed")};
        };
        figure(StartDesktop, "warm start until the desktop stops changing", "s", desktopPeer);
        figure(StartDesktopOwn,
               "…until it stops drawing, what it draws again under the program's own Dock left out",
               "s", desktopPeer);
        figure(StartDock, "warm start until the Dock stops changing", "s", QStringLiteral("Plank"));
        figure(StartDesktopComposited, "…under picom: until the desktop stops changing", "s",
               desktopPeer);
        figure(StartDockComposited, "…under picom: until the Dock stops changing", "s",
               QStringLiteral("Plank"));
        figure(FirstStartStill, "10,000 new Desktop files, first start: desktop still after launch",
               "s", desktopPeer);
        figure(FirstStartPause, "…that first start: longest pause of the event loop", "ms",
               desktopPeer);
        figure(IconsTenThousand, "10,000 Desktop files: icons on screen after launch", "s",
               desktopPeer);
        figure(PauseTenThousand, "…the same start: longest pause of the event loop", "ms",
               desktopPeer);
        figure(ChurnFirstShown, "…1,000 files made then removed: first change shown", "ms",
               desktopPeer);
        figure(ChurnPause, "…1,000 files made then removed: longest pause", "ms", desktopPeer);
        figure(ChurnSteady, "…1,000 files made then removed: screen steady after the last change",
               "s", desktopPeer);
        figure(IconsFiftyThousand, "50,000 Desktop files: icons on screen after launch", "s",
               desktopPeer);
        figure(IdleRss, "idle RSS, 12 Dock tiles, painted world", "MB", both);
        figure(IdlePss, "idle PSS, 12 Dock tiles, painted world", "MB", both);
        figure(IdleRss4K, "idle RSS at 3840×2160", "MB", both);
        figure(IdlePss4K, "idle PSS at 3840×2160", "MB", both);
        figure(SweepCpu, "pointer sweeping the 12-tile Dock, under picom: CPU", "%",
               QStringLiteral("Plank zooming"));
        // The peers make no worlds: theirs is the memory after their start, then after the same
        // Desktop changes.
        figure(OneWishRss, "RSS after one wish (peers: after their start)", "MB", both);
        figure(OneWishPss, "PSS after one wish (peers: after their start)", "MB", both);
        figure(ManyWishesRss, "RSS after 20 wishes and 200 Desktop changes (peers: the changes)",
               "MB", both);
        figure(ManyWishesPss, "PSS after 20 wishes and 200 Desktop changes (peers: the changes)",
               "MB", both);
        figure(ManyWishesRssGrowth, "…RSS grown since the first wish (goal: within 15 %)", "%",
               both);
        figure(ManyWishesPssGrowth, "…PSS grown since the first wish (goal: within 15 %)", "%",
               both);
        figure(WishCpu, "Brivel's own CPU per wish, the model answering at once", "s",
               QStringLiteral("a wish"));
        m_figures[WishCpu].whyNoPeer = QStringLiteral("no peer makes worlds");
    }

    int run()
    {
        const QSize fullHd(1920, 1080);
        if (m_options.wants("start") || m_options.wants("files") || m_options.wants("many")) {
            XDisplaySession session(fullHd, XDisplaySession::Compositor::None);
            if (!startSession(session))
                return 1;
            if (m_options.wants("start"))
                measureStarts(session,
                              {StartDesktop, StartDesktopOwn, StartDock, IdleRss, IdlePss});
            if (m_options.wants("files"))
                measureManyFiles(session, 10000, IconsTenThousand, true);
            if (m_options.wants("many") && !m_options.quick)
                measureManyFiles(session, 50000, IconsFiftyThousand, false);
        }
        if (m_options.wants("wishes")) {
            XDisplaySession session(fullHd, XDisplaySession::Compositor::None);
            if (!startSession(session))
                return 1;
            measureWishes(session);
        }
        if (m_options.wants("memory4k")) {
            XDisplaySession session(QSize(3840, 2160), XDisplaySession::Compositor::None);
            if (!startSession(session))
                return 1;
            measureStarts(session, {FigureCount, FigureCount, FigureCount, IdleRss4K, IdlePss4K});
        }
        if (m_options.wants("start") || m_options.wants("sweep")) {
            XDisplaySession session(fullHd, XDisplaySession::Compositor::Picom);
            if (!startSession(session))
                return 1;
            if (m_options.wants("start"))
                measureStarts(session, {StartDesktopComposited, FigureCount, StartDockComposited,
                                        FigureCount, FigureCount});
            if (m_options.wants("sweep"))
                measureSweeps(session);
        }
        printFigureTable(m_figures,
                         QStringLiteral("Xvfb + openbox (where noted under picom), 1920×1080 "
                                        "unless noted; median of %1 run%2 (least–most); "
                                        "ratio = Brivel ÷ peer")
                             .arg(runs())
                             .arg(runs() == 1 ? "" : "s"));
        return 0;
    }

private:
    bool startSession(XDisplaySession &session)
    {
        if (const QString why = session.start(); !why.isEmpty()) {
            std::fprintf(stderr, "x11_desktop_bench: %s\n", qPrintable(why));
            return false;
        }
        // This process's own X clients (the hands on the pointer, window geometry) use it too.
        qputenv("DISPLAY", session.display().toLocal8Bit());
        std::printf("== %s, %dx%d, openbox%s\n", qPrintable(session.display()),
                    session.size().width(), session.size().height(),
                    session.compositor() == XDisplaySession::Compositor::Picom ? " + picom" : "");
        std::fflush(stdout);
        return true;
    }

    static Contender brivelIn(const BenchHomes &homes)
    {
        return Contender{QStringLiteral("Brivel"),
                         QCoreApplication::applicationDirPath() + QStringLiteral("/brivel"),
                         {},
                         homes.brivel->environment(),
                         homes.brivelLog,
                         {WindowKind::Desktop, WindowKind::Dock},
                         homes.brivelDesktop,
                         {}};
    }
    static Contender pcmanfmIn(const BenchHomes &homes)
    {
        return Contender{QStringLiteral("pcmanfm-qt"),
                         QStringLiteral("pcmanfm-qt"),
                         {QStringLiteral("--desktop")},
                         homes.peers->environment(),
                         homes.peers->logFile(QStringLiteral("pcmanfm-qt")),
                         {WindowKind::Desktop},
                         homes.peers->desktopFolder(),
                         {}};
    }
    static Contender plankIn(const BenchHomes &homes)
    {
        return Contender{QStringLiteral("Plank"),
                         QStringLiteral("plank"),
                         {},
                         homes.peers->environment(),
                         homes.peers->logFile(QStringLiteral("plank")),
                         {WindowKind::Dock},
                         {},
                         {}};
    }

    // One start that is not counted, so that every counted one is warm: the page cache holds
    // what the program reads, and its own caches are made.
    bool prime(const XDisplaySession &session, const Contender &contender, Clock::duration limit)
    {
        ProgramTrial trial(session, contender, false);
        if (!trial.isWatching()
            || !trial.waitUntilStill(trial.program().launchedAt(), limit, true)) {
            std::printf("  %s did not show and settle on its first start: %s; its log:\n%s\n",
                        qPrintable(contender.name), qPrintable(trial.whyNotStill()),
                        qPrintable(trial.program().log().right(3000)));
            return false;
        }
        return true;
    }

    /// Keeps the screen as it is now, when asked to.
    void keepScreen(const XDisplaySession &session, const Contender &contender,
                    const QString &stage, int run) const
    {
        if (m_options.screens.isEmpty())
            return;
        QDir().mkpath(m_options.screens);
        session.image().save(QStringLiteral("%1/%2-%3-%4x%5-%6.png")
                                 .arg(m_options.screens, stage, contender.name)
                                 .arg(session.size().width())
                                 .arg(session.size().height())
                                 .arg(run + 1));
    }

    void report(const Contender &contender, int run, const QStringList &seen)
    {
        std::printf("  %-10s run %d: %s\n", qPrintable(contender.name), run + 1,
                    qPrintable(seen.join(QStringLiteral(", "))));
        std::fflush(stdout);
    }

    void add(FigureId id, const Contender &contender, double value)
    {
        if (id == FigureCount)
            return;
        Figure &figure = m_figures[id];
        (contender.name == QLatin1String("Brivel") ? figure.brivel : figure.peerValues)
            .push_back(value);
    }

    int runs() const { return m_options.quick ? 1 : m_options.runs; }
    milliseconds rest() const { return m_options.quick ? seconds(5) : seconds(10); }

    /// The figures one round of starts gives; `FigureCount` for one it does not take.
    struct StartFigures
    {
        FigureId desktop;
        FigureId desktopOwn;
        FigureId dock;
        FigureId rss;
        FigureId pss;
    };

    /// Warm starts on twelve Desktop files: until each window stops changing, and the memory
    /// held after `rest()` at rest. The peers' memory is Plank's and PCManFM-Qt's, run for run.
    void measureStarts(const XDisplaySession &session, const StartFigures &ids)
    {
        const bool readsMemory = ids.rss != FigureCount;
        if (readsMemory)
            std::printf("- warm starts, 12 Desktop files, memory read after %lld s at rest\n",
                        static_cast<long long>(rest().count() / 1000));
        else
            std::printf("- warm starts, 12 Desktop files\n");
        const BenchHomes homes = BenchHomes::withDesktopFiles(12);
        std::vector<Contender> contenders{brivelIn(homes)};
        if (m_hasPcmanfm)
            contenders.push_back(pcmanfmIn(homes));
        if (m_hasPlank)
            contenders.push_back(plankIn(homes));
        std::map<QString, std::vector<LaunchedProgram::Memory>> memory;
        for (const Contender &contender : contenders) {
            if (!prime(session, contender, seconds(60)))
                continue;
            for (int run = 0; run < runs(); ++run) {
                waitForMinuteAhead(10);
                ProgramTrial trial(session, contender, false);
                const Clock::time_point launched = trial.program().launchedAt();
                if (!trial.waitUntilStill(launched, seconds(60), true)) {
                    report(contender, run,
                           {QStringLiteral("not still within 60 s: ") + trial.whyNotStill()});
                    continue;
                }
                keepScreen(session, contender, QStringLiteral("start"), run);
                QStringList seen;
                for (WindowKind kind : contender.kinds) {
                    const double still = secondsBetween(launched, *trial.lastDamage(kind));
                    add(kind == WindowKind::Desktop ? ids.desktop : ids.dock, contender, still);
                    seen.append(QStringLiteral("%1 still at %2 s")
                                    .arg(kind == WindowKind::Desktop ? QStringLiteral("desktop")
                                                                     : QStringLiteral("Dock"))
                                    .arg(still, 0, 'f', 2));
                }
                // Without a compositor, a Dock sliding in over the desktop uncovers it frame by
                // frame, and the X server has the desktop draw what was uncovered again: that
                // is the Dock's change, not the desktop's.
                if (ids.desktopOwn != FigureCount
                    && std::find(contender.kinds.begin(), contender.kinds.end(),
                                 WindowKind::Desktop)
                           != contender.kinds.end()) {
                    test::X11TestServer server;
                    if (const std::optional<Clock::time_point> own = trial.lastDamageOutside(
                            WindowKind::Desktop, WindowKind::Dock, server)) {
                        const double drawn = secondsBetween(launched, *own);
                        add(ids.desktopOwn, contender, drawn);
                        seen.append(QStringLiteral("desktop drawn at %1 s").arg(drawn, 0, 'f', 2));
                    }
                }
                if (readsMemory) {
                    std::this_thread::sleep_for(rest());
                    const LaunchedProgram::Memory held = trial.program().memory();
                    memory[contender.name].push_back(held);
                    seen.append(QStringLiteral("RSS %1 MB, PSS %2 MB")
                                    .arg(held.rssMB, 0, 'f', 0)
                                    .arg(held.pssMB, 0, 'f', 0));
                }
                report(contender, run, seen);
                if (m_options.verbose) {
                    test::X11TestServer server;
                    trial.describeWindows(server);
                }
            }
        }
        for (const LaunchedProgram::Memory &held : memory[QStringLiteral("Brivel")]) {
            add(ids.rss, contenders.front(), held.rssMB);
            add(ids.pss, contenders.front(), held.pssMB);
        }
        const auto &pcmanfm = memory[QStringLiteral("pcmanfm-qt")];
        const auto &plank = memory[QStringLiteral("Plank")];
        for (std::size_t run = 0; run < std::min(pcmanfm.size(), plank.size()); ++run) {
            add(ids.rss, contenders.back(), pcmanfm[run].rssMB + plank[run].rssMB);
            add(ids.pss, contenders.back(), pcmanfm[run].pssMB + plank[run].pssMB);
        }
    }

    /// Starts on a Desktop of `files` files: the icons on screen and the longest pause of the
    /// event loop until the screen is still; with `churn`, then 1,000 files made and removed.
    void measureManyFiles(const XDisplaySession &session, int files, FigureId iconsId, bool churn)
    {
        std::printf("- %d Desktop files%s\n", files, churn ? ", then 1,000 made and removed" : "");
        std::fflush(stdout);
        const BenchHomes homes = BenchHomes::withDesktopFiles(files);
        std::vector<Contender> contenders{brivelIn(homes)};
        if (m_hasPcmanfm)
            contenders.push_back(pcmanfmIn(homes));
        const Clock::duration limit = seconds(files / 500 + 30);
        for (const Contender &contender : contenders) {
            if (churn) {
                if (!measureFirstStart(session, contender, limit))
                    continue;
            } else if (!prime(session, contender, limit)) {
                continue;
            }
            for (int run = 0; run < runs(); ++run) {
                waitForMinuteAhead(files >= 50000 ? 40 : 25);
                ProgramTrial trial(session, contender, true);
                const Clock::time_point launched = trial.program().launchedAt();
                if (!trial.waitUntilStill(launched, limit, true)) {
                    report(contender, run, {QStringLiteral("not still: ") + trial.whyNotStill()});
                    continue;
                }
                keepScreen(session, contender, QStringLiteral("files%1").arg(files), run);
                test::X11TestServer server;
                QString looks;
                QStringList seen;
                if (const std::optional<double> icons = trial.finalLookAt(
                        trial.windowsBut(WindowKind::Desktop, server),
                        m_options.verbose ? &looks : nullptr)) {
                    add(iconsId, contender, *icons);
                    seen.append(QStringLiteral("icons on screen at %1 s").arg(*icons, 0, 'f', 2));
                }
                if (churn) {
                    const milliseconds pause = trial.pinger().longestWait(launched, Clock::now());
                    add(PauseTenThousand, contender, double(pause.count()));
                    seen.append(QStringLiteral("longest pause %1 ms").arg(pause.count()));
                    seen.append(measureChurn(session, trial, contender, run));
                }
                if (trial.pinger().answered() == 0)
                    seen.append(QStringLiteral("no ping answered"));
                if (m_options.verbose)
                    seen.append(QStringLiteral("%1 grabs of the desktop took %2 ms")
                                    .arg(trial.watcher().snapshots().size())
                                    .arg(std::chrono::duration_cast<milliseconds>(
                                             trial.watcher().grabbingTime())
                                             .count()));
                report(contender, run, seen);
                if (m_options.verbose) {
                    trial.describeWindows(server);
                    std::printf("    the desktop alike its final look (s from launch: share):%s\n",
                                qPrintable(looks));
                }
            }
        }
    }

    /// The contender's first start over the Desktop's files, new to it: from the launch until the
    /// desktop is still, and the longest pause of the event loop meanwhile. It also primes the
    /// warm starts after it.
    bool measureFirstStart(const XDisplaySession &session, const Contender &contender,
                           Clock::duration limit)
    {
        waitForMinuteAhead(25);
        ProgramTrial trial(session, contender, false);
        const Clock::time_point launched = trial.program().launchedAt();
        if (!trial.isWatching() || !trial.waitUntilStill(launched, limit, true)) {
            std::printf("  %s did not show and settle on its first start: %s; its log:\n%s\n",
                        qPrintable(contender.name), qPrintable(trial.whyNotStill()),
                        qPrintable(trial.program().log().right(3000)));
            return false;
        }
        const double still = secondsBetween(launched, *trial.lastDamage(WindowKind::Desktop));
        const milliseconds pause = trial.pinger().longestWait(launched, Clock::now());
        add(FirstStartStill, contender, still);
        add(FirstStartPause, contender, double(pause.count()));
        std::printf("  %-10s first start: desktop still at %.2f s, longest pause %lld ms\n",
                    qPrintable(contender.name), still, static_cast<long long>(pause.count()));
        std::fflush(stdout);
        return true;
    }

    /// 1,000 files made and removed on the trial's Desktop: the longest pause of the event loop
    /// from the first change until the screen is still, and the time from the last change until
    /// the desktop's last change.
    QString measureChurn(const XDisplaySession &session, ProgramTrial &trial,
                         const Contender &contender, int run)
    {
        const Clock::time_point began = Clock::now();
        const Clock::time_point last = changeFiles(contender.desktopFolder);
        const auto drawnAfter = [&](Clock::time_point from) -> std::optional<Clock::time_point> {
            for (const Clock::time_point at :
                 trial.watcher().damagesOf(trial.program().pid(), WindowKind::Desktop)) {
                if (at > from)
                    return at;
            }
            return std::nullopt;
        };
        if (!trial.waitUntilStill(last, seconds(60), false))
            return QStringLiteral("files changed: not steady within 60 s, ") + trial.whyNotStill();
        keepScreen(session, contender, QStringLiteral("churn"), run);
        const std::optional<Clock::time_point> drawn = trial.lastDamage(WindowKind::Desktop);
        const double steady = drawn && *drawn > last ? secondsBetween(last, *drawn) : 0.0;
        const milliseconds pause = trial.pinger().longestWait(began, Clock::now());
        const std::optional<Clock::time_point> firstShown = drawnAfter(began);
        add(ChurnSteady, contender, steady);
        add(ChurnPause, contender, double(pause.count()));
        QString seen = QStringLiteral(
                           "files changed: longest pause %1 ms, steady %2 s after the last change")
                           .arg(pause.count())
                           .arg(steady, 0, 'f', 2);
        if (firstShown) {
            const double shownMs = 1000 * secondsBetween(began, *firstShown);
            add(ChurnFirstShown, contender, shownMs);
            seen += QStringLiteral(", the first shown after %1 ms").arg(shownMs, 0, 'f', 0);
        }
        return seen;
    }

    /// Waits, serving the fake services meanwhile, until the program has spent under 0.1 s of CPU
    /// in 2 s (at most `limit`); then `after` more. The CPU it spent at rest, per second, in the
    /// last 2 s.
    static double settle(const LaunchedProgram &program, milliseconds limit, milliseconds after)
    {
        const Clock::time_point until = Clock::now() + limit;
        double before = program.cpuSeconds();
        double rate = 0;
        while (Clock::now() < until) {
            QTest::qWait(2000);
            const double now = program.cpuSeconds();
            rate = (now - before) / 2;
            if (now - before < 0.1)
                break;
            before = now;
        }
        QTest::qWait(int(after.count()));
        return rate;
    }

    /// Ten changes to a Desktop, the `round`th time: five notes made, and the five of the
    /// round before removed (the first time, five of the home's own notes), 100 ms apart.
    static void changeDesktop(const QString &desktop, int round)
    {
        const auto note = [&](int ofRound, int i) {
            return ofRound == 0
                       ? desktop + QStringLiteral("/note %1.txt").arg(i + 1)
                       : desktop + QStringLiteral("/round %1 note %2.txt").arg(ofRound).arg(i);
        };
        for (int i = 0; i < kChangesPerWish / 2; ++i) {
            QFile file(note(round, i));
            if (file.open(QIODevice::WriteOnly))
                file.write("A note of the day.\n");
            QTest::qWait(100);
            QFile::remove(note(round - 1, i));
            QTest::qWait(100);
        }
    }

    /// Types `words` into the wish bar (Ctrl+Alt+G opens it, unless it is still open with the
    /// last reply) and presses Return; the app's CPU time just before Return.
    static double typeWish(test::X11Input &input, const LaunchedProgram &program,
                           const QString &words)
    {
        test::X11TestServer server;
        const auto barShown = [&] {
            const std::optional<QRect> bar = server.largestViewableWindowOfType(
                "_NET_WM_WINDOW_TYPE_UTILITY");
            return bar && bar->width() > 200;
        };
        for (int attempt = 0; !barShown() && attempt < 3; ++attempt) {
            input.press(QStringLiteral("ctrl+alt+g"));
            if (QTest::qWaitFor(barShown, 4000))
                break;
        }
        QTest::qWait(300); // the field takes the keys once the bar has the focus
        input.type(words);
        QTest::qWait(300);
        const double cpu = program.cpuSeconds();
        input.press(QStringLiteral("Return"));
        return cpu;
    }

    /// Twenty wishes typed into the running app's wish bar, each planned and painted as a world
    /// of its own by the fake services (which answer at once), with ten Desktop changes after
    /// each: the memory held after the first wish and after the last, and the app's own CPU for
    /// each wish, from Return until it settles, less what it spends at rest (its lights' and
    /// clock's drawing) over as long. The peers: their memory after their start and after the
    /// same 200 Desktop changes. Every start is warm, as in the other groups.
    void measureWishes(const XDisplaySession &session)
    {
        std::printf("- %d wishes typed into the wish bar, %d Desktop changes after each\n", kWishes,
                    kChangesPerWish);
        std::fflush(stdout);
        const BenchHomes homes = BenchHomes::withDesktopFiles(12);
        const WishingServices services(true);
        if (!services.failure().isEmpty()) {
            std::printf("  the fake services did not start: %s\n", qPrintable(services.failure()));
            return;
        }
        Contender brivel = brivelIn(homes);
        brivel.environment = services.pointed(brivel.environment);
        brivel.sessionBus = WishingServices::sessionBus();
        std::vector<Contender> contenders{brivel};
        if (m_hasPcmanfm && m_hasPlank) {
            contenders.push_back(pcmanfmIn(homes));
            contenders.push_back(plankIn(homes));
        }
        std::map<QString, std::pair<LaunchedProgram::Memory, LaunchedProgram::Memory>> memory;
        const milliseconds settleLimit = seconds(120);
        for (const Contender &contender : contenders) {
            if (!prime(session, contender, seconds(60)))
                return;
            ProgramTrial trial(session, contender, false);
            const LaunchedProgram &program = trial.program();
            if (!trial.waitUntilStill(program.launchedAt(), seconds(60), true)) {
                report(contender, 0, {QStringLiteral("not still: ") + trial.whyNotStill()});
                return;
            }
            settle(program, settleLimit, milliseconds(0));
            QStringList seen;
            if (contender.name == QLatin1String("Brivel")) {
                const test::BrivelRunState state(
                    contender.environment.value(QStringLiteral("XDG_DATA_HOME")),
                    contender.environment.value(QStringLiteral("XDG_CONFIG_HOME")));
                test::X11Input input;
                QString shownArt;
                std::vector<double> cpu;
                for (int wish = 1; wish <= kWishes; ++wish) {
                    const double restRate = settle(program, seconds(4), milliseconds(0));
                    const Clock::time_point began = Clock::now();
                    const double before = typeWish(
                        input, program,
                        QStringLiteral("a misty Japanese garden at dusk, version %1").arg(wish));
                    const auto made = [&] {
                        const QJsonObject entry = state.currentHistoryEntry();
                        const QString art = entry.value(QLatin1String("artID")).toString();
                        return services.worldsMade() == wish
                               && entry.value(QLatin1String("recipe"))
                                          .toObject()
                                          .value(QLatin1String("name"))
                                          .toString()
                                      == test::FakeBrivelServices::worldName
                                             + QStringLiteral(" %1").arg(wish)
                               && !art.isEmpty() && art != shownArt;
                    };
                    if (!QTest::qWaitFor(made, 120000)) {
                        report(contender, 0,
                               {QStringLiteral("wish %1 did not make its world; its log:\n%2")
                                    .arg(wish)
                                    .arg(program.log().right(3000))});
                        return;
                    }
                    shownArt = state.currentHistoryEntry().value(QLatin1String("artID")).toString();
                    settle(program, settleLimit, milliseconds(0));
                    const double spent = program.cpuSeconds() - before
                                         - restRate * secondsBetween(began, Clock::now());
                    cpu.push_back(spent);
                    add(WishCpu, contender, spent);
                    if (wish == 1) {
                        QTest::qWait(int(rest().count()));
                        memory[contender.name].first = program.memory();
                    }
                    changeDesktop(contender.desktopFolder, wish);
                }
                std::sort(cpu.begin(), cpu.end());
                seen.append(QStringLiteral("CPU per wish %1 s (%2–%3)")
                                .arg(cpu[cpu.size() / 2], 0, 'f', 2)
                                .arg(cpu.front(), 0, 'f', 2)
                                .arg(cpu.back(), 0, 'f', 2));
            } else {
                QTest::qWait(int(rest().count()));
                memory[contender.name].first = program.memory();
                for (int round = 1; round <= kWishes; ++round) {
                    if (!contender.desktopFolder.isEmpty())
                        changeDesktop(contender.desktopFolder, round);
                    else
                        QTest::qWait(kChangesPerWish * 200);
                }
            }
            settle(program, settleLimit, rest());
            memory[contender.name].second = program.memory();
            const auto &[first, last] = memory[contender.name];
            seen.append(QStringLiteral("RSS %1 → %2 MB, PSS %3 → %4 MB")
                            .arg(first.rssMB, 0, 'f', 0)
                            .arg(last.rssMB, 0, 'f', 0)
                            .arg(first.pssMB, 0, 'f', 0)
                            .arg(last.pssMB, 0, 'f', 0));
            report(contender, 0, seen);
        }
        const auto addMemory = [&](const Contender &contender, LaunchedProgram::Memory first,
                                   LaunchedProgram::Memory last) {
            add(OneWishRss, contender, first.rssMB);
            add(OneWishPss, contender, first.pssMB);
            add(ManyWishesRss, contender, last.rssMB);
            add(ManyWishesPss, contender, last.pssMB);
            add(ManyWishesRssGrowth, contender, 100 * (last.rssMB / first.rssMB - 1));
            add(ManyWishesPssGrowth, contender, 100 * (last.pssMB / first.pssMB - 1));
        };
        const auto &ours = memory[QStringLiteral("Brivel")];
        addMemory(contenders.front(), ours.first, ours.second);
        if (memory.count(QStringLiteral("Plank")) && memory.count(QStringLiteral("pcmanfm-qt"))) {
            const auto &plank = memory[QStringLiteral("Plank")];
            const auto &pcmanfm = memory[QStringLiteral("pcmanfm-qt")];
            addMemory(
                contenders.back(),
                {plank.first.rssMB + pcmanfm.first.rssMB, plank.first.pssMB + pcmanfm.first.pssMB},
                {plank.second.rssMB + pcmanfm.second.rssMB,
                 plank.second.pssMB + pcmanfm.second.pssMB});
        }
    }

    /// The pointer sweeping the Dock back and forth along its tiles (`sweepPointer`): the CPU the
    /// Dock's program spends meanwhile, its process and those it started.
    void measureSweeps(const XDisplaySession &session)
    {
        const seconds sweep(m_options.quick ? 3 : 6);
        std::printf("- the pointer sweeping the Dock for %lld s\n",
                    static_cast<long long>(sweep.count()));
        const BenchHomes homes = BenchHomes::withDesktopFiles(12);
        std::vector<Contender> contenders{brivelIn(homes)};
        if (m_hasPlank)
            contenders.push_back(plankIn(homes));
        const QPoint away(session.size().width() / 2, session.size().height() / 3);
        for (const Contender &contender : contenders) {
            if (!prime(session, contender, seconds(60)))
                continue;
            for (int run = 0; run < runs(); ++run) {
                waitForMinuteAhead(10);
                movePointer(away);
                ProgramTrial trial(session, contender, false);
                if (!trial.waitUntilStill(trial.program().launchedAt(), seconds(60), true)) {
                    report(contender, run, {QStringLiteral("not still: ") + trial.whyNotStill()});
                    continue;
                }
                test::X11TestServer server;
                const std::optional<ProgramTrial::Shown> dock = trial.windowOf(WindowKind::Dock,
                                                                               server);
                const std::optional<QLine> line = dock ? dockTileLine(session.image(dock->id),
                                                                      dock->rect)
                                                       : std::nullopt;
                if (!line) {
                    report(contender, run, {QStringLiteral("shows no Dock tiles")});
                    continue;
                }
                const double cpuBefore = trial.program().cpuSeconds();
                const Clock::time_point began = Clock::now();
                sweepPointer(*line, sweep,
                             [&] { keepScreen(session, contender, QStringLiteral("sweep"), run); });
                const double cpu = 100 * (trial.program().cpuSeconds() - cpuBefore)
                                   / secondsBetween(began, Clock::now());
                movePointer(away);
                add(SweepCpu, contender, cpu);
                report(contender, run,
                       {QStringLiteral("%1 % CPU, the pointer along x %2–%3 at y %4")
                            .arg(cpu, 0, 'f', 1)
                            .arg(line->x1())
                            .arg(line->x2())
                            .arg(line->y1())});
                if (m_options.verbose)
                    trial.describeWindows(server);
            }
        }
    }

    Options m_options;
    bool m_hasPcmanfm;
    bool m_hasPlank;
    std::array<Figure, FigureCount> m_figures;
};

Options parseOptions(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--quick"))
            options.quick = true;
        else if (argument == QLatin1String("--verbose"))
            options.verbose = true;
        else if (argument == QLatin1String("--runs") && hasValue)
            options.runs = std::max(1, arguments[++i].toInt());
        else if (argument == QLatin1String("--only") && hasValue)
            options.only = arguments[++i].split(QLatin1Char(','));
        else if (argument == QLatin1String("--screens") && hasValue)
            options.screens = arguments[++i];
        else {
            std::fprintf(
                stderr, "usage: x11_desktop_bench [--runs N] [--quick] [--only GROUPS] [--verbose] "
                        "[--screens DIR]\n"
                        "  --runs N       runs of each measurement (3)\n"
                        "  --quick        one run, 5 s at rest, a 3 s sweep, no 50,000-file start\n"
                        "  --only GROUPS  some of start,files,many,wishes,memory4k,sweep (all)\n"
                        "  --verbose      each program's windows and the desktop's looks\n"
                        "  --screens DIR  a PNG of the screen in each run\n");
            options.runs = 0;
        }
    }
    return options;
}

} // namespace
} // namespace brivel

// Brivel measured where the user meets it: the real app started on private X displays with a
// window manager and read through the X server (damage, pings to its event loop, /proc), beside
// PCManFM-Qt's desktop and Plank measured the same way.
int main(int argc, char **argv)
{
    // The painted world this process writes is drawn offscreen: it shows nothing itself.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const brivel::Options options = brivel::parseOptions(QCoreApplication::arguments());
    if (options.runs == 0)
        return 2;
    return brivel::X11DesktopBench(options).run();
}
