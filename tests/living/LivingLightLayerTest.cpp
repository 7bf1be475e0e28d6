// SPDX-License-Identifier: MIT
#include "foundation/Preferences.h"
#include "living/LivingLightSequencer.h"
#include "living/LivingLightSettings.h"
#include "living/LivingLightWallpaperLayer.h"

#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LivingLightLayerTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        m_sleeper.setHolding(true);
        m_director.setWorldID(QString(64, QLatin1Char('c')));
    }

    QImage grabbed(LivingLightWallpaperLayer &layer) const
    {
        return layer.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    LivingLightSettings m_settings{m_defaults};
    test::FakeSleeper m_sleeper;
    LivingLightSequencer m_director{m_settings, m_sleeper};
    const ThemeColor m_amber{1.0, 0.7, 0.2};
};

TEST_F(LivingLightLayerTest, ClearAndIdleWithoutAnActiveGlow)
{
    m_director.setGlows({{LivingLightEffect::Breathe, 0.5, 0.5, 0.05}});
    m_director.updateLoop();
    ASSERT_TRUE(m_director.isRunning());
    LivingLightWallpaperLayer layer(&m_director, QSize(320, 200), m_amber);
    EXPECT_FALSE(layer.isAnimating());
    const QImage image = grabbed(layer);
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    }
}

TEST_F(LivingLightLayerTest, ActiveLivelyFlickerIsBrightestAtItsCentreInTheHighlight)
{
    m_settings.setIntensity(LivingLightIntensity::Lively);
    LivingLightWallpaperLayer layer(&m_director, QSize(320, 200), m_amber);
    const LivingLightGlow flicker{LivingLightEffect::Flicker, 0.5, 0.5, 0.1};
    m_director.setGlows({flicker});
    m_director.playNow(flicker);
    ASSERT_TRUE(layer.isAnimating());

    const QImage image = grabbed(layer);
    const QRgb centre = image.pixel(160, 100);
    EXPECT_GT(qAlpha(centre), 0.75 * 255 * 0.3);
    EXPECT_LE(qAlpha(centre), int(0.75 * 255) + 1);
    for (const QPoint away : {QPoint(175, 100), QPoint(160, 120), QPoint(140, 100)})
        EXPECT_LT(qAlpha(image.pixel(away)), qAlpha(centre)) << away.x() << "," << away.y();
    EXPECT_EQ(qAlpha(image.pixel(160, 140)), 0) << "nothing beyond the glow's radius";
    // Unpremultiplied, the centre is the highlight itself.
    EXPECT_NEAR(qRed(centre), 255, 3);
    EXPECT_NEAR(qGreen(centre), 178, 3);
    EXPECT_NEAR(qBlue(centre), 51, 3);

    m_sleeper.advance(std::chrono::milliseconds(2400));
    EXPECT_FALSE(layer.isAnimating()) << "the timer stops with the glow";
}

} // namespace
} // namespace brivel
