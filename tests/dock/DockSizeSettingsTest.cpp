// SPDX-License-Identifier: MIT
#include "dock/model/DockSizeSettings.h"

#include "dock/hostdock/SystemDockReading.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

/// Apple's Dock's size settings; none set when empty.
struct SizeSettingsSystemValues
{
    std::optional<double> tile;
    std::optional<bool> magnifies;
    std::optional<double> large;
};

/// Apple's Dock as the settings read it: only the three size settings matter here.
struct SizeSettingsSystemDock final : SystemDockReading
{
    SizeSettingsSystemValues sizes;

    std::optional<bool> autohide() const override { return std::nullopt; }
    std::optional<double> autohideDelay() const override { return std::nullopt; }
    std::optional<double> tileSize() const override { return sizes.tile; }
    std::optional<double> largeSize() const override { return sizes.large; }
    std::optional<bool> magnification() const override { return sizes.magnifies; }
    DockOrientation orientation() const override { return DockOrientation::Bottom; }
    QVariantMap persistentApps() const override { return {}; }
};

/// Every field at once, so one comparison shows which one read wrong.
struct SizeSettingsSnapshot
{
    DockSizeSettings::Values values;
    DockWidth width = DockWidth::FullWidth;
    bool freestanding = false;
    bool showcase = false;
    bool cleanShelf = true;
    MinimizedWindowsStyle minimizedStyle = MinimizedWindowsStyle::Collected;
    QString shelfMaterial;
    bool showsBrivel = false;
    bool showcaseMagnifies = false;
    DockShelfEdgeStyle shelfEdge = DockShelfEdgeStyle::Subtle;
    bool showsBadges = true;
    bool badgesHop = true;
    friend bool operator==(const SizeSettingsSnapshot &, const SizeSettingsSnapshot &) = default;

    static SizeSettingsSnapshot of(const DockSizeSettings &s)
    {
        return {s.values(),        s.width(),       s.freestanding(),
                s.showcase(),      s.cleanShelf(),  s.minimizedStyle(),
                s.shelfMaterial(), s.showsBrivel(), s.showcaseMagnifies(),
                s.shelfEdge(),     s.showsBadges(), s.badgesHop()};
    }
};

void PrintTo(const SizeSettingsSnapshot &s, std::ostream *os)
{
    *os << "{" << s.values.iconSize << ", " << s.values.magnifies << ", " << s.values.magnifiedSize
        << "; width " << rawValue(s.width).toStdString() << ", freestanding " << s.freestanding
        << ", showcase " << s.showcase << ", cleanShelf " << s.cleanShelf << ", minimized "
        << rawValue(s.minimizedStyle).toStdString() << ", material '"
        << s.shelfMaterial.toStdString() << "', showsBrivel " << s.showsBrivel
        << ", showcaseMagnifies " << s.showcaseMagnifies << ", edge "
        << rawValue(s.shelfEdge).toStdString() << ", badges " << s.showsBadges << ", hop "
        << s.badgesHop << "}";
}

