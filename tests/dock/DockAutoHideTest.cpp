// SPDX-License-Identifier: MIT
#include "dock/model/DockPresentation.h"
#include "dock/window/DockAutoHide.h"
#include "platform/windowlist/FakeWindowListSource.h"
#include "support/FakeSleeper.h"

#include <gtest/gtest.h>

#include <functional>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

// The owner's windows as the auto-hide logic sees them; `layout` does what the window
// controller's layout does for visibility.
class AutoHideWindowFake final : public DockAutoHide::Window
{
public:
    bool hasPanel() const override { return true; }
    bool isPanelVisible() const override { return panelIn; }
    void orderPanelIn() override
    {
        panelIn = true;
        ++orderedIn;
        if (onOrderIn)
            onOrderIn();
    }
    void orderPanelOut() override
    {
        panelIn = false;
        ++orderedOut;
    }
    std::optional<QRectF> dockBandRect() const override { return band; }
    QPointF pointerLocation() const override { return pointer; }
    void dockWillShow() override {}
    void layout() override
    {
        layouts.append(owner->mode());
        owner->setAlwaysShown(owner->mode() == DockVisibilityMode::AlwaysShow);
        owner->applyVisibility();
    }

    DockAutoHide *owner = nullptr;
    bool panelIn = false;
    int orderedIn = 0;
    int orderedOut = 0;
    std::optional<QRectF> band = QRectF(0, 1000, 1600, 80);
    QPointF pointer{800, 500};
    QList<DockVisibilityMode> layouts;
    std::function<void()> onOrderIn; // what showing the panel sets off in the view
};

class DockAutoHideTest : public ::testing::Test
{
protected:
    DockAutoHideTest()
    {
        sleeper.setHolding(true);
        window.owner = &autoHide;
    }

    // Starts in `mode` with the Dock on screen, as the window controller's `on` leaves it.
    void start(DockVisibilityMode mode)
    {
        autoHide.setMode(mode);
        window.layout();
        autoHide.refreshOcclusion();
        window.layouts.clear();
    }
    void coverTheBand(int layer = 0)
    {
        WindowListReading reading;
        reading.windows = {WindowListReading::windowEntry({200, 700, 900, 600}, layer)};
        windows.setReading(reading);
    }
    bool shown() const { return presentation.isShown(); }

    DockPresentation presentation;
    FakeWindowListSource windows;
    FakeSleeper sleeper;
    AutoHideWindowFake window;
    DockAutoHide autoHide{presentation, windows, sleeper, window};
};

TEST_F(DockAutoHideTest, ACoveringWindowHidesTheDockAfterTheSettleDelayAndOrdersItOut)
{
    start(DockVisibilityMode::AutoHide);
    ASSERT_TRUE(shown());
    ASSERT_TRUE(window.panelIn);

    coverTheBand();
    autoHide.scheduleSettle(); // an app was activated
    sleeper.advance(349ms);
    EXPECT_TRUE(shown());
    sleeper.advance(1ms);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(window.panelIn) << "ordered out only once the view had time to leave";
    sleeper.advance(299ms);
    EXPECT_TRUE(window.panelIn);
    sleeper.advance(1ms);
    EXPECT_FALSE(window.panelIn);
    EXPECT_EQ(window.orderedOut, 1);
}

TEST_F(DockAutoHideTest, AHideDecidedWhileThePanelComesInStands)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.refreshOcclusion();
    sleeper.advance(DockAutoHide::orderOutDelay);
    ASSERT_FALSE(window.panelIn);

    // The desktop clears; showing the panel reports a new shelf frame, whose occlusion test
    // finds the band covered again and hides the Dock before the show is done.
    windows.setReading({});
    window.onOrderIn = [this] {
        coverTheBand();
        autoHide.refreshOcclusion();
    };
    autoHide.refreshOcclusion();
    EXPECT_FALSE(autoHide.visibility().showsDock());
    EXPECT_FALSE(shown());
    sleeper.advance(DockAutoHide::orderOutDelay);
    EXPECT_FALSE(window.panelIn);
}

