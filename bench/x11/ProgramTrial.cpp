// SPDX-License-Identifier: MIT
#include "ProgramTrial.h"

#include "XDisplaySession.h"
#include "app/WishMadeHome.h"
#include "support/X11TestServer.h"

#include <QRegion>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>

namespace brivel {
namespace {

using std::chrono::milliseconds;

// A window has stopped changing once the X server has seen nothing drawn in it for 2 s: longer
// than any wait between two steps of a start (a painting decoded, a folder read), so a start is
// never cut in two.
constexpr milliseconds kStill{2000};
// A program is at rest once it spends at most 30 ms of CPU in 500 ms: drawing or reading a
// folder costs more, a program at rest wakes for a few milliseconds. A program may read a large
// folder for seconds before it draws anything: it is not still then.
constexpr milliseconds kRestWindow{500};
constexpr double kRestCpuSeconds = 0.030;
// A look counts as the final one when 99 % of its 16-pixel blocks hold their final colour
// (within 6 of 255 in each channel): a caret or a clock's digits may differ, an icon grid not.
constexpr double kSameLookShare = 0.99;
constexpr int kSameColour = 6;

bool sameColour(uint32_t a, uint32_t b)
{
    for (int shift : {16, 8, 0}) {
        if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > kSameColour)
            return false;
    }
    return true;
}

} // namespace

double secondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

namespace {

// The display's variables and session bus, unless the contender brings a bus of its own.
QProcessEnvironment environmentIn(const XDisplaySession &session, const Contender &contender)
{
    QProcessEnvironment environment = session.environmentFor(contender.environment);
    if (!contender.sessionBus.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), contender.sessionBus);
    return environment;
}

} // namespace

ProgramTrial::ProgramTrial(const XDisplaySession &session, const Contender &contender,
                           bool followDesktopPixels)
    : m_contender(contender)
    , m_watcher(session.display())
    , m_pinger(session.display())
    , m_program(contender.program, contender.arguments, environmentIn(session, contender),
                contender.logFile)
{
    if (followDesktopPixels)
        m_watcher.followPixelsOf(m_program.pid(), WindowKind::Desktop);
}

bool ProgramTrial::isWatching() const
{
    return m_watcher.isOpen() && m_pinger.isOpen() && m_program.pid() > 0;
}

bool ProgramTrial::waitUntilStill(Clock::time_point since, Clock::duration limit, bool mustShow)
{
    std::deque<std::pair<Clock::time_point, double>> cpu; // the samples of the last kRestWindow
    while (true) {
        startPinging();
        const Clock::time_point now = Clock::now();
        if (!m_program.isRunning())
            return false;
        cpu.emplace_back(now, cpuSeconds(m_program.pid()));
        while (now - cpu.front().first > kRestWindow)
            cpu.pop_front();
        const bool resting = now - since >= kRestWindow
                             && cpu.back().second - cpu.front().second <= kRestCpuSeconds;
        Clock::time_point last = since;
        bool shown = true;
        for (WindowKind kind : m_contender.kinds) {
            const std::optional<Clock::time_point> damage = lastDamage(kind);
            shown = shown && damage.has_value();
            if (damage)
                last = std::max(last, *damage);
        }
        if ((shown || !mustShow) && now - last >= kStill && resting)
            return true;
        if (now - since > limit)
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
}

QString ProgramTrial::whyNotStill() const
{
    if (!m_program.isRunning())
        return QStringLiteral("it ended (exit status %1)").arg(m_program.exitStatus());
    QStringList why;
    for (WindowKind kind : m_contender.kinds) {
        const std::optional<Clock::time_point> damage = lastDamage(kind);
        const QString name = kind == WindowKind::Desktop ? QStringLiteral("desktop")
                                                         : QStringLiteral("Dock");
        if (!damage)
            why.append(QStringLiteral("its %1 was never drawn").arg(name));
        else if (Clock::now() - *damage < kStill)
            why.append(QStringLiteral("its %1 was still changing").arg(name));
    }
    if (why.isEmpty())
        why.append(QStringLiteral("it was still busy"));
    return why.join(QStringLiteral(", "));
}

std::optional<ProgramTrial::Clock::time_point> ProgramTrial::lastDamage(WindowKind kind) const
{
    const std::vector<Clock::time_point> damages = m_watcher.damagesOf(m_program.pid(), kind);
    return damages.empty() ? std::nullopt : std::optional(damages.back());
}

std::optional<ProgramTrial::Clock::time_point>
ProgramTrial::lastDamageOutside(WindowKind kind, WindowKind under,
                                test::X11TestServer &server) const
{
    QRegion covered;
    QPoint origin;
    for (const WindowDamageWatcher::Window &window : m_watcher.windowsOf(m_program.pid())) {
        if (window.kind == under)
            covered += server.rootGeometry(window.id);
        else if (window.kind == kind)
            origin = server.rootGeometry(window.id).topLeft();
    }
    const auto areas = m_watcher.damagedAreasOf(m_program.pid(), kind);
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
        if (!QRegion(it->second.translated(origin)).subtracted(covered).isEmpty())
            return it->first;
    }
    return std::nullopt;
}

std::optional<ProgramTrial::Shown> ProgramTrial::windowOf(WindowKind kind,
                                                          test::X11TestServer &server) const
{
    std::optional<Shown> best;
    for (const Shown &shown : shownWindows(server, [&](WindowKind its) { return its == kind; })) {
        if (!best
            || shown.rect.width() * shown.rect.height() > best->rect.width() * best->rect.height())
            best = shown;
    }
    return best;
}

