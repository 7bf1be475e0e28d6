// SPDX-License-Identifier: MIT
#include "dock/services/EwmhMinimizedWindows.h"

#include "platform/systemdock/SystemDockMinimizedReading.h"
#include "platform/clientwindows/FakeClientWindows.h"
#include "platform/x11/X11ClientWindows.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

/// A system Dock row with fixed titles that records presses.
class RowSystemDock final : public SystemDockMinimizedReading
{
public:
    std::optional<QStringList> minimizedTitles() override { return titles; }
    bool pressMinimized(const QString &title, int occurrence) override
    {
        presses.append({title, occurrence});
        return true;
    }
    std::optional<QStringList> titles;
    QList<std::pair<QString, int>> presses;
};

struct EwmhRig
{
    EwmhRig()
    {
        clients.windows = {
            {11, 100, "Report", true, QRectF(10, 20, 300, 200)},
            {12, 100, "", true, {}},
            {13, 100, "Visible", false, {}},
            {21, 200, "Other app", true, {}},
        };
    }

    QList<DockWindowEvent> events;
    int changes = 0;
    FakeClientWindows clients;
    NullSystemDockMinimized noRow;
    EwmhMinimizedWindows provider{clients, noRow};
    const QList<RunningApp> apps{{100, "editor", "/apps/editor.desktop", "Editor"},
                                 {300, "idle", std::nullopt, "Idle"}};

    void observe()
    {
        provider.observeApps(apps, [this] { ++changes; });
        provider.observeWindowEvents(
            [this](const DockWindowEvent &event) { events.append(event); });
    }
    void setHidden(quint32 xid, bool hidden)
    {
        for (ClientWindow &window : clients.windows) {
            if (window.xid == xid)
                window.isHidden = hidden;
        }
        Q_EMIT clients.stateChanged(xid);
    }
};

TEST(EwmhMinimizedWindows, ListsHiddenClientsOfTheGivenAppsWithStableIdsAndTitles)
{
    EwmhRig rig;
    const QList<MinimizedWindow> listed = rig.provider.minimizedWindows(rig.apps);
    const QList<MinimizedWindow> expected{
        {"100-11", 100, "/apps/editor.desktop", "Report"},
        {"100-12", 100, "/apps/editor.desktop", "Editor"}, // no title: the app's name
    };
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(rig.provider.minimizedWindows(rig.apps), expected);
    EXPECT_TRUE(rig.provider.isTrusted());
    EXPECT_TRUE(rig.provider.requestTrust());
}

TEST(EwmhMinimizedWindows, RestoresAndClosesOnlyWindowsOfTheLastListing)
{
    EwmhRig rig;
    rig.provider.minimizedWindows(rig.apps);
    const MinimizedWindow report{"100-11", 100, "/apps/editor.desktop", "Report"};
    EXPECT_TRUE(rig.provider.restoreWindow(report));
    EXPECT_EQ(rig.clients.activated, QList<quint32>{11});

    rig.clients.windows[0].isHidden = false;
    rig.provider.minimizedWindows(rig.apps); // the report is no longer listed
    EXPECT_FALSE(rig.provider.restoreWindow(report));
    EXPECT_FALSE(rig.provider.closeWindow(report));
    EXPECT_TRUE(rig.provider.closeWindow({"100-12", 100, std::nullopt, "Editor"}));
    EXPECT_EQ(rig.clients.closed, QList<quint32>{12});
    EXPECT_EQ(rig.clients.activated, QList<quint32>{11});
}

TEST(EwmhMinimizedWindows, FollowsTheSystemDockRowAndPressesItsOwnEntries)
{
    EwmhRig rig;
    RowSystemDock row;
    row.titles = QStringList{"Mail", "Report"};
    EwmhMinimizedWindows provider(rig.clients, row);
    const QList<MinimizedWindow> listed = provider.minimizedWindows(rig.apps);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].id, "apple-dock-0-Mail");
    EXPECT_EQ(listed[1].id, "100-11");

    EXPECT_TRUE(provider.restoreWindow(listed[0]));
    EXPECT_EQ(row.presses, (QList<std::pair<QString, int>>{{"Mail", 0}}));
    EXPECT_FALSE(provider.closeWindow(listed[0]));
    EXPECT_TRUE(rig.clients.activated.isEmpty());
}

