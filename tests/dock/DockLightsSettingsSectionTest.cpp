// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightsSettingsSection.h"

#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSettings.h"
#include "foundation/SerialWrites.h"
#include "foundation/Preferences.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using TimeField = DockLightsSettingsSection::TimeField;

class DockLightsSettingsSectionTest : public test::TestHomeTest
{
protected:
    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};
    DockLightSettings settings{defaults};
    AppSymbolStore symbols{m_home.root() + QStringLiteral("/app-symbols"),
                           std::make_shared<SerialWrites>()};
    test::FakeClock clock;
    test::FakeSleeper sleeper{&clock};
    DockLightCoordinator lights{settings, DockLightStore(symbols), {}, &clock, &sleeper};
    int restarts = 0;
    int locationRequests = 0;

    void SetUp() override
    {
        sleeper.setHolding(true);
        const std::function<void()> restart = settings.onScheduleChange;
        settings.onScheduleChange = [this, restart] {
            ++restarts;
            if (restart)
                restart();
        };
        lights.requestLocation = [this] { ++locationRequests; };
    }

    // Whether the control would show when the section shows.
    static bool shows(const QWidget *control, const QWidget *section)
    {
        return control->isVisibleTo(section);
    }
};

TEST_F(DockLightsSettingsSectionTest, ControlsShowOnlyWhenTheirChoiceMatters)
{
    settings.setUsesLocation(true);
    DockLightsSettingsSection section(lights);
    EXPECT_TRUE(shows(section.sunsetToggle(), &section));
    EXPECT_FALSE(shows(section.locationToggle(), &section));
    EXPECT_FALSE(shows(section.lightsOnPicker(), &section));
    // Like every settings group, its controls stand on the group's framed panel.
    auto *panel = section.findChild<QFrame *>(QStringLiteral("group"));
    ASSERT_TRUE(panel);
    for (QWidget *control : QList<QWidget *>{section.sunsetToggle(), section.locationToggle(),
                                             section.lightsOnPicker(), section.lightsOffPicker()})
        EXPECT_TRUE(panel->isAncestorOf(control)) << qPrintable(control->objectName());

    // Switching the sunset on elsewhere is followed; the location hides the pickers.
    settings.setFollowsSunset(true);
    EXPECT_TRUE(section.sunsetToggle()->isChecked());
    EXPECT_TRUE(shows(section.locationToggle(), &section));
    EXPECT_FALSE(shows(section.lightsOffPicker(), &section));
    section.locationToggle()->setChecked(false);
    EXPECT_TRUE(shows(section.lightsOnPicker(), &section));
    EXPECT_TRUE(shows(section.lightsOffPicker(), &section));
    EXPECT_EQ(section.lightsOnPicker()->time(), QTime(19, 0));
    EXPECT_EQ(section.lightsOffPicker()->time(), QTime(7, 0));

    section.sunsetToggle()->setChecked(false);
    EXPECT_FALSE(settings.followsSunset());
    EXPECT_FALSE(shows(section.locationToggle(), &section));
    EXPECT_FALSE(shows(section.lightsOnPicker(), &section));
}

TEST_F(DockLightsSettingsSectionTest, PickedTimesAreStoredAndRestartTheScheduleEveryTime)
{
    EXPECT_EQ(DockLightsSettingsSection::shownTime(1140), QTime(19, 0));
    EXPECT_EQ(DockLightsSettingsSection::shownTime(0), QTime(0, 0));
    settings.setFollowsSunset(true);
    DockLightsSettingsSection section(lights);
    restarts = 0;

    section.lightsOffPicker()->setTime(QTime(6, 30));
    EXPECT_EQ(settings.times().lightsOff, 390);
    EXPECT_EQ(settings.times().lightsOn, 1140);
    EXPECT_EQ(restarts, 1);
    section.pickTime(TimeField::LightsOff, QTime(6, 30));
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(DockLightSettings(defaults).times(), (SunSchedule::Times{1140, 390}));
    EXPECT_TRUE(lights.schedule().isValid());
}

TEST_F(DockLightsSettingsSectionTest, OnlyTurningTheLocationOnAsksForIt)
{
    settings.setFollowsSunset(true);
    DockLightsSettingsSection section(lights);
    section.locationToggle()->setChecked(true);
    EXPECT_TRUE(settings.usesLocation());
    EXPECT_EQ(locationRequests, 1);
    section.locationToggle()->setChecked(false);
    EXPECT_FALSE(settings.usesLocation());
    EXPECT_EQ(locationRequests, 1);
    section.locationToggle()->setChecked(true);
    EXPECT_EQ(locationRequests, 2);
}

} // namespace
} // namespace brivel