TEST_F(DockAutoHideTest, WhatDoesNotHideTheDock)
{
    struct Case
    {
        const char *name;
        DockVisibilityMode mode;
        int layer;
    };
    const Case cases[] = {
        {"another dock over the band", DockVisibilityMode::AutoHide, 1},
        {"always shown", DockVisibilityMode::AlwaysShow, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DockPresentation shownState;
        FakeWindowListSource list;
        FakeSleeper timers;
        timers.setHolding(true);
        AutoHideWindowFake owner;
        DockAutoHide hiding(shownState, list, timers, owner);
        owner.owner = &hiding;
        hiding.setMode(c.mode);
        owner.layout();
        WindowListReading reading;
        reading.windows = {WindowListReading::windowEntry({0, 900, 1600, 300}, c.layer)};
        list.setReading(reading);
        hiding.scheduleSettle();
        timers.advance(2s);
        EXPECT_TRUE(shownState.isShown());
        EXPECT_TRUE(owner.panelIn);
        EXPECT_EQ(owner.orderedOut, 0);
    }
}

TEST_F(DockAutoHideTest, AnUnreadableWindowListCountsAsAClearDesktop)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.refreshOcclusion();
    ASSERT_FALSE(shown());
    windows.setReading({});
    autoHide.refreshOcclusion();
    EXPECT_TRUE(shown());
}

TEST_F(DockAutoHideTest, RestingInTheEdgeZoneRevealsLeavingSoonerDoesNot)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.refreshOcclusion();
    sleeper.advance(300ms);
    ASSERT_FALSE(shown());
    ASSERT_FALSE(window.panelIn);

    // In and out within 0.15 s: no reveal, and the hide timer finds nothing to show.
    autoHide.pointerEnteredEdge();
    sleeper.advance(100ms);
    autoHide.pointerExitedEdge();
    sleeper.advance(2s);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(window.panelIn);
    EXPECT_FALSE(autoHide.visibility().isRevealedFromEdge);

    // Resting 0.15 s reveals and orders the panel in.
    autoHide.pointerEnteredEdge();
    sleeper.advance(149ms);
    EXPECT_FALSE(shown());
    sleeper.advance(1ms);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window.panelIn);

    // Leaving again hides 0.45 s later (the pointer is off the band), ordered out 0.3 s after.
    autoHide.pointerExitedEdge();
    sleeper.advance(449ms);
    EXPECT_TRUE(shown());
    sleeper.advance(1ms);
    EXPECT_FALSE(shown());
    sleeper.advance(300ms);
    EXPECT_FALSE(window.panelIn);
}

TEST_F(DockAutoHideTest, ThePointerBackOnTheBandKeepsTheDockWhenTheHideTimerFires)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.setPointerInside(true);
    autoHide.refreshOcclusion();
    ASSERT_TRUE(shown());
    autoHide.setPointerInside(false);
    window.pointer = QPointF(800, 1050); // back over the band when the timer fires
    sleeper.advance(450ms);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(autoHide.visibility().isPointerOverDock);

    autoHide.setPointerInside(false);
    window.pointer = QPointF(800, 500);
    sleeper.advance(450ms);
    EXPECT_FALSE(shown());
}

TEST_F(DockAutoHideTest, ADragAtTheEdgeRevealsAtOnceAndInUseReasonsHoldTheDock)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.refreshOcclusion();
    sleeper.advance(300ms);
    ASSERT_FALSE(window.panelIn);

    autoHide.dragEnteredEdge();
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window.panelIn);
    autoHide.setInUse(QStringLiteral("file-drag"), true);
    autoHide.setInUse(QStringLiteral("menu"), true);
    autoHide.setInUse(QStringLiteral("file-drag"), false);
    sleeper.advance(2s);
    EXPECT_TRUE(shown()) << "the menu still holds the Dock";

    autoHide.setInUse(QStringLiteral("menu"), false);
    sleeper.advance(449ms);
    EXPECT_TRUE(shown());
    sleeper.advance(1ms);
    EXPECT_FALSE(shown());
    sleeper.advance(300ms);
    EXPECT_FALSE(window.panelIn);
}

