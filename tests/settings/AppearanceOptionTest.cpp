// SPDX-License-Identifier: MIT
#include "look/AppearanceOption.h"
#include "look/AppearanceSettings.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Option = AppearanceOption;
using Layer = AppearanceOptionLayer;

struct ResolveCase
{
    const char *name;
    Option option;
    AppearanceOptionTable item, world, global;
    AppearanceResolution want;
};

void PrintTo(const ResolveCase &resolveCase, std::ostream *out)
{
    *out << resolveCase.name;
}

class AppearanceResolve : public ::testing::TestWithParam<ResolveCase>
{};

TEST_P(AppearanceResolve, TakesTheStrongestAllowedLayerThenTheDefault)
{
    const ResolveCase &c = GetParam();
    const AppearanceResolution got = resolve(c.option, c.item, c.world, c.global);
    EXPECT_EQ(got.value, c.want.value);
    EXPECT_EQ(got.source, c.want.source);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppearanceResolve,
    ::testing::Values(
        ResolveCase{"itemWins",
                    Option::Labels,
                    {{Option::Labels, "never"}},
                    {{Option::Labels, "always"}},
                    {{Option::Labels, "onHover"}},
                    {"never", Layer::Item}},
        ResolveCase{"paintingIgnoresTheWorld",
                    Option::Painting,
                    {},
                    {{Option::Painting, "2"}},
                    {},
                    {"", std::nullopt}},
        ResolveCase{"finderIconsOnlyGlobal",
                    Option::FileManagerIcons,
                    {{Option::FileManagerIcons, "chosenFolders"}},
                    {{Option::FileManagerIcons, "chosenFolders"}},
                    {{Option::FileManagerIcons, "desktopFolders"}},
                    {"desktopFolders", Layer::Global}},
        ResolveCase{"finderIconsDefault",
                    Option::FileManagerIcons,
                    {{Option::FileManagerIcons, "x"}},
                    {{Option::FileManagerIcons, "x"}},
                    {},
                    {"off", std::nullopt}},
        ResolveCase{"iconSizeIgnoresTheItem",
                    Option::IconSize,
                    {{Option::IconSize, "small"}},
                    {},
                    {{Option::IconSize, "large"}},
                    {"large", Layer::Global}},
        ResolveCase{"accentColorEmptyDefault", Option::AccentColor, {}, {}, {}, {"", std::nullopt}},
        ResolveCase{"labelsDefault", Option::Labels, {}, {}, {}, {"onHover", std::nullopt}},
        ResolveCase{"emptyWorldValueWins",
                    Option::FrameMaterial,
                    {},
                    {{Option::FrameMaterial, ""}},
                    {{Option::FrameMaterial, "glass"}},
                    {"", Layer::World}},
        ResolveCase{"dockSizeWorldThenDefault",
                    Option::DockSize,
                    {{Option::DockSize, "standard"}},
                    {},
                    {},
                    {"showcase", std::nullopt}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppearanceOptionFacts, TitlesDefaultsLayersAndRawValues)
{
    EXPECT_EQ(title(Option::ImageFiles), "Photos & videos show");
    EXPECT_EQ(title(Option::FileManagerIcons), "Show folder pictures in the file manager");
    EXPECT_EQ(defaultValue(Option::MinimizedWindows), "collected");
    EXPECT_EQ(defaultValue(Option::ClassicLook), "false");
    EXPECT_EQ(allowedLayers(Option::OwnImage), QSet<Layer>({Layer::Item}));
    EXPECT_EQ(allowedLayers(Option::DockBadges),
              QSet<Layer>({Layer::Item, Layer::World, Layer::Global}));
    EXPECT_EQ(allowedLayers(Option::WeatherEffects), QSet<Layer>({Layer::World, Layer::Global}));

    int itemOptions = 0;
    for (const auto &[option, raw] : EnumRawValues<Option>::values)
        itemOptions += allowedLayers(option).contains(Layer::Item) ? 1 : 0;
    EXPECT_EQ(itemOptions, 9);

    EXPECT_EQ(enumFromRawValue<Option>("livingLightIntensity"), Option::LivingLightIntensity);
    EXPECT_EQ(enumFromRawValue<Option>("IconSize"), std::nullopt);
    EXPECT_EQ(enumFromRawValue<Layer>("global"), Layer::Global);
}

// Each test gets a home of its own: the store reads and writes "appearance.json" there.
class AppearanceSettingsLayers : public test::TestHomeTest
{};

TEST_F(AppearanceSettingsLayers, GathersTheWorldItemAndFreshGlobalTables)
{
    AppearanceSettings settings;
    int asked = 0;
    QList<Option> askedFor;
    settings.setGlobal([&](Option option) -> std::optional<QString> {
        ++asked;
        askedFor.append(option);
        if (option == Option::WeatherEffects)
            return QStringLiteral("snow");
        return std::nullopt;
    });
    AppearanceSettings::Overrides overrides;
    overrides.worlds["w1"] = {{Option::Labels, "never"}};
    overrides.items["w1"]["folder"] = {{Option::Painting, "1"}};
    overrides.items["w2"]["folder"] = {{Option::Painting, "3"}};
    settings.setOverrides(overrides);

    const AppearanceSettings::Layers all = settings.layers(QStringLiteral("w1"),
                                                           QStringLiteral("folder"));
    EXPECT_EQ(all.item, AppearanceOptionTable({{Option::Painting, "1"}}));
    EXPECT_EQ(all.world, AppearanceOptionTable({{Option::Labels, "never"}}));
    EXPECT_EQ(all.global, AppearanceOptionTable({{Option::WeatherEffects, "snow"}}));
    EXPECT_FALSE(askedFor.contains(Option::Painting)); // no global layer for it
    EXPECT_EQ(askedFor.size(), 21);

    settings.layers(std::nullopt);
    EXPECT_EQ(asked, 42); // asked again: nothing is cached

    const AppearanceSettings::Layers noWorld = settings.layers(std::nullopt,
                                                               QStringLiteral("folder"));
    EXPECT_TRUE(noWorld.item.isEmpty());
    EXPECT_TRUE(noWorld.world.isEmpty());
    EXPECT_TRUE(settings.layers(QStringLiteral("w3"), QStringLiteral("folder")).item.isEmpty());
}

TEST_F(AppearanceSettingsLayers, AnEqualWriteNotifiesNobodyAndNoProviderAnswersNothing)
{
    AppearanceSettings settings;
    QSignalSpy changes(&settings, &AppearanceSettings::overridesChanged);
    settings.setOverrides({});
    EXPECT_EQ(changes.count(), 0);
    AppearanceSettings::Overrides overrides;
    overrides.worlds["w1"] = {};
    settings.setOverrides(overrides);
    settings.setOverrides(overrides);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(settings.layers(QStringLiteral("w1")).global.isEmpty());
}

TEST_F(AppearanceSettingsLayers, AnOverrideGoesOnlyToALayerItsOptionAllows)
{
    AppearanceSettings settings;
    QSignalSpy changes(&settings, &AppearanceSettings::overridesChanged);

    settings.setOverride(Option::Painting, "12", "w1", QStringLiteral("folder"));
    settings.setOverride(Option::Painting, "12", "w1", QStringLiteral("folder"));
    settings.setOverride(Option::Labels, "never", "w1");
    settings.setOverride(Option::Painting, "3", "w1"); // no world layer for it
    settings.setOverride(Option::WeatherEffects, "snow", "w1",
                         QStringLiteral("folder")); // nor item

    AppearanceSettings::Overrides want;
    want.items["w1"]["folder"] = {{Option::Painting, "12"}};
    want.worlds["w1"] = {{Option::Labels, "never"}};
    EXPECT_EQ(settings.overrides(), want);
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace brivel
