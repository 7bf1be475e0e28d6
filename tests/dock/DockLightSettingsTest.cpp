// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightSettings.h"
#include "dock/shelf/DockLightSpotsKey.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DockLightSettingsTest : public test::TestHomeTest
{
protected:
    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};

    QJsonObject storedJson(const QString &key) const
    {
        return QJsonDocument::fromJson(defaults.data(key).value_or(QByteArray())).object();
    }
};

TEST_F(DockLightSettingsTest, FreshStoreHoldsNothingAndDefaultTimes)
{
    DockLightSettings settings(defaults);
    EXPECT_TRUE(settings.states().isEmpty());
    EXPECT_FALSE(settings.followsSunset());
    EXPECT_FALSE(settings.usesLocation());
    EXPECT_EQ(settings.times(), (SunSchedule::Times{1140, 420}));
    EXPECT_FALSE(settings.storedState(QStringLiteral("lamp"), QStringLiteral("w")));

    settings.setStoredState(true, {}, QStringLiteral("w"));
    EXPECT_EQ(defaults.data(QStringLiteral("dockLights.states")), QByteArray("{}"));
}

TEST_F(DockLightSettingsTest, StatesAndOptionsSurviveARestart)
{
    {
        DockLightSettings settings(defaults);
        settings.setStoredState(true, {QStringLiteral("a"), QStringLiteral("b")},
                                QStringLiteral("w"));
        settings.setStoredState(false, {QStringLiteral("b")}, QStringLiteral("w"));
        settings.setUsesLocation(true);
        settings.setTimes({480, 1200});
    }
    const QJsonObject times = storedJson(QStringLiteral("dockLights.times"));
    EXPECT_EQ(times.keys(), (QStringList{QStringLiteral("lightsOff"), QStringLiteral("lightsOn")}));

    DockLightSettings settings(defaults);
    EXPECT_TRUE(settings.storedState(QStringLiteral("a"), QStringLiteral("w")));
    EXPECT_FALSE(settings.storedState(QStringLiteral("b"), QStringLiteral("w")));
    EXPECT_TRUE(settings.usesLocation());
    EXPECT_FALSE(settings.followsSunset());
    EXPECT_EQ(settings.times(), (SunSchedule::Times{480, 1200}));
}

TEST_F(DockLightSettingsTest, UnreadableDataGivesTheDefaults)
{
    defaults.set(QStringLiteral("dockLights.states"), QByteArray("{\"w\": {\"a\": 1}}"));
    defaults.set(QStringLiteral("dockLights.times"), QByteArray("{\"lightsOn\": 60}"));
    DockLightSettings settings(defaults);
    EXPECT_TRUE(settings.states().isEmpty());
    EXPECT_EQ(settings.times(), (SunSchedule::Times{1140, 420}));
}

TEST_F(DockLightSettingsTest, EveryAssignmentWritesAndRestartsTheSchedule)
{
    DockLightSettings settings(defaults);
    int restarts = 0;
    int writes = 0;
    QObject::connect(&defaults, &Preferences::valueChanged, [&](const QString &) { ++writes; });
    settings.onScheduleChange = [&] { ++restarts; };
    settings.setFollowsSunset(true);
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("dockLights.followsSunset")));
    defaults.remove(QStringLiteral("dockLights.followsSunset"));
    settings.setFollowsSunset(true);
    EXPECT_TRUE(defaults.contains(QStringLiteral("dockLights.followsSunset")));
    EXPECT_EQ(restarts, 2);
    settings.setStoredState(true, {QStringLiteral("a")}, QStringLiteral("w"));
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(writes, 4); // set, remove, set, states
}

TEST(DockLightSpotsKeyTest, LaterSpotsReplaceEarlierOnes)
{
    DockLightSpot first;
    first.frame = QRectF(0, 0, 1, 1);
    DockLightSpot second;
    second.frame = QRectF(0, 0, 2, 2);
    DockLightSpot third;
    third.frame = QRectF(0, 0, 3, 3);
    DockLightSpotsKey::Value value{{QStringLiteral("a"), first}};
    DockLightSpotsKey::reduce(value, {{QStringLiteral("a"), second}, {QStringLiteral("b"), third}});
    EXPECT_EQ(value, (DockLightSpotsKey::Value{{QStringLiteral("a"), second},
                                               {QStringLiteral("b"), third}}));
    EXPECT_TRUE(DockLightSpotsKey::defaultValue().isEmpty());
}

} // namespace
} // namespace brivel
