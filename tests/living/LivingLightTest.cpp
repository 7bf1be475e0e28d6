// SPDX-License-Identifier: MIT
#include "foundation/Preferences.h"
#include "living/LivingLightCoordinator.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "living/LivingLightStore.h"
#include "living/LivingPlayPolicy.h"
#include "living/LivingWorldSettings.h"

#include "support/FakeSleeper.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace std::chrono_literals;

const QString kLightWorldID = QStringLiteral("0000000000000007") + QString(48, QLatin1Char('a'));

class LivingLightTest : public test::TestHomeTest
{
protected:
    QString defaultsPath() const
    {
        return m_home.configHome() + QStringLiteral("/Brivel/defaults.json");
    }
    QString lightRoot() const { return m_home.dataHome() + QStringLiteral("/living-light"); }
    QString glowPath(const QString &id, const QString &suffix = QStringLiteral(".json")) const
    {
        return lightRoot() + QLatin1Char('/') + id + suffix;
    }
    QJsonObject glowFile(const QString &id) const
    {
        return QJsonDocument::fromJson(test::readFile(glowPath(id))).object();
    }
};

struct StoredLightCase
{
    const char *name;
    QVariant mode;
    QVariant intensity;
    QVariant worldsOff;
    LivingLightMode wantMode;
    LivingLightIntensity wantIntensity;
    QStringList wantWorldsOff;
};

TEST_F(LivingLightTest, SettingsReadTheDefaultsLikeTheOldApp)
{
    const StoredLightCase cases[] = {
        {"absent", {}, {}, {}, LivingLightMode::Automatic, LivingLightIntensity::Subtle, {}},
        {"off_and_lively",
         QStringLiteral("off"),
         QStringLiteral("lively"),
         QStringList{QStringLiteral("b"), QStringLiteral("a")},
         LivingLightMode::Off,
         LivingLightIntensity::Lively,
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"other_case_is_not_off",
         QStringLiteral("OFF"),
         QStringLiteral("Lively"),
         {},
         LivingLightMode::Automatic,
         LivingLightIntensity::Subtle,
         {}},
        {"other_types",
         true,
         2,
         QStringLiteral("a"),
         LivingLightMode::Automatic,
         LivingLightIntensity::Subtle,
         {}},
        {"list_with_a_number",
         {},
         {},
         QVariantList{QStringLiteral("a"), 3},
         LivingLightMode::Automatic,
         LivingLightIntensity::Subtle,
         {}},
    };
    for (const StoredLightCase &c : cases) {
        SCOPED_TRACE(c.name);
        Preferences defaults(defaultsPath());
        const QString keys[] = {QStringLiteral("livingLight.mode"),
                                QStringLiteral("livingLight.intensity"),
                                QStringLiteral("livingLight.worldsOff")};
        const QVariant values[] = {c.mode, c.intensity, c.worldsOff};
        for (int i = 0; i < 3; ++i) {
            if (values[i].isValid())
                defaults.set(keys[i], values[i]);
            else
                defaults.remove(keys[i]);
        }
        const LivingLightSettings settings(defaults);
        EXPECT_EQ(settings.mode(), c.wantMode);
        EXPECT_EQ(settings.intensity(), c.wantIntensity);
        EXPECT_EQ(settings.worldsOff(), c.wantWorldsOff);
    }
}

