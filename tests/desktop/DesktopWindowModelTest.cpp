// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopWindowModel.h"

#include "DesktopLayerFakes.h"
#include "ui/DockReservation.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"
#include "wish/WishPillSettings.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace brivel {
namespace {

constexpr quint32 kModelDisplay = 7;

class DesktopWindowModelTest : public ::testing::Test
{
protected:
    DesktopWindowModelTest()
    {
        pill.updateMode(WishPillMode::Always);
        context.store = store.get();
        context.widgets = widgets.get();
        context.pill = &pill;
        context.dockReservation = &dock;
    }

    /// 1440 × 900, its visible frame the whole frame.
    DesktopWindowModel &model(bool primary = true)
    {
        ScreenGeometry geometry{kModelDisplay, QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 900)};
        m_model = std::make_unique<DesktopWindowModel>(geometry, primary, false, 0, context);
        return *m_model;
    }

    /// How far the standard style's names reach below their cells.
    static double namesOverhang(const DesktopStyle &style = DesktopStyle::standard())
    {
        return std::ceil(DesktopWindowModel::iconReach(style)) - style.cellSize.height();
    }

    static DesktopWidget clockWidget()
    {
        DesktopWidget widget;
        widget.id = QUuid::createUuid();
        widget.kind = WidgetKind::Clock;
        return widget;
    }

    test::TestHome home;
    Preferences defaults;
    WishPillSettings pill{nullptr};
    DockReservation dock;
    test::FakeDesktopItemStore store;
    test::FakeWidgetController widgets;
    DesktopLayerContext context;
    std::unique_ptr<DesktopWindowModel> m_model;
};

TEST_F(DesktopWindowModelTest, LaysTheStandardStyleOutOnAPlainDisplay)
{
    const DesktopSceneLayout layout = model().sceneLayout(DesktopStyle::standard());
    EXPECT_EQ(layout.grid.contentRect,
              QRectF(12, 12, 1412, std::min(876.0, 900 - 12 - namesOverhang())));
    ASSERT_TRUE(layout.pillFrame);
    EXPECT_EQ(*layout.pillFrame, QRectF(558, 832, 320, 56));
    EXPECT_EQ(layout.grid.reservedRects, QList<QRectF>{*layout.pillFrame});
    EXPECT_EQ(layout.placement.bounds, QRectF(12, 12, 1412, 876));
    EXPECT_EQ(layout.display, QStringLiteral("7")); // no real screen: the number
    EXPECT_FALSE(layout.iconColumn);                // no items
    EXPECT_TRUE(layout.widgetFrames.isEmpty());

    pill.updateMode(WishPillMode::Hidden);
    const DesktopSceneLayout hidden = model().sceneLayout(DesktopStyle::standard());
    EXPECT_FALSE(hidden.pillFrame);
    EXPECT_TRUE(hidden.grid.reservedRects.isEmpty());
}

TEST_F(DesktopWindowModelTest, KeepsClearOfTheDockAndThePanels)
{
    dock.setInsets(EdgeInsets{0, 0, 80, 0}, kModelDisplay);
    ScreenGeometry geometry{kModelDisplay, QRectF(100, 0, 1440, 900), QRectF(100, 30, 1440, 870)};
    DesktopWindowModel withPanel(geometry, true, false, 0, context);
    const DesktopSceneLayout layout = withPanel.sceneLayout(DesktopStyle::standard());
    EXPECT_EQ(
        layout.grid.contentRect,
        QRectF(12, 42, 1412, std::min(900.0 - 30 - 80 - 24, 900 - 80 - 42 - namesOverhang())));

    const LivingLayout living = withPanel.livingLayout(DesktopStyle::standard());
    EXPECT_EQ(living.size, QSizeF(1440, 900));
    EXPECT_EQ(living.edges, (EdgeInsets{30, 0, 80, 0}));
    EXPECT_EQ(living.rects, QList<QRectF>{*layout.pillFrame});
}

TEST_F(DesktopWindowModelTest, EveryNameOfTheLastRowStaysAboveTheDock)
{
    // Icons as large as their cells with names floating below them: each name hangs under its
    // cell, and the last row's must still end above the Dock, as at the screen's edge without it.
    DesktopStyle style = DesktopStyle::standard();
    style.iconSize = 128;
    style.cellSize = QSizeF(128, 128);
    style.labelFloats = true;
    store.setItemCount(12);
    for (const double dockInset : {0.0, 96.0}) {
        dock.setInsets(EdgeInsets{0, 0, dockInset, 0}, kModelDisplay);
        const DesktopGridLayout grid = model().sceneLayout(style).grid;
        ASSERT_GT(grid.rowCount(), 2);
        const double bottom = 900 - dockInset;
        for (const GridSlot &slot : grid.freeSlots()) {
            EXPECT_LE(grid.frame(slot).top() + DesktopWindowModel::iconReach(style), bottom)
                << "row " << slot.row << " with a Dock of " << dockInset;
        }
        // The rows still fill the room there is: the last one leaves no second row's worth.
        const QRectF last = grid.frame(GridSlot{0, grid.rowCount() - 1});
        EXPECT_GT(last.top() + DesktopWindowModel::iconReach(style) + 2 * style.cellSize.height(),
                  bottom);
    }
}

