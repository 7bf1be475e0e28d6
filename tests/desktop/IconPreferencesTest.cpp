// SPDX-License-Identifier: MIT
#include "userfiles/DesktopIconPreferences.h"
#include "look/DesktopStyle.h"

#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class IconPreferencesTest : public test::TestHomeTest
{
protected:
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
};

TEST_F(IconPreferencesTest, ReadsOnlyExactRawValues)
{
    const struct
    {
        QVariant size, names;
        DesktopIconSize wantSize;
        std::optional<DesktopNameVisibility> wantNames;
    } cases[] = {
        {{}, {}, DesktopIconSize::Standard, std::nullopt},
        {"", "", DesktopIconSize::Standard, std::nullopt},
        {"Large", "Always", DesktopIconSize::Standard, std::nullopt},
        {"huge", "sometimes", DesktopIconSize::Standard, std::nullopt},
        {5, true, DesktopIconSize::Standard, std::nullopt},
        {"extraLarge", "never", DesktopIconSize::ExtraLarge, DesktopNameVisibility::Never},
        {"showcase", "onHover", DesktopIconSize::Showcase, DesktopNameVisibility::OnHover},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.toString().toStdString() + " / " + c.names.toString().toStdString());
        m_defaults.set(DesktopIconPreferences::sizeKey, c.size);
        m_defaults.set(DesktopIconPreferences::namesKey, c.names);
        const DesktopIconPreferences preferences(&m_defaults);
        EXPECT_EQ(preferences.size(), c.wantSize);
        EXPECT_EQ(preferences.names(), c.wantNames);
    }
}

TEST_F(IconPreferencesTest, PlainSettersNotifyOnlyOnAChangeAndStoreNothing)
{
    DesktopIconPreferences preferences(&m_defaults);
    int runs = 0;
    QObject::connect(&preferences, &DesktopIconPreferences::chosen, [&runs] { ++runs; });
    QSignalSpy sizes(&preferences, &DesktopIconPreferences::sizeChanged);
    QSignalSpy names(&preferences, &DesktopIconPreferences::namesChanged);
    QSignalSpy writes(&m_defaults, &Preferences::valueChanged);

    preferences.setSize(DesktopIconSize::Standard);
    preferences.setSize(DesktopIconSize::Large);
    preferences.setSize(DesktopIconSize::Large);
    preferences.setNames(std::nullopt);
    preferences.setNames(DesktopNameVisibility::Always);
    preferences.setNames(DesktopNameVisibility::Always);
    preferences.setNames(std::nullopt);

    EXPECT_EQ(sizes.count(), 1);
    EXPECT_EQ(names.count(), 2);
    EXPECT_EQ(preferences.size(), DesktopIconSize::Large);
    EXPECT_EQ(preferences.names(), std::nullopt);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(runs, 0);
}

TEST_F(IconPreferencesTest, AChoiceStoresAndReappliesOnlyWhenItChangesSomething)
{
    DesktopIconPreferences preferences(&m_defaults);
    int runs = 0;
    QObject::connect(&preferences, &DesktopIconPreferences::chosen, [&runs] { ++runs; });
    QSignalSpy sizes(&preferences, &DesktopIconPreferences::sizeChanged);
    QSignalSpy names(&preferences, &DesktopIconPreferences::namesChanged);
    QSignalSpy writes(&m_defaults, &Preferences::valueChanged);

    preferences.chooseSize(DesktopIconSize::Standard); // the current size
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(m_defaults.contains(DesktopIconPreferences::sizeKey));

    preferences.chooseNames(DesktopNameVisibility::Always); // no choice before: a change
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(m_defaults.string(DesktopIconPreferences::namesKey), QStringLiteral("always"));
    preferences.chooseNames(DesktopNameVisibility::Always);
    EXPECT_EQ(runs, 1);

    preferences.chooseSize(DesktopIconSize::ExtraLarge);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(sizes.count(), 1);
    EXPECT_EQ(m_defaults.string(DesktopIconPreferences::sizeKey), QStringLiteral("extraLarge"));
    EXPECT_EQ(writes.count(), 2);

    // What was chosen is what the next launch reads.
    const DesktopIconPreferences relaunched(&m_defaults);
    EXPECT_EQ(relaunched.size(), DesktopIconSize::ExtraLarge);
    EXPECT_EQ(relaunched.names(), DesktopNameVisibility::Always);
}

