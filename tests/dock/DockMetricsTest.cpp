// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"

#include "dock/window/DockBandFrame.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;

// The recorded examples of the tile-size rule.
TEST(DockMetricsSizes, ScaledTileSizeClampsBaseAndScale)
{
    struct Case
    {
        std::optional<double> base;
        double scale;
        double want;
    };
    for (const Case &c :
         {Case{std::nullopt, 1.0, 48}, Case{std::nullopt, 0.5, 43.2}, Case{std::nullopt, 2.0, 52.8},
          Case{200, 1.0, 128}, Case{128, 1.1, 128}, Case{10, 0.8, 16}}) {
        SCOPED_TRACE(testing::Message() << c.base.value_or(-1) << " × " << c.scale);
        EXPECT_DOUBLE_EQ(DockMetrics::scaledTileSize(c.base, c.scale), c.want);
    }
}

TEST(DockMetricsSizes, BandThicknessAndSlots)
{
    EXPECT_NEAR((DockMetrics{48, false, false}.bandThickness()), 61.44, 1e-9);
    EXPECT_NEAR((DockMetrics{48, true, false}.bandThickness()), 61.44 + 14.4, 1e-9);
    // Showcase edges are each a fourteenth of the core: 57.6 / 14.
    EXPECT_NEAR((DockMetrics{48, false, true}.bandThickness()), 57.6 + 2 * 57.6 / 14, 1e-9);

    EXPECT_EQ((DockMetrics{70, true, false}.tileSlotSize(false)), QSizeF(70, 91));
    EXPECT_EQ((DockMetrics{70, true, true}.tileSlotSize(false)), QSizeF(70, 144));
    EXPECT_EQ((DockMetrics{70, true, true}.tileSlotSize(true)), QSizeF(144, 70));
    EXPECT_EQ((DockMetrics{70, false, true}.tileSlotSize(false)), QSizeF(70, 70));
}

class DockModelMetricsTest : public test::TestHomeTest
{
protected:
    DockModelRig rig{m_home.root()};

    // A 1728 × 1000 screen with a 25-point menu bar.
    static DockModel::ScreenFrames laptopScreen()
    {
        return {QRectF(0, 0, 1728, 1000), QRectF(0, 25, 1728, 975)};
    }
    static DockPinList appPins(int count)
    {
        DockPinList pins;
        for (int i = 0; i < count; ++i)
            pins.apps.append(test::dockRigAppPin(QStringLiteral("/apps/app%1.desktop").arg(i)));
        return pins;
    }
    static void nameWorldSize(DockModel &model, std::optional<QString> name)
    {
        model.callbacks().worldDockSize = [name] { return name; };
    }
};

TEST_F(DockModelMetricsTest, WithoutAnySizeTheTilesAre48AndNaturally52Point8)
{
    auto model = rig.makeModel({}, false);
    EXPECT_EQ(model->unfittedMetrics(), (DockMetrics{48, false, false}));
    EXPECT_NEAR(model->naturalMetrics().tileSize, 52.8, 1e-9);
    EXPECT_EQ(model->metrics(), model->unfittedMetrics()); // no available length yet
}

TEST_F(DockModelMetricsTest, FittingSnapsToThePixelGrid)
{
    // 18 pins + Downloads + Trash = 20 tiles, Apple's Dock at 64.
    auto model = rig.makeModel(appPins(18), false, DockOrientation::Bottom, 64);
    ASSERT_EQ(model->sections().apps.size() + model->sections().others.size(), 20);
    EXPECT_DOUBLE_EQ(model->unfittedMetrics().tileSize, 64);

    model->setAvailableLength(1000);
    model->setDisplayScale(2);
    EXPECT_DOUBLE_EQ(model->metrics().tileSize, 48.5);
    model->setDisplayScale(1);
    EXPECT_DOUBLE_EQ(model->metrics().tileSize, 48);
    model->setAvailableLength(10000);
    EXPECT_DOUBLE_EQ(model->metrics().tileSize, 64); // never grows
}

TEST_F(DockModelMetricsTest, ShowcaseSizeComesFromTheScreen)
{
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    auto model = rig.makeModel();
    nameWorldSize(*model, QStringLiteral("showcase"));
    // Screen not known yet: the usual size, freestanding as painted showcase objects stand.
    EXPECT_EQ(model->unfittedMetrics(), (DockMetrics{48, true, false}));

    model->setScreenFrames(laptopScreen());
    const DockMetrics unfitted = model->unfittedMetrics();
    EXPECT_NEAR(unfitted.tileSize, 116.6667, 1e-4);
    EXPECT_TRUE(unfitted.freestanding);
    EXPECT_TRUE(unfitted.showcase);
    EXPECT_NEAR(model->showcaseEndMargin(), 103.68, 1e-9);
    EXPECT_EQ(model->naturalMetrics(), unfitted);

    // The clean shelf leaves the Trash alone: 1 tile. 300 points keep the margin and the size,
    // on the pixel grid.
    model->setAvailableLength(300);
    EXPECT_NEAR(model->showcaseEndMargin(), 103.68, 1e-9);
    EXPECT_DOUBLE_EQ(model->metrics().tileSize, 116);
    // 150 points would shrink the tiles below 40 %: the margin goes, the tiles fit the length.
    model->setAvailableLength(150);
    EXPECT_EQ(model->showcaseEndMargin(), 0);
    EXPECT_DOUBLE_EQ(model->metrics().tileSize, 94); // floor(150 / 1.58)
}