TEST_F(DesktopWindowModelTest, PutsWidgetsOnTheSideAwayFromTheIcons)
{
    DesktopStyle style = DesktopStyle::standard();
    style.gridMargins = {};
    style.widgetMargins = EdgeInsets{24, 24, 0, 24};
    const DesktopWidget widget = clockWidget();
    widgets.setWidgets({widget});
    store.setItemCount(3);

    const DesktopSceneLayout layout = model().sceneLayout(style);
    ASSERT_TRUE(layout.widgetFrames.contains(widget.id));
    const QRectF frame = layout.widgetFrames.value(widget.id);
    EXPECT_EQ(frame.topLeft(), QPointF(32, 32));
    // The final grid keeps icons off the widget and the pill, in that order.
    EXPECT_EQ(layout.grid.reservedRects, (QList<QRectF>{frame, *layout.pillFrame}));
    // Three items fill one column on the right.
    ASSERT_TRUE(layout.iconColumn);
    EXPECT_EQ(layout.iconColumn->right(), 1440);
    EXPECT_EQ(layout.iconColumn->width(), style.cellSize.width());
    EXPECT_EQ(layout.placement.blocked, (QList<QRectF>{*layout.iconColumn, *layout.pillFrame}));

    // Another display shows no widgets and keeps no icon column.
    const DesktopSceneLayout secondary = model(false).sceneLayout(style);
    EXPECT_TRUE(secondary.widgetFrames.isEmpty());
    EXPECT_FALSE(secondary.iconColumn);
    EXPECT_EQ(secondary.grid.reservedRects, QList<QRectF>{*secondary.pillFrame});
}

TEST_F(DesktopWindowModelTest, FitsTheIconsToTheItems)
{
    const DesktopStyle &standard = DesktopStyle::standard();
    DesktopWindowModel &primary = model();
    const qsizetype standardSlots = primary.sceneLayout(standard).grid.freeSlots().size();
    ASSERT_GT(standardSlots, 0);

    store.setItemCount(int(standardSlots));
    EXPECT_EQ(primary.fittedStyle(standard).iconSize, standard.iconSize);

    // One more than the grid holds: one step down is enough.
    store.setItemCount(int(standardSlots) + 1);
    const DesktopStyle oneStep = primary.fittedStyle(standard);
    EXPECT_DOUBLE_EQ(oneStep.iconSize, 64 * 0.9);
    EXPECT_DOUBLE_EQ(oneStep.cellSize.width(), 64 * 0.9 + 36);
    EXPECT_DOUBLE_EQ(oneStep.gridSpacing.height(), 8 * 0.9);
    EXPECT_GE(primary.sceneLayout(oneStep).grid.freeSlots().size(), standardSlots + 1);

    // More than any candidate holds: the smallest step, untested.
    store.setItemCount(5000);
    const DesktopStyle smallest = primary.fittedStyle(standard);
    EXPECT_NEAR(smallest.iconSize, 64 * std::pow(0.9, 10), 1e-9);
    EXPECT_NEAR(smallest.iconSize, 22.315, 0.001);
    EXPECT_NEAR(smallest.cellSize.width(), 58.315, 0.001);
    EXPECT_NEAR(smallest.cellSize.height(), 62.315, 0.001);

    // Other displays never shrink.
    EXPECT_EQ(model(false).fittedStyle(standard).iconSize, standard.iconSize);
}

TEST_F(DesktopWindowModelTest, FittedRowsKeepRoomForNamesShownBelowTheirIcons)
{
    // A world whose names float under large icons with little room between the rows.
    DesktopStyle floating = DesktopStyle::standard();
    floating.labelFloats = true;
    floating.iconSize = 128;
    floating.cellSize = QSizeF(140, 128);
    floating.gridSpacing = QSizeF(8, 40);
    DesktopWindowModel &primary = model();
    const qsizetype slots = primary.sceneLayout(floating).grid.freeSlots().size();
    ASSERT_GT(slots, 0);
    store.setItemCount(int(slots) + 4);

    for (const LabelPlacement placement : {LabelPlacement::Below, LabelPlacement::OnHover}) {
        floating.labelPlacement = placement;
        const DesktopStyle fitted = primary.fittedStyle(floating);
        ASSERT_LT(fitted.iconSize, floating.iconSize);
        const double pitch = fitted.cellSize.height() + fitted.gridSpacing.height();
        if (placement == LabelPlacement::Below)
            EXPECT_GE(pitch, std::ceil(DesktopWindowModel::iconReach(fitted)));
        else // a name that shows on hover may cover the row below while it shows
            EXPECT_DOUBLE_EQ(fitted.gridSpacing.height(), 40 * fitted.iconSize / floating.iconSize);
    }
}

TEST_F(DesktopWindowModelTest, NotifiesOnlyRealChanges)
{
    DesktopWindowModel &primary = model();
    QSignalSpy geometrySpy(&primary, &DesktopWindowModel::geometryChanged);
    QSignalSpy primarySpy(&primary, &DesktopWindowModel::isPrimaryChanged);
    primary.setGeometry(primary.geometry());
    primary.setPrimary(true);
    EXPECT_EQ(geometrySpy.count(), 0);
    EXPECT_EQ(primarySpy.count(), 0);
    ScreenGeometry moved = primary.geometry();
    moved.visibleFrame.setTop(25);
    primary.setGeometry(moved);
    primary.setPrimary(false);
    EXPECT_EQ(geometrySpy.count(), 1);
    EXPECT_EQ(primarySpy.count(), 1);
}

} // namespace
} // namespace brivel
