// SPDX-License-Identifier: MIT
#include "living/AmbientEffectView.h"
#include "living/AmbientParticleField.h"
#include "living/AmbientStaticFrameView.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QSize kAmbientTestSize(320, 200);

ThemeAmbient ambientOf(AmbientEffect effect, AmbientIntensity intensity = AmbientIntensity::Medium,
                       QList<ThemeColor> colors = {})
{
    return ThemeAmbient{effect, intensity, std::move(colors)};
}

bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

QImage grabbed(QWidget &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

constexpr AmbientEffect kMovingEffects[] = {
    AmbientEffect::Snow,      AmbientEffect::Rain,  AmbientEffect::Leaves, AmbientEffect::Petals,
    AmbientEffect::Fireflies, AmbientEffect::Stars, AmbientEffect::Embers, AmbientEffect::Bubbles};

TEST(AmbientParticleField, CountsParticlesByIntensity)
{
    const std::pair<AmbientIntensity, int> cases[] = {
        {AmbientIntensity::Low, 18}, {AmbientIntensity::Medium, 40}, {AmbientIntensity::High, 80}};
    for (const auto &[intensity, count] : cases) {
        SCOPED_TRACE(rawValue(intensity).toStdString());
        EXPECT_EQ(AmbientParticleField(ambientOf(AmbientEffect::Snow, intensity)).count(), count);
        EXPECT_EQ(AmbientParticleField(ambientOf(AmbientEffect::None, intensity)).count(), 0);
    }
}

TEST(AmbientParticleField, NoneDrawsNothing)
{
    EXPECT_TRUE(
        isBlank(AmbientParticleField(ambientOf(AmbientEffect::None)).frame(kAmbientTestSize, 0)));
    EXPECT_TRUE(
        isBlank(AmbientParticleField(ambientOf(AmbientEffect::None)).frame(kAmbientTestSize, 3)));
}

// The still frame is what a paused or previewed world shows: it must never vary, while every
// effect must actually move over time.
TEST(AmbientParticleField, StillFrameIsFixedAndEveryEffectMoves)
{
    for (AmbientEffect effect : kMovingEffects) {
        SCOPED_TRACE(rawValue(effect).toStdString());
        const ThemeAmbient ambient = ambientOf(effect);
        const QImage still = AmbientParticleField(ambient).frame(kAmbientTestSize, 0);
        EXPECT_FALSE(isBlank(still));
        EXPECT_EQ(AmbientParticleField(ambient).frame(kAmbientTestSize, 0), still);
        EXPECT_NE(AmbientParticleField(ambient).frame(kAmbientTestSize, 1.5), still);
    }
}

TEST(AmbientParticleField, ColoursComeFromTheAmbientWhiteWhenNone)
{
    const auto channels = [](const QImage &image) {
        bool red = false, green = false, blue = false, grey = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() == 0)
                    continue;
                red = red || c.red() > 0;
                green = green || c.green() > 0;
                blue = blue || c.blue() > 0;
                grey = grey && c.red() == c.green() && c.green() == c.blue();
            }
        }
        return std::tuple{red, green, blue, grey};
    };
    const QImage white =
        AmbientParticleField(ambientOf(AmbientEffect::Snow)).frame(kAmbientTestSize, 0);
    const auto [wr, wg, wb, whiteIsGrey] = channels(white);
    EXPECT_TRUE(whiteIsGrey && wr);

    // Two colours, cycled: both appear, and nothing else.
    const QImage redAndBlue = AmbientParticleField(
                                  ambientOf(AmbientEffect::Snow, AmbientIntensity::Medium,
                                            {ThemeColor(1, 0, 0), ThemeColor(0, 0, 1)}))
                                  .frame(kAmbientTestSize, 0);
    const auto [red, green, blue, grey] = channels(redAndBlue);
    EXPECT_TRUE(red && blue);
    EXPECT_FALSE(green);
}

TEST(AmbientEffectView, NoneRunsNoTimer)
{
    AmbientEffectView view(ambientOf(AmbientEffect::None), true);
    EXPECT_FALSE(view.isAnimating());
    view.setAmbient(ambientOf(AmbientEffect::Snow));
    EXPECT_TRUE(view.isAnimating());
    view.setAmbient(ambientOf(AmbientEffect::None));
    EXPECT_FALSE(view.isAnimating());
}

TEST(AmbientEffectView, InactiveShowsExactlyTheStillFrame)
{
    const ThemeAmbient ambient = ambientOf(AmbientEffect::Fireflies, AmbientIntensity::High,
                                           {ThemeColor(1, 0.9, 0.5)});
    AmbientStaticFrameView still(ambient);
    still.resize(kAmbientTestSize);
    const QImage stillImage = grabbed(still);
    EXPECT_FALSE(isBlank(stillImage));

    AmbientEffectView view(ambient, true);
    view.resize(kAmbientTestSize);
    view.show();
    ASSERT_TRUE(view.isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.seconds() > 0.2; }));
    EXPECT_NE(grabbed(view), stillImage); // it did move

    view.setActive(false);
    EXPECT_FALSE(view.isAnimating());
    EXPECT_EQ(grabbed(view), stillImage);

    AmbientEffectView inactiveFromTheStart(ambient, false);
    inactiveFromTheStart.resize(kAmbientTestSize);
    EXPECT_FALSE(inactiveFromTheStart.isAnimating());
    EXPECT_EQ(grabbed(inactiveFromTheStart), stillImage);
}

} // namespace
} // namespace brivel