TEST_F(DockModelMetricsTest, ShowcaseWithoutPaintedIconsKeepsOnlyTheSize)
{
    auto model = rig.makeModel();
    nameWorldSize(*model, QStringLiteral("showcase"));
    model->setScreenFrames(laptopScreen());
    const DockMetrics unfitted = model->unfittedMetrics();
    EXPECT_NEAR(unfitted.tileSize, 116.6667, 1e-4);
    EXPECT_FALSE(unfitted.freestanding);
    EXPECT_FALSE(unfitted.showcase);
    EXPECT_EQ(model->showcaseEndMargin(), 0);
    EXPECT_EQ(model->paintedTopHeight(), 0);
}

TEST_F(DockModelMetricsTest, AWorldThatNamesASizeDecidesShowcase)
{
    auto model = rig.makeModel();
    rig.sizes->turnOnShowcase();
    EXPECT_TRUE(model->isShowcase());
    nameWorldSize(*model, QStringLiteral("large"));
    EXPECT_FALSE(model->isShowcase());
    nameWorldSize(*model, std::nullopt);
    EXPECT_TRUE(model->isShowcase());

    auto preview = rig.makeModel({}, false);
    EXPECT_FALSE(preview->isShowcase());
    nameWorldSize(*preview, QStringLiteral("showcase"));
    EXPECT_TRUE(preview->isShowcase());
}

TEST_F(DockModelMetricsTest, FreestandingNeedsPaintedIcons)
{
    auto model = rig.makeModel();
    rig.sizes->changeFreestanding(true);
    EXPECT_FALSE(model->isFreestanding()); // framed icons
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    EXPECT_TRUE(model->isFreestanding());

    rig.sizes->changeFreestanding(false);
    EXPECT_FALSE(model->isFreestanding());
    DesktopStyle style = rig.appearance.style();
    style.dock.iconFrame = DockIconFrame::Freestanding;
    rig.appearance.setStyle(style);
    EXPECT_TRUE(model->isFreestanding());
}

TEST_F(DockModelMetricsTest, ABandFixesTheTileSize)
{
    auto model = rig.makeModel();
    model->setBand(QSizeF(1500, 72));
    EXPECT_NEAR(model->unfittedMetrics().tileSize, 60, 1e-9);
    EXPECT_EQ(model->naturalMetrics(), model->unfittedMetrics());
    EXPECT_EQ(model->bandSize(), QSizeF(1500, 72));
}

TEST_F(DockModelMetricsTest, BandSizeSpansTheScreenEdge)
{
    auto model = rig.makeModel();
    EXPECT_FALSE(model->bandSize()); // screen not known

    model->setScreenFrames(laptopScreen());
    const double thickness = bandFrameOnScreen(laptopScreen().screen, laptopScreen().visible,
                                               DockOrientation::Bottom, 48, 1)
                                 .height();
    EXPECT_GE(thickness, 57.6);
    EXPECT_EQ(model->bandSize(), QSizeF(1728, thickness));

    rig.sizes->setWidth(DockWidth::FitToIcons);
    EXPECT_FALSE(model->bandSize());
    rig.sizes->setWidth(DockWidth::FullWidth);

    // Showcase: less the end margin.
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    nameWorldSize(*model, QStringLiteral("showcase"));
    const std::optional<QSizeF> showcase = model->bandSize();
    ASSERT_TRUE(showcase);
    EXPECT_NEAR(showcase->width(), 1728 - 103.68, 1e-9);
    EXPECT_GE(showcase->height(), 140 - 1e-9);

    // A side Dock runs along the visible height.
    model->setOrientation(DockOrientation::Left);
    const std::optional<QSizeF> side = model->bandSize();
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->width(), 975 - 2 * (975 * 0.03), 1e-9);
    EXPECT_GE(side->height(), 140 - 1e-9);
}

TEST_F(DockModelMetricsTest, ReservedInsetsOnlyOnTheDocksEdge)
{
    auto model = rig.makeModel({}, true, DockOrientation::Left);
    const std::optional<EdgeInsets> left = model->reservedInsets();
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->leading, 61.44, 1e-9);
    EXPECT_EQ(left->top, 0);
    EXPECT_EQ(left->bottom, 0);
    EXPECT_EQ(left->trailing, 0);

    model->setOrientation(DockOrientation::Right);
    EXPECT_EQ(model->reservedInsets(), (EdgeInsets{0, 0, 0, left->leading}));
    model->setOrientation(DockOrientation::Bottom);
    EXPECT_EQ(model->reservedInsets(), (EdgeInsets{0, 0, left->leading, 0}));

    // A fixed band reserves only what objects add above it.
    model->setBand(QSizeF(1500, 72));
    EXPECT_FALSE(model->reservedInsets());
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    rig.sizes->changeFreestanding(true);
    const std::optional<EdgeInsets> painted = model->reservedInsets();
    ASSERT_TRUE(painted);
    EXPECT_NEAR(painted->bottom, 60 * 0.3, 1e-9);
    EXPECT_EQ(painted->top + painted->leading + painted->trailing, 0);
}

TEST_F(DockModelMetricsTest, PaintedTopOutsideAndInsideShowcase)
{
    auto model = rig.makeModel();
    EXPECT_EQ(model->paintedTopHeight(), 0); // not freestanding

    rig.setAppIconStyle(DockAppIconStyle::Painted);
    rig.sizes->changeFreestanding(true);
    EXPECT_NEAR(model->paintedTopHeight(), model->metrics().tileSize * 0.3, 1e-9);

    // The fake workspace's icons fill their pictures: no object rises above the tile.
    nameWorldSize(*model, QStringLiteral("showcase"));
    model->setScreenFrames(laptopScreen());
    ASSERT_TRUE(model->metrics().showcase);
    EXPECT_EQ(model->paintedTopHeight(), 0);
}

} // namespace
} // namespace brivel
