// SPDX-License-Identifier: MIT
#include "foundation/Preferences.h"
#include "wallpaper/LivingFraming.h"
#include "living/LivingPlayPolicy.h"
#include "living/LivingWorldSettings.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace brivel {
namespace {

struct AnchorCase
{
    const char *name;
    QSizeF source;
    QSizeF target;
    std::optional<QRectF> focus;
    double anchor;
};

QRectF focusBand(double top, double bottom)
{
    return QRectF(QPointF(0.2, top), QPointF(0.8, bottom));
}

TEST(LivingFraming, KeepsTheFocusInViewOfTheCrop)
{
    const QSizeF painting(1536, 1024);
    const QSizeF wide(2560, 1080);
    const AnchorCase cases[] = {
        {"focus high: shifted up, margin kept", painting, wide, focusBand(0.1, 0.3), 0.21787},
        {"focus low: shifted down", painting, wide, focusBand(0.6, 0.9), 0.78213},
        {"focus fits the centred crop", painting, wide, focusBand(0.3, 0.5), 0.5},
        {"focus at the very top", painting, wide, focusBand(0, 0.05), 0},
        {"focus at the very bottom", painting, wide, focusBand(0.9, 1), 1},
        {"no focus", painting, wide, std::nullopt, 0.5},
        {"no height to spare", QSizeF(1920, 1080), QSizeF(1440, 900), focusBand(0.1, 0.3), 0.5},
        {"empty source", QSizeF(0, 1024), wide, focusBand(0.1, 0.3), 0.5},
        {"empty target", painting, QSizeF(2560, 0), focusBand(0.1, 0.3), 0.5},
    };
    for (const AnchorCase &c : cases) {
        const LivingFraming framing{c.source, c.focus};
        EXPECT_NEAR(framing.verticalAnchor(c.target), c.anchor, 0.000005) << c.name;
    }
}

class LivingSettingsTest : public test::TestHomeTest
{
protected:
    QString defaultsPath() const
    {
        return m_home.configHome() + QStringLiteral("/Brivel/defaults.json");
    }
};

TEST_F(LivingSettingsTest, ReadsDefaultsAndWritesEveryChoice)
{
    Preferences defaults(defaultsPath());
    LivingWorldSettings settings(defaults);
    EXPECT_FALSE(settings.playsOnBattery());
    EXPECT_TRUE(settings.asksBeforeSpending());
    EXPECT_FALSE(settings.pausesAll());

    QSignalSpy changed(&settings, &LivingWorldSettings::changed);
    settings.setAsksBeforeSpending(false);
    settings.setPlaysOnBattery(true);
    settings.setPausesAll(true);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(defaults.object(QStringLiteral("livingWorlds.skipCostQuestion")), QVariant(true));
    EXPECT_EQ(defaults.object(QStringLiteral("livingWorlds.playOnBattery")), QVariant(true));
    EXPECT_EQ(defaults.object(QStringLiteral("livingWorlds.pauseAll")), QVariant(true));

    settings.setPausesAll(true);
    EXPECT_EQ(changed.count(), 3) << "an equal value is no change";

    Preferences reread(defaultsPath());
    const LivingWorldSettings again(reread);
    EXPECT_TRUE(again.playsOnBattery());
    EXPECT_FALSE(again.asksBeforeSpending());
    EXPECT_TRUE(again.pausesAll());
}

TEST_F(LivingSettingsTest, PolicyTakesTheFirstReasonForStillness)
{
    Preferences defaults(defaultsPath());
    LivingWorldSettings settings(defaults);
    using D = LivingPlayDecision;
    const auto decide = [&](LivingSystemState state) {
        return LivingPlayPolicy::decision(state, settings);
    };

    EXPECT_EQ(decide({}), D::Play);
    EXPECT_EQ(decide({.reducesMotion = true}), D::Still);
    EXPECT_EQ(decide({.isLowPowerMode = true}), D::Still);
    EXPECT_EQ(decide({.areDisplaysAsleep = true}), D::Still);
    EXPECT_EQ(decide({.isFullScreenSpace = true}), D::Still);
    EXPECT_EQ(decide({.isOnBattery = true}), D::StillOnBattery);
    EXPECT_EQ(decide({.isOnBattery = true, .isFullScreenSpace = true}), D::Still);

    settings.setPlaysOnBattery(true);
    EXPECT_EQ(decide({.isOnBattery = true}), D::Play);

    settings.setPausesAll(true);
    EXPECT_EQ(decide({}), D::StillPaused);
    EXPECT_EQ(decide({.isOnBattery = true, .reducesMotion = true}), D::StillPaused);
}

} // namespace
} // namespace brivel