TEST_F(DockAutoHideTest, ShowingAgainWithinTheOrderOutDelayKeepsThePanelIn)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.refreshOcclusion();
    ASSERT_FALSE(shown());
    sleeper.advance(200ms);
    autoHide.setInUse(QStringLiteral("menu"), true);
    sleeper.advance(1s);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(window.panelIn);
    EXPECT_EQ(window.orderedOut, 0);
}

TEST_F(DockAutoHideTest, AnAnimatedModeChangeHidesSwitchesThenSlidesAgain)
{
    start(DockVisibilityMode::AlwaysShow);
    autoHide.setMode(DockVisibilityMode::AutoHide, true);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(presentation.slides());
    EXPECT_EQ(autoHide.mode(), DockVisibilityMode::AlwaysShow);
    sleeper.advance(299ms);
    EXPECT_TRUE(window.layouts.isEmpty());
    sleeper.advance(1ms);
    EXPECT_EQ(window.layouts, QList{DockVisibilityMode::AutoHide});
    EXPECT_TRUE(shown()) << "a clear desktop shows the auto-hiding Dock";
    EXPECT_FALSE(presentation.slides());
    sleeper.advance(299ms);
    EXPECT_FALSE(presentation.slides());
    sleeper.advance(1ms);
    EXPECT_TRUE(presentation.slides());
}

TEST_F(DockAutoHideTest, ASecondModeChangeWithinTheWaitCancelsTheFirst)
{
    start(DockVisibilityMode::AlwaysShow);
    autoHide.setMode(DockVisibilityMode::AutoHide, true);
    sleeper.advance(200ms);
    autoHide.setMode(DockVisibilityMode::AutoHide, true);
    sleeper.advance(299ms);
    EXPECT_TRUE(window.layouts.isEmpty()) << "the first switch was cancelled";
    sleeper.advance(1ms);
    EXPECT_EQ(window.layouts, QList{DockVisibilityMode::AutoHide});
    sleeper.advance(2s);
    EXPECT_EQ(window.layouts.size(), 1);
    EXPECT_TRUE(presentation.slides());
}

TEST_F(DockAutoHideTest, ChangingBackWithinTheWaitEndsInTheModeAskedLast)
{
    start(DockVisibilityMode::AlwaysShow);
    autoHide.setMode(DockVisibilityMode::AutoHide, true);
    sleeper.advance(100ms);
    autoHide.setMode(DockVisibilityMode::AlwaysShow, true);
    sleeper.advance(2s);
    EXPECT_EQ(autoHide.mode(), DockVisibilityMode::AlwaysShow);
    EXPECT_FALSE(window.layouts.contains(DockVisibilityMode::AutoHide));
    EXPECT_TRUE(shown());
    EXPECT_TRUE(presentation.slides());
}

TEST_F(DockAutoHideTest, CancelledTimersDoNothing)
{
    start(DockVisibilityMode::AutoHide);
    coverTheBand();
    autoHide.scheduleSettle();
    autoHide.pointerEnteredEdge();
    autoHide.setMode(DockVisibilityMode::AlwaysShow, true);
    autoHide.cancelAll();
    EXPECT_EQ(sleeper.pendingCount(), 0);
    sleeper.advance(2s);
    EXPECT_TRUE(window.layouts.isEmpty());
    EXPECT_FALSE(autoHide.visibility().isRevealedFromEdge);
    EXPECT_TRUE(autoHide.visibility().isDesktopClear);
}

TEST(DockAutoHideEdgeZone, ThreePointsDeepAtTheDockEdge)
{
    const QRectF band(100, 900, 800, 100);
    EXPECT_EQ(DockAutoHide::edgeZoneRect(DockOrientation::Bottom, band), QRectF(100, 997, 800, 3));
    const QRectF side(0, 25, 90, 975);
    EXPECT_EQ(DockAutoHide::edgeZoneRect(DockOrientation::Left, side), QRectF(0, 25, 3, 975));
    EXPECT_EQ(DockAutoHide::edgeZoneRect(DockOrientation::Right, side), QRectF(87, 25, 3, 975));
}

} // namespace
} // namespace brivel::test