class DockSizeSettingsTest : public TestHomeTest
{
protected:
    std::unique_ptr<DockSizeSettings> makeSettings()
    {
        auto settings = std::make_unique<DockSizeSettings>(m_defaults, m_system);
        settings->setOnChange([this] { ++m_changes; });
        settings->setOnStyleChange([this] { ++m_styleChanges; });
        return settings;
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    SizeSettingsSystemDock m_system;
    int m_changes = 0;
    int m_styleChanges = 0;
};

struct StoredSettingsCase
{
    const char *name;
    QVariantMap stored;
    SizeSettingsSystemValues system;
    std::function<void(SizeSettingsSnapshot &)> expect; // applied to the all-defaults snapshot
};

class StoredDockSettings
    : public DockSizeSettingsTest
    , public ::testing::WithParamInterface<StoredSettingsCase>
{};

TEST_P(StoredDockSettings, ReadAsStoredOrFallBack)
{
    const StoredSettingsCase &c = GetParam();
    for (auto it = c.stored.cbegin(); it != c.stored.cend(); ++it)
        m_defaults.set(it.key(), it.value());
    m_system.sizes = c.system;
    SizeSettingsSnapshot want;
    if (c.expect)
        c.expect(want);
    EXPECT_EQ(SizeSettingsSnapshot::of(*makeSettings()), want);
}

const SizeSettingsSystemValues kSizeSettingsSystem64{64.0, true, 100.0};

INSTANTIATE_TEST_SUITE_P(
    Keys, StoredDockSettings,
    ::testing::Values(
        StoredSettingsCase{"nothing_anywhere", {}, {}, {}},
        StoredSettingsCase{"no_keys_follow_the_system_dock",
                           {},
                           kSizeSettingsSystem64,
                           [](SizeSettingsSnapshot &s) {
                               s.values = {64, true, 100};
                           }},
        StoredSettingsCase{"system_sizes_clamped",
                           {},
                           {4.0, std::nullopt, 500.0},
                           [](SizeSettingsSnapshot &s) {
                               s.values = {16, false, 128};
                           }},
        StoredSettingsCase{"sizes_clamped",
                           {{"brivelDock.iconSize", 200}, {"brivelDock.magnifiedSize", 4.5}},
                           kSizeSettingsSystem64,
                           [](SizeSettingsSnapshot &s) {
                               s.values = {128, true, 16};
                           }},
        StoredSettingsCase{"stored_values_beat_the_system",
                           {{"brivelDock.iconSize", 36.5},
                            {"brivelDock.magnification", false},
                            {"brivelDock.magnifiedSize", 90}},
                           kSizeSettingsSystem64,
                           [](SizeSettingsSnapshot &s) {
                               s.values = {36.5, false, 90};
                           }},
        StoredSettingsCase{"mistyped_sizes_fall_back",
                           {{"brivelDock.iconSize", "abc"},
                            {"brivelDock.magnification", "no"},
                            {"brivelDock.magnifiedSize", true}},
                           kSizeSettingsSystem64,
                           [](SizeSettingsSnapshot &s) {
                               s.values = {64, true, 100};
                           }},
        StoredSettingsCase{"true_by_default_flags_ignore_other_types",
                           {{"brivelDock.cleanShelf", "false"},
                            {"brivelDock.badges", 0},
                            {"brivelDock.badgeHop", "no"}},
                           {},
                           {}},
        StoredSettingsCase{
            "true_by_default_flags_stored_false",
            {{"brivelDock.cleanShelf", false},
             {"brivelDock.badges", false},
             {"brivelDock.badgeHop", false}},
            {},
            [](SizeSettingsSnapshot &s) { s.cleanShelf = s.showsBadges = s.badgesHop = false; }},
        StoredSettingsCase{"other_flags_use_the_boolean_conversion",
                           {{"brivelDock.freestanding", "yes"},
                            {"brivelDock.showcase", 1},
                            {"brivelDock.showsBrivel", "TRUE"},
                            {"brivelDock.showcaseMagnification", true}},
                           {},
                           [](SizeSettingsSnapshot &s) {
                               s.freestanding = s.showcase = s.showsBrivel = true;
                               s.showcaseMagnifies = true;
                           }},
        StoredSettingsCase{"raw_strings",
                           {{"brivelDock.width", "fitToIcons"},
                            {"brivelDock.minimizedWindows", "separateCards"},
                            {"brivelDock.shelfEdge", "ornate"},
                            {"brivelDock.shelfMaterial", "walnut"}},
                           {},
                           [](SizeSettingsSnapshot &s) {
                               s.width = DockWidth::FitToIcons;
                               s.minimizedStyle = MinimizedWindowsStyle::SeparateCards;
                               s.shelfEdge = DockShelfEdgeStyle::Ornate;
                               s.shelfMaterial = QStringLiteral("walnut");
                           }},
        StoredSettingsCase{"unknown_strings_read_as_defaults",
                           {{"brivelDock.width", "FitToIcons"},
                            {"brivelDock.minimizedWindows", "cards"},
                            {"brivelDock.shelfEdge", "bold"}},
                           {},
                           {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DockSizeSettingsTest, MatchesTheSystemDockOnlyWithItsValuesAndNoLayout)
{
    m_system.sizes = kSizeSettingsSystem64;
    auto settings = makeSettings();
    EXPECT_TRUE(settings->matchesSystemDock());
    EXPECT_TRUE(settings->effectiveMagnifies());

    settings->changeFreestanding(true);
    EXPECT_FALSE(settings->matchesSystemDock());
    settings->changeFreestanding(false);
    settings->turnOnShowcase();
    EXPECT_FALSE(settings->matchesSystemDock());
    EXPECT_FALSE(settings->effectiveMagnifies()); // showcase magnification is off
}

TEST_F(DockSizeSettingsTest, TurningOnShowcaseTwiceChangesOnce)
{
    m_defaults.set(QStringLiteral("brivelDock.width"), QStringLiteral("fitToIcons"));
    auto settings = makeSettings();
    QSignalSpy showcase(settings.get(), &DockSizeSettings::showcaseChanged);
    QSignalSpy width(settings.get(), &DockSizeSettings::widthChanged);
    QSignalSpy any(settings.get(), &DockSizeSettings::settingsChanged);

    settings->turnOnShowcase();
    settings->turnOnShowcase();

    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(showcase.size(), 1);
    EXPECT_EQ(width.size(), 1);
    EXPECT_EQ(any.size(), 1);
    EXPECT_TRUE(m_defaults.object(QStringLiteral("brivelDock.showcase")).toBool());
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.width")), QStringLiteral("fullWidth"));
}

// The owner relayouts from its callback; by then the defaults hold the choice and every observer
// has heard of it.
TEST_F(DockSizeSettingsTest, WritesThenNotifiesThenCallsBack)
{
    auto settings = makeSettings();
    QStringList events;
    QObject::connect(settings.get(), &DockSizeSettings::freestandingChanged, settings.get(), [&] {
        events << QStringLiteral("field %1").arg(m_defaults.boolValue("brivelDock.freestanding"));
    });
    QObject::connect(settings.get(), &DockSizeSettings::settingsChanged, settings.get(),
                     [&] { events << QStringLiteral("settings"); });
    settings->setOnChange([&] { events << QStringLiteral("onChange"); });

    settings->changeFreestanding(true);
    settings->changeFreestanding(true);

    EXPECT_EQ(events, (QStringList{"field 1", "settings", "onChange"}));
}

TEST_F(DockSizeSettingsTest, SettingTheIconSizeLeavesShowcase)
{
    struct Case
    {
        const char *name;
        std::optional<double> storedSize;
        double size;
        int wantChanges; // leaving showcase, then the reload when the size changed
    };
    const Case cases[] = {{"new_size", std::nullopt, 300, 2}, {"same_size", 128, 300, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_changes = 0;
        m_defaults.set(QStringLiteral("brivelDock.showcase"), true);
        m_defaults.set(QStringLiteral("brivelDock.iconSize"),
                       c.storedSize ? QVariant(*c.storedSize) : QVariant());
        auto settings = makeSettings();

        settings->setIconSize(c.size);

        EXPECT_EQ(m_defaults.doubleValue(QStringLiteral("brivelDock.iconSize")), 128);
        EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.showcase")), QVariant(false));
        EXPECT_FALSE(settings->showcase());
        EXPECT_EQ(settings->values().iconSize, 128);
        EXPECT_EQ(m_changes, c.wantChanges);
    }
}

TEST_F(DockSizeSettingsTest, MagnificationGoesToShowcaseWhileItIsOn)
{
    auto settings = makeSettings();
    settings->changeMagnifies(true);
    EXPECT_TRUE(settings->values().magnifies);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.magnification")), QVariant(true));
    EXPECT_EQ(m_changes, 1);
    settings->changeMagnifies(true); // nothing to reload
    EXPECT_EQ(m_changes, 1);

    settings->turnOnShowcase();
    m_changes = 0;
    settings->changeMagnifies(false);
    settings->changeMagnifies(false); // calls back even when unchanged
    EXPECT_EQ(m_changes, 2);
    EXPECT_FALSE(settings->showcaseMagnifies());
    EXPECT_TRUE(settings->values().magnifies);
    EXPECT_FALSE(settings->effectiveMagnifies());
    settings->changeMagnifies(true);
    EXPECT_TRUE(settings->effectiveMagnifies());
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.showcaseMagnification")),
              QVariant(true));
}

TEST_F(DockSizeSettingsTest, StyleOperationsStoreAndCallBackEvenWhenUnchanged)
{
    auto settings = makeSettings();
    QSignalSpy edge(settings.get(), &DockSizeSettings::shelfEdgeChanged);
    QSignalSpy badges(settings.get(), &DockSizeSettings::showsBadgesChanged);

    settings->changeShelfEdge(DockShelfEdgeStyle::Subtle);
    settings->changeShowsBadges(true);

    EXPECT_EQ(m_styleChanges, 2);
    EXPECT_EQ(m_changes, 0);
    EXPECT_EQ(edge.size(), 0);
    EXPECT_EQ(badges.size(), 0);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.shelfEdge")), QStringLiteral("subtle"));
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.badges")), QVariant(true));

    settings->changeShelfEdge(DockShelfEdgeStyle::None);
    EXPECT_EQ(edge.size(), 1);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.shelfEdge")), QStringLiteral("none"));
}

TEST_F(DockSizeSettingsTest, ChangesOfLayoutAndTilesStoreOnlyRealChanges)
{
    auto settings = makeSettings();
    settings->setWidth(DockWidth::FullWidth);
    settings->changeCleanShelf(true);
    settings->changeMinimizedStyle(MinimizedWindowsStyle::Collected);
    settings->changeShowsBrivel(false);
    settings->changeFreestanding(false);
    EXPECT_EQ(m_changes, 0);
    EXPECT_TRUE(m_defaults.keys().isEmpty());

    settings->setWidth(DockWidth::FitToIcons);
    settings->changeCleanShelf(false);
    settings->changeMinimizedStyle(MinimizedWindowsStyle::SeparateCards);
    settings->changeShowsBrivel(true);
    EXPECT_EQ(m_changes, 4);
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.width")), QStringLiteral("fitToIcons"));
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.cleanShelf")), QVariant(false));
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.minimizedWindows")),
              QStringLiteral("separateCards"));
    EXPECT_EQ(m_defaults.object(QStringLiteral("brivelDock.showsBrivel")), QVariant(true));
    // A new instance reads back what was stored.
    EXPECT_EQ(SizeSettingsSnapshot::of(*makeSettings()), SizeSettingsSnapshot::of(*settings));
}

TEST_F(DockSizeSettingsTest, FreestandingDefaultsUseSize80)
{
    m_defaults.set(QStringLiteral("brivelDock.showcase"), true);
    auto settings = makeSettings();

    settings->useFreestandingDefaults();
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(settings->values().iconSize, 80);
    EXPECT_TRUE(settings->freestanding());
    EXPECT_FALSE(settings->showcase());
    EXPECT_TRUE(settings->usesFreestandingDefaultSize());
    settings->useFreestandingDefaults(); // calls back every time
    EXPECT_EQ(m_changes, 2);

    settings->setIconSize(80.5);
    EXPECT_FALSE(settings->usesFreestandingDefaultSize());
    EXPECT_EQ(SizeSettingsSnapshot::of(*makeSettings()), SizeSettingsSnapshot::of(*settings));
}

TEST_F(DockSizeSettingsTest, ResetToSystemDockRemovesTheKeys)
{
    m_system.sizes = kSizeSettingsSystem64;
    {
        SCOPED_TRACE("already equal: no callback");
        auto settings = makeSettings();
        QSignalSpy any(settings.get(), &DockSizeSettings::settingsChanged);
        settings->resetToSystemDock();
        EXPECT_EQ(m_changes, 0);
        EXPECT_EQ(any.size(), 0);
    }
    {
        SCOPED_TRACE("layouts and sizes of its own");
        m_defaults.set(QStringLiteral("brivelDock.iconSize"), 30);
        m_defaults.set(QStringLiteral("brivelDock.magnification"), false);
        m_defaults.set(QStringLiteral("brivelDock.magnifiedSize"), 30);
        m_defaults.set(QStringLiteral("brivelDock.freestanding"), true);
        m_defaults.set(QStringLiteral("brivelDock.showcase"), true);
        m_defaults.set(QStringLiteral("brivelDock.width"), QStringLiteral("fitToIcons"));
        auto settings = makeSettings();
        m_changes = 0;

        settings->resetToSystemDock();

        EXPECT_EQ(m_changes, 2); // the layouts, then the values
        EXPECT_TRUE(settings->matchesSystemDock());
        EXPECT_EQ(m_defaults.keys(), QStringList{"brivelDock.width"});
        EXPECT_EQ(settings->width(), DockWidth::FitToIcons);
    }
}

TEST_F(DockSizeSettingsTest, ReloadFollowsTheSystemDockWhileKeysAreMissing)
{
    auto settings = makeSettings();
    QSignalSpy values(settings.get(), &DockSizeSettings::valuesChanged);
    settings->reloadValues();
    EXPECT_EQ(m_changes, 0);

    m_system.sizes = kSizeSettingsSystem64;
    settings->reloadValues();
    EXPECT_EQ(settings->values(), (DockSizeSettings::Values{64, true, 100}));
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(values.size(), 1);
}

TEST_F(DockSizeSettingsTest, PlainSettersOnlyNotify)
{
    auto settings = makeSettings();
    QSignalSpy any(settings.get(), &DockSizeSettings::settingsChanged);
    QSignalSpy hop(settings.get(), &DockSizeSettings::badgesHopChanged);

    settings->setBadgesHop(true);
    settings->setBadgesHop(false);
    settings->setShelfMaterial(QStringLiteral("slate"));
    settings->setShelfEdge(DockShelfEdgeStyle::Ornate);
    settings->setShowsBadges(false);
    settings->setValues({20, true, 40});
    settings->setValues({20, true, 40});

    EXPECT_EQ(hop.size(), 1);
    EXPECT_EQ(any.size(), 5);
    EXPECT_EQ(m_changes + m_styleChanges, 0);
    EXPECT_TRUE(m_defaults.keys().isEmpty());
}

} // namespace
} // namespace brivel::test