TEST(EwmhMinimizedWindows, UntrustedListsNothingAndIgnoresObservation)
{
    EwmhRig rig;
    rig.clients.available = false;
    EXPECT_FALSE(rig.provider.isTrusted());
    EXPECT_TRUE(rig.provider.minimizedWindows(rig.apps).isEmpty());
    rig.observe();
    rig.setHidden(13, true);
    EXPECT_EQ(rig.changes, 0);
    EXPECT_FALSE(rig.provider.restoreWindow({"100-11", 100, std::nullopt, "Report"}));
}

TEST(EwmhMinimizedWindows, MinimizeRestoreAndDestroyOfWatchedAppsReportChangesAndEvents)
{
    EwmhRig rig;
    rig.provider.minimizedWindows(rig.apps);
    rig.observe();

    rig.setHidden(13, true); // minimized
    EXPECT_EQ(rig.changes, 1);
    ASSERT_EQ(rig.events.size(), 1);
    EXPECT_EQ(rig.events[0], (DockWindowEvent{DockWindowEvent::LeavingView{
                                 VisibleWindow{"100-13", 100, "Visible", {}}}}));

    rig.setHidden(13, true); // another state change, still minimized
    EXPECT_EQ(rig.changes, 1);
    rig.setHidden(11, false); // restored
    EXPECT_EQ(rig.changes, 2);
    EXPECT_EQ(rig.events.size(), 1);

    rig.setHidden(21, false); // another app, not watched
    EXPECT_EQ(rig.changes, 2);

    rig.clients.windows.removeFirst();
    Q_EMIT rig.clients.windowDestroyed(11);
    EXPECT_EQ(rig.changes, 3);
    ASSERT_EQ(rig.events.size(), 2);
    EXPECT_EQ(rig.events[1], DockWindowEvent{DockWindowEvent::Closed{"100-11"}});
}

TEST(EwmhMinimizedWindows, FocusMovingAwayPicturesTheWindowLeftOnceAndNeverRefreshes)
{
    EwmhRig rig;
    rig.clients.windows.append({14, 100, "B", false, {}});
    rig.observe();
    Q_EMIT rig.clients.activeWindowChanged(13); // A
    Q_EMIT rig.clients.activeWindowChanged(14); // A → B, one app
    Q_EMIT rig.clients.activeWindowChanged(14); // B again
    ASSERT_EQ(rig.events.size(), 1);
    EXPECT_EQ(std::get<DockWindowEvent::LeavingView>(rig.events[0].event).window.id, "100-13");
    Q_EMIT rig.clients.activeWindowChanged(21); // another app: B leaves view
    ASSERT_EQ(rig.events.size(), 2);
    EXPECT_EQ(std::get<DockWindowEvent::LeavingView>(rig.events[1].event).window.id, "100-14");
    EXPECT_EQ(rig.changes, 0);
}

TEST(EwmhMinimizedWindows, TheLatestObserveHandlerHearsChanges)
{
    EwmhRig rig;
    rig.provider.minimizedWindows(rig.apps);
    int first = 0;
    int second = 0;
    rig.provider.observeApps(rig.apps, [&first] { ++first; });
    rig.provider.observeApps(rig.apps, [&second] { ++second; });
    rig.setHidden(13, true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(EwmhMinimizedWindows, OffX11TheClientWindowsAreUnavailable)
{
    X11ClientWindows offscreen;
    NullSystemDockMinimized noRow;
    EwmhMinimizedWindows provider(offscreen, noRow);
    EXPECT_FALSE(provider.isTrusted());
    EXPECT_TRUE(provider.minimizedWindows({{1, std::nullopt, std::nullopt, "App"}}).isEmpty());
    EXPECT_TRUE(offscreen.clients().isEmpty());
    bool called = false;
    provider.observeApps({}, [&called] { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
} // namespace brivel::test