std::vector<QRect> ProgramTrial::windowsBut(WindowKind kind, test::X11TestServer &server) const
{
    std::vector<QRect> rects;
    for (const Shown &shown : shownWindows(server, [&](WindowKind its) { return its != kind; }))
        rects.push_back(shown.rect);
    return rects;
}

void ProgramTrial::describeWindows(test::X11TestServer &server) const
{
    for (const WindowDamageWatcher::Window &window : m_watcher.windowsOf(m_program.pid())) {
        const QRect rect = server.rootGeometry(window.id);
        const char *kind = window.kind == WindowKind::Desktop ? "desktop"
                           : window.kind == WindowKind::Dock  ? "dock"
                                                              : "other";
        std::printf("    window 0x%x %-7s %dx%d+%d+%d, %zu damage events of its kind\n", window.id,
                    kind, rect.width(), rect.height(), rect.x(), rect.y(),
                    m_watcher.damagesOf(m_program.pid(), window.kind).size());
    }
    // What was drawn when: each tenth of a second after the launch in which the program drew,
    // with its damage events and the box around what they covered.
    for (const WindowKind kind : {WindowKind::Desktop, WindowKind::Dock}) {
        std::map<qint64, std::pair<int, QRect>> tenths;
        for (const auto &[at, area] : m_watcher.damagedAreasOf(m_program.pid(), kind)) {
            auto &[events, box] = tenths[std::chrono::duration_cast<std::chrono::milliseconds>(
                                             at - m_program.launchedAt())
                                             .count()
                                         / 100];
            ++events;
            box |= area;
        }
        if (tenths.empty())
            continue;
        std::printf("    %s drawn (s from launch: events, box):",
                    kind == WindowKind::Desktop ? "desktop" : "dock");
        for (const auto &[tenth, drawn] : tenths) {
            const QRect &box = drawn.second;
            std::printf(" %.1f: %d %dx%d+%d+%d;", double(tenth) / 10, drawn.first, box.width(),
                        box.height(), box.x(), box.y());
        }
        std::printf("\n");
    }
}

std::optional<double> ProgramTrial::finalLookAt(const std::vector<QRect> &covered,
                                                QString *timeline)
{
    const std::optional<WindowDamageWatcher::Snapshot> final = m_watcher.grabNow();
    if (!final)
        return std::nullopt;
    constexpr int block = WindowDamageWatcher::kBlock;
    const int columns = (final->geometry.width() + block - 1) / block;
    std::vector<bool> counted(final->blocks.size());
    for (std::size_t i = 0; i < counted.size(); ++i) {
        const QRect area(final->geometry.x() + int(i % columns) * block,
                         final->geometry.y() + int(i / columns) * block, block, block);
        counted[i] = std::none_of(covered.begin(), covered.end(),
                                  [&](const QRect &rect) { return rect.intersects(area); });
    }
    const auto sameShare = [&](const WindowDamageWatcher::Snapshot &snapshot) {
        if (snapshot.geometry != final->geometry || snapshot.blocks.size() != final->blocks.size())
            return 0.0;
        int same = 0;
        int all = 0;
        for (std::size_t i = 0; i < final->blocks.size(); ++i) {
            all += counted[i];
            same += counted[i] && sameColour(snapshot.blocks[i], final->blocks[i]);
        }
        return all > 0 ? double(same) / all : 0.0;
    };
    const std::vector<WindowDamageWatcher::Snapshot> snapshots = m_watcher.snapshots();
    std::vector<double> shares;
    for (const WindowDamageWatcher::Snapshot &snapshot : snapshots) {
        shares.push_back(sameShare(snapshot));
        if (timeline)
            *timeline += QStringLiteral(" %1:%2%")
                             .arg(secondsBetween(m_program.launchedAt(), snapshot.at), 0, 'f', 2)
                             .arg(int(100 * shares.back()));
    }
    // The final grab is among them, so at least one looks final.
    std::size_t first = snapshots.size();
    while (first > 0 && shares[first - 1] >= kSameLookShare)
        --first;
    if (first == snapshots.size())
        return std::nullopt;
    Clock::time_point changed = m_program.launchedAt();
    for (Clock::time_point damage : m_watcher.damagesOf(m_program.pid(), WindowKind::Desktop)) {
        if (damage <= snapshots[first].at)
            changed = std::max(changed, damage);
    }
    return secondsBetween(m_program.launchedAt(), changed);
}

std::vector<ProgramTrial::Shown>
ProgramTrial::shownWindows(test::X11TestServer &server,
                           const std::function<bool(WindowKind)> &wanted) const
{
    std::vector<Shown> shown;
    for (const WindowDamageWatcher::Window &window : m_watcher.windowsOf(m_program.pid())) {
        if (wanted(window.kind) && server.isViewable(window.id))
            shown.push_back(Shown{window.id, server.rootGeometry(window.id)});
    }
    return shown;
}

// Pings the first window the program drew: it exists as soon as its event loop runs.
void ProgramTrial::startPinging()
{
    if (m_pinger.isStarted())
        return;
    if (const auto windows = m_watcher.windowsOf(m_program.pid()); !windows.empty())
        m_pinger.start(windows.front().id);
}

} // namespace brivel