TEST(DesktopStyleIconChoices, SizesScaleTheMetricsAndNamesPlaceTheLabels)
{
    DesktopStyle world = DesktopStyle::standard();
    world.iconSize = 64;
    world.cellSize = QSizeF(100, 104);
    world.gridSpacing = QSizeF(4, 8);
    world.labelPlacement = LabelPlacement::Hidden;
    world.gridAlignment = GridAlignment::Left;

    const struct
    {
        DesktopIconSize size;
        double icon;
        QSizeF cell, spacing;
    } sizes[] = {
        {DesktopIconSize::Small, 48, {84, 88}, {3, 6}},
        {DesktopIconSize::Standard, 64, {100, 104}, {4, 8}},
        {DesktopIconSize::Large, 128, {164, 168}, {8, 16}},
        {DesktopIconSize::ExtraLarge, 160, {196, 200}, {10, 20}},
        {DesktopIconSize::Showcase, 64, {100, 104}, {4, 8}}, // no screen known
    };
    for (const auto &c : sizes) {
        SCOPED_TRACE(rawValue(c.size).toStdString());
        const DesktopStyle sized = world.withIconChoices(c.size, std::nullopt, std::nullopt);
        EXPECT_DOUBLE_EQ(sized.iconSize, c.icon);
        EXPECT_EQ(sized.cellSize, c.cell);
        EXPECT_EQ(sized.gridSpacing, c.spacing);
        EXPECT_EQ(sized.labelPlacement, LabelPlacement::Hidden); // no choice: the world's
        EXPECT_EQ(sized.gridAlignment, GridAlignment::Left);
    }

    EXPECT_EQ(
        world
            .withIconChoices(DesktopIconSize::Standard, DesktopNameVisibility::Always, std::nullopt)
            .labelPlacement,
        LabelPlacement::Below);

    // With a screen, Showcase is the Showcase layout, whatever the name choice.
    const DesktopStyle shown = world.withIconChoices(DesktopIconSize::Showcase, std::nullopt,
                                                     QSizeF(1440, 900));
    EXPECT_DOUBLE_EQ(shown.iconSize, 108);
    EXPECT_EQ(shown.gridAlignment, GridAlignment::Right);
    EXPECT_EQ(shown.labelPlacement, LabelPlacement::OnHover);
    // Names shown at all times keep their room below the close rows; shown on hover they may
    // cover the row below while they show.
    EXPECT_DOUBLE_EQ(shown.gridSpacing.height(), 0);
    for (const QSizeF screen : {QSizeF(1440, 900), QSizeF(960, 540)}) {
        const DesktopStyle named = world.withIconChoices(DesktopIconSize::Showcase,
                                                         DesktopNameVisibility::Always, screen);
        EXPECT_EQ(named.labelPlacement, LabelPlacement::Below);
        EXPECT_GE(named.cellSize.height() + named.gridSpacing.height(),
                  std::ceil(named.iconReach()));
    }

    world.iconSize = 0;
    for (const DesktopIconSize size :
         {DesktopIconSize::Small, DesktopIconSize::Large, DesktopIconSize::ExtraLarge}) {
        const DesktopStyle kept = world.withIconChoices(size, std::nullopt, std::nullopt);
        EXPECT_EQ(kept.iconSize, 0);
        EXPECT_EQ(kept.cellSize, QSizeF(100, 104));
        EXPECT_EQ(kept.gridSpacing, QSizeF(4, 8));
    }
}

TEST(DesktopIconSizes, PointsAndLabelPlacements)
{
    EXPECT_EQ(iconPoints(DesktopIconSize::Small), 48);
    EXPECT_EQ(iconPoints(DesktopIconSize::Large), 128);
    EXPECT_EQ(iconPoints(DesktopIconSize::ExtraLarge), 160);
    EXPECT_EQ(iconPoints(DesktopIconSize::Standard), std::nullopt);
    EXPECT_EQ(iconPoints(DesktopIconSize::Showcase), std::nullopt);
    EXPECT_EQ(labelPlacement(DesktopNameVisibility::Always), LabelPlacement::Below);
    EXPECT_EQ(labelPlacement(DesktopNameVisibility::OnHover), LabelPlacement::OnHover);
    EXPECT_EQ(labelPlacement(DesktopNameVisibility::Never), LabelPlacement::Hidden);
}

TEST(DesktopStyleShowcased, SizesFromTheScreenAndKeepsTheRest)
{
    DesktopStyle world = DesktopStyle::standard();
    world.iconSize = 64;
    world.gridSpacing = QSizeF(24, 30);
    world.gridAlignment = GridAlignment::Left;
    world.labelPlacement = LabelPlacement::Hidden;
    world.labelFloats = false;
    world.labelLineLimit = 3;

    const struct
    {
        double width, height, side, horizontal, vertical;
    } screens[] = {
        {1440, 900, 108, 24 * 108.0 / 64, 0},
        {1512, 982, 113.4, 24 * 113.4 / 64, 4.44},
        {1000, 2000, 75, 24 * 75.0 / 64, 165},
    };
    for (const auto &s : screens) {
        SCOPED_TRACE(s.width);
        const DesktopStyle shown = world.showcased(std::nullopt, s.width, s.height);
        EXPECT_DOUBLE_EQ(shown.iconSize, s.side);
        EXPECT_DOUBLE_EQ(shown.cellSize.width(), s.side);
        EXPECT_DOUBLE_EQ(shown.cellSize.height(), s.side);
        EXPECT_DOUBLE_EQ(shown.gridSpacing.width(), s.horizontal);
        EXPECT_NEAR(shown.gridSpacing.height(), s.vertical, 1e-9);
        EXPECT_EQ(shown.gridAlignment, GridAlignment::Right);
        EXPECT_EQ(shown.labelPlacement, LabelPlacement::OnHover);
        EXPECT_TRUE(shown.labelFloats);
        EXPECT_EQ(shown.labelLineLimit, 3);
    }
    EXPECT_EQ(world.iconSize, 64); // the input is not changed

    EXPECT_EQ(world.showcased(DesktopNameVisibility::Always, 1440, 900).labelPlacement,
              LabelPlacement::Below);
    EXPECT_EQ(world.showcased(DesktopNameVisibility::Never, 1440, 900).labelPlacement,
              LabelPlacement::Hidden);

    world.iconSize = 0;
    EXPECT_DOUBLE_EQ(world.showcased(std::nullopt, 1440, 900).gridSpacing.width(), 24);
}

} // namespace
} // namespace brivel