TEST_F(LivingLightTest, SettersWriteAlwaysNotifyOnChangeAndCallBackOnce)
{
    Preferences defaults(defaultsPath());
    LivingLightSettings settings(defaults);
    int callbacks = 0;
    settings.onChange = [&callbacks] { ++callbacks; };
    QSignalSpy modes(&settings, &LivingLightSettings::modeChanged);
    QSignalSpy intensities(&settings, &LivingLightSettings::intensityChanged);
    QSignalSpy worlds(&settings, &LivingLightSettings::worldsOffChanged);

    settings.setMode(LivingLightMode::Automatic);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(modes.count(), 0) << "an equal mode is no change";
    EXPECT_EQ(defaults.string(QStringLiteral("livingLight.mode")), QStringLiteral("automatic"));
    settings.setMode(LivingLightMode::Off);
    settings.setIntensity(LivingLightIntensity::Lively);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(intensities.count(), 1);
    EXPECT_EQ(defaults.string(QStringLiteral("livingLight.mode")), QStringLiteral("off"));
    EXPECT_EQ(defaults.string(QStringLiteral("livingLight.intensity")), QStringLiteral("lively"));

    const auto storedWorlds = [&defaults] {
        return defaults.array(QStringLiteral("livingLight.worldsOff")).value_or(QVariantList());
    };
    const QVariantList ab{QStringLiteral("a"), QStringLiteral("b")};
    settings.setWorldOff(false, QStringLiteral("b"));
    settings.setWorldOff(false, QStringLiteral("a"));
    EXPECT_EQ(storedWorlds(), ab);
    settings.setWorldOff(true, QStringLiteral("b"));
    EXPECT_EQ(storedWorlds(), QVariantList{QStringLiteral("a")});
    settings.setWorldOff(false, QStringLiteral("b"));
    EXPECT_EQ(storedWorlds(), ab);
    EXPECT_EQ(settings.worldsOff(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(callbacks, 7);
    EXPECT_EQ(worlds.count(), 4);

    Preferences reread(defaultsPath());
    const LivingLightSettings again(reread);
    EXPECT_EQ(again.mode(), LivingLightMode::Off);
    EXPECT_EQ(again.intensity(), LivingLightIntensity::Lively);
    EXPECT_EQ(again.worldsOff(), settings.worldsOff());
}

class LivingLightLoopTest : public LivingLightTest
{
protected:
    void SetUp() override { m_sleeper.setHolding(true); }

    LivingLightStore store() const { return LivingLightStore(lightRoot()); }
    LivingLightCoordinator &coordinator()
    {
        if (!m_coordinator)
            m_coordinator = std::make_unique<LivingLightCoordinator>(
                m_director, store(), [] { return QSizeF(1920, 1080); });
        return *m_coordinator;
    }
    void showWorldWithOneFlicker()
    {
        ASSERT_TRUE(store().save(kLightWorldID, {{LivingLightEffect::Flicker, 0.3, 0.4, 0.02}}));
        coordinator().worldShown(kLightWorldID);
    }
    bool isLit() const { return m_director.activeGlow().has_value(); }

    Preferences m_defaults{defaultsPath()};
    LivingLightSettings m_settings{m_defaults};
    test::FakeSleeper m_sleeper;
    LivingLightSequencer m_director{m_settings, m_sleeper};
    std::unique_ptr<LivingLightCoordinator> m_coordinator;
};

TEST_F(LivingLightLoopTest, AddedGlowIsStoredRelativeToTheScreenAndFoundByItsCircle)
{
    coordinator().worldShown(kLightWorldID);
    ASSERT_TRUE(coordinator().addGlow(LivingLightEffect::Flicker, QPointF(960, 540)));

    const QJsonArray glows = glowFile(kLightWorldID).value(QStringLiteral("glows")).toArray();
    ASSERT_EQ(glows.size(), 1);
    const QJsonObject glow = glows.at(0).toObject();
    EXPECT_EQ(glow.value(QStringLiteral("effect")).toString(), QStringLiteral("flicker"));
    EXPECT_DOUBLE_EQ(glow.value(QStringLiteral("x")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(glow.value(QStringLiteral("y")).toDouble(), 0.5);
    EXPECT_NEAR(glow.value(QStringLiteral("radius")).toDouble(), 0.0145833, 1e-7);
    EXPECT_EQ(glowFile(kLightWorldID).value(QStringLiteral("version")).toInt(), 1);

    EXPECT_TRUE(coordinator().glowAt(QPointF(975, 540)).has_value());
    EXPECT_FALSE(coordinator().glowAt(QPointF(1100, 540)).has_value());
    EXPECT_TRUE(coordinator().removeGlow(QPointF(960, 540)));
    EXPECT_EQ(glowFile(kLightWorldID).value(QStringLiteral("glows")), QJsonArray());
    EXPECT_FALSE(coordinator().removeGlow(QPointF(960, 540)));
}

TEST_F(LivingLightLoopTest, GlowAtTakesTheLastAddedAndATinyGlowStillCatches12Pixels)
{
    ASSERT_TRUE(store().save(kLightWorldID, {{LivingLightEffect::Breathe, 0.5, 0.5, 0.001},
                                             {LivingLightEffect::Glint, 0.5, 0.5, 0.001}}));
    coordinator().worldShown(kLightWorldID);
    const std::optional<LivingLightGlow> found = coordinator().glowAt(QPointF(971, 540));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->effect, LivingLightEffect::Glint);
    EXPECT_FALSE(coordinator().glowAt(QPointF(973, 540)).has_value());
    ASSERT_TRUE(coordinator().removeGlow(QPointF(960, 540)));
    EXPECT_EQ(store().load(kLightWorldID),
              (QList<LivingLightGlow>{{LivingLightEffect::Breathe, 0.5, 0.5, 0.001}}));
}

TEST_F(LivingLightLoopTest, MalformedWorldIdsAreRefusedAndReadAsNoGlows)
{
    for (const QString &id : {QStringLiteral("../x"), QStringLiteral("ABC"), QString()}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(store().save(id, {{LivingLightEffect::Glint, 0.1, 0.1, 0.01}}));
        EXPECT_TRUE(store().load(id).isEmpty());
        coordinator().worldShown(id);
        EXPECT_FALSE(coordinator().addGlow(LivingLightEffect::Glint, QPointF(10, 10)));
        EXPECT_TRUE(m_director.glows().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(lightRoot())) << "nothing is written for a refused id";
    EXPECT_FALSE(QFileInfo::exists(m_home.dataHome() + QStringLiteral("/Brivel/x.json")));
}

TEST_F(LivingLightLoopTest, CorruptGlowFileIsSetAsideNotOverwrittenByTheNextGlow)
{
    const QByteArray corrupt =
        R"({"glows":[{"effect":"strobe","x":0.1,"y":0.1,"radius":0.01}],"version":1})";
    test::writeFile(glowPath(kLightWorldID), corrupt);
    coordinator().worldShown(kLightWorldID);
    EXPECT_TRUE(m_director.glows().isEmpty());
    ASSERT_TRUE(coordinator().addGlow(LivingLightEffect::Sparkle, QPointF(100, 100)));

    EXPECT_EQ(test::readFile(glowPath(kLightWorldID, QStringLiteral(".corrupt.json"))), corrupt);
    EXPECT_EQ(store().load(kLightWorldID).size(), 1);
}

TEST_F(LivingLightLoopTest, OneWorldPlaysTheSameSequenceOnTheSleeper)
{
    showWorldWithOneFlicker();
    QSignalSpy lit(&m_director, &LivingLightSequencer::activeGlowChanged);
    m_sleeper.advance(29745ms);
    EXPECT_FALSE(isLit());
    m_sleeper.advance(1ms);
    ASSERT_TRUE(isLit()) << "lit 29.746 s in";
    EXPECT_EQ(m_director.activeGlow()->effect, LivingLightEffect::Flicker);
    m_sleeper.advance(2399ms);
    EXPECT_TRUE(isLit());
    m_sleeper.advance(1ms);
    EXPECT_FALSE(isLit()) << "a flicker lasts 2.4 s";
    m_sleeper.advance(74664ms - 32146ms);
    EXPECT_FALSE(isLit());
    m_sleeper.advance(1ms);
    EXPECT_TRUE(isLit()) << "the next from 74.665 s";
    EXPECT_EQ(lit.count(), 3);
    EXPECT_EQ(m_sleeper.pendingCount(), 1);

    m_settings.setIntensity(LivingLightIntensity::Lively);
    EXPECT_FALSE(isLit()) << "a change restarts the loop from its first pause";
    EXPECT_EQ(m_sleeper.requested().last(), 12678ms);
    EXPECT_EQ(m_sleeper.pendingCount(), 1);
}

TEST_F(LivingLightLoopTest, StopsWheneverItMayNotRunAndRestartsWhenItMayAgain)
{
    // The composition asks the living-wallpaper rule, as the loops of living worlds do.
    LivingSystemState system;
    LivingWorldSettings worldSettings(m_defaults);
    std::optional<LivingLightMode> worldMode;
    m_director.allowsMotion = [&] {
        return LivingPlayPolicy::decision(system, worldSettings) == LivingPlayDecision::Play;
    };
    m_director.worldOverride = [&worldMode](const std::optional<QString> &id) {
        EXPECT_EQ(id, std::optional(kLightWorldID));
        return LivingLightOverride{worldMode, std::nullopt};
    };
    showWorldWithOneFlicker();

    struct Stop
    {
        const char *name;
        std::function<void()> stop;
        std::function<void()> resume;
    };
    const Stop stops[] = {
        {"mode_off", [this] { m_settings.setMode(LivingLightMode::Off); },
         [this] { m_settings.setMode(LivingLightMode::Automatic); }},
        {"world_override_off",
         [&] {
             worldMode = LivingLightMode::Off;
             m_director.updateLoop();
         },
         [&] {
             worldMode.reset();
             m_director.updateLoop();
         }},
        {"world_in_worlds_off", [this] { m_settings.setWorldOff(false, kLightWorldID); },
         [this] { m_settings.setWorldOff(true, kLightWorldID); }},
        {"reduce_motion",
         [&] {
             system.reducesMotion = true;
             m_director.updateLoop();
         },
         [&] {
             system.reducesMotion = false;
             m_director.updateLoop();
         }},
        {"battery_without_play_on_battery",
         [&] {
             system.isOnBattery = true;
             m_director.updateLoop();
         },
         [&] {
             worldSettings.setPlaysOnBattery(true);
             m_director.updateLoop();
         }},
    };
    for (const Stop &s : stops) {
        SCOPED_TRACE(s.name);
        m_sleeper.advance(29746ms);
        ASSERT_TRUE(isLit());
        s.stop();
        EXPECT_EQ(m_sleeper.pendingCount(), 0);
        EXPECT_FALSE(isLit());
        EXPECT_FALSE(m_director.isRunning());
        m_director.playNow(m_director.glows().first());
        EXPECT_FALSE(isLit()) << "nothing plays while stopped";
        s.resume();
        EXPECT_EQ(m_sleeper.pendingCount(), 1);
        EXPECT_TRUE(m_director.isRunning());
    }
}

TEST_F(LivingLightLoopTest, ANewGlowPlaysAtOnceThenTheLoopGoesOn)
{
    showWorldWithOneFlicker();
    ASSERT_TRUE(coordinator().addGlow(LivingLightEffect::Glint, QPointF(200, 300)));
    ASSERT_TRUE(isLit());
    EXPECT_EQ(m_director.activeGlow()->effect, LivingLightEffect::Glint);
    m_sleeper.advance(900ms);
    EXPECT_FALSE(isLit());
    EXPECT_EQ(m_sleeper.pendingCount(), 1) << "the loop's first pause";

    m_settings.setMode(LivingLightMode::Off);
    ASSERT_TRUE(coordinator().addGlow(LivingLightEffect::Glint, QPointF(400, 300)));
    EXPECT_FALSE(isLit());
    EXPECT_EQ(m_sleeper.pendingCount(), 0);
    EXPECT_EQ(store().load(kLightWorldID).size(), 3);
}

} // namespace
} // namespace brivel
