// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightPainter.h"
#include "art/pixels/PngData.h"
#include "support/Await.h"
#include "support/FakeImageGenerator.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// A dark 300 × 300 object; `lit` paints a bright amber core over its middle quarter.
QImage painterObject(bool lit, QColor body = QColor(40, 40, 40))
{
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(body);
    if (lit) {
        QPainter painter(&image);
        painter.fillRect(QRect(75, 75, 150, 150), QColor(255, 200, 80));
    }
    return image;
}

GeneratedImage painterAnswer(const QImage &object, double cost)
{
    GeneratedImage answer;
    answer.data = *pngData(*DockLightPainter::fitToCanvas(object));
    answer.costUSD = cost;
    return answer;
}

class DockLightPainterTest : public ::testing::Test
{
protected:
    test::FakeImageGenerator generator;
    DockLightPainter painter{&generator, QStringLiteral("image-model")};
    const DockLight amber{DockLightKind::Flame, *ThemeColor::initHex(QStringLiteral("#FF9E40"))};
    const QString world = QString(64, QLatin1Char('b'));
};

TEST_F(DockLightPainterTest, FitsPicturesCentredWithoutEnlarging)
{
    struct FitCase
    {
        QSize size;
        QRect drawn;
    };
    for (const FitCase &c :
         {FitCase{{2048, 1024}, {0, 256, 1024, 512}}, FitCase{{300, 200}, {362, 412, 300, 200}}}) {
        QImage image(c.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const std::optional<QImage> canvas = DockLightPainter::fitToCanvas(image);
        ASSERT_TRUE(canvas.has_value());
        EXPECT_EQ(canvas->size(), QSize(1024, 1024));
        EXPECT_EQ(canvas->pixelColor(c.drawn.topLeft()).alpha(), 255);
        EXPECT_EQ(canvas->pixelColor(c.drawn.bottomRight()).alpha(), 255);
        EXPECT_EQ(canvas->pixelColor(c.drawn.topLeft() - QPoint(0, 1)).alpha(), 0);
        EXPECT_EQ(canvas->pixelColor(c.drawn.bottomLeft() + QPoint(0, 1)).alpha(), 0);
    }
    EXPECT_FALSE(DockLightPainter::fitToCanvas(QImage()).has_value());
}

TEST_F(DockLightPainterTest, AlignmentAndLevelThresholds)
{
    using C = LightStrength::Comparison;
    EXPECT_TRUE(DockLightPainter::isAligned(C{0.94, 0, 0}));
    EXPECT_FALSE(DockLightPainter::isAligned(C{0.9399, 0, 0}));
    EXPECT_FALSE(DockLightPainter::isAligned(C{0.99, 1, 0}));
    EXPECT_FALSE(DockLightPainter::isAligned(C{0.99, 0, -2}));
    EXPECT_FALSE(DockLightPainter::isAligned(std::nullopt));
    EXPECT_TRUE(DockLightPainter::showsLightOn({0.08, 0}));
    EXPECT_FALSE(DockLightPainter::showsLightOn({0.0799, 0.1999}));
    EXPECT_TRUE(DockLightPainter::showsLightOn({0, 0.2}));
    using V = DockLightPainter::Verdict;
    EXPECT_EQ(DockLightPainter::judge({0.9, 0.42}), V::Accept);
    EXPECT_EQ(DockLightPainter::judge({0.62, 0.2}), V::Accept);
    EXPECT_EQ(DockLightPainter::judge({0.99, 0.5}), V::StrongerUnlit);
    EXPECT_EQ(DockLightPainter::judge({0.6, 0.1}), V::StrongerLit);
    EXPECT_EQ(DockLightPainter::judge({0.7, 0.41}), V::StrongerLit);
}

TEST_F(DockLightPainterTest, WordingNamesTheNearestColour)
{
    EXPECT_EQ(DockLightPainter::colorName(1, 0x4D / 255.0, 0xBF / 255.0), QStringLiteral("pink"));
    EXPECT_EQ(DockLightPainter::colorName(1, 1, 1), QStringLiteral("silver"));
    EXPECT_EQ(
        DockLightPainter::prompt(DockLightPainter::litInstruction(DockLightKind::Neon, false, 1,
                                                                  0x4D / 255.0, 0xBF / 255.0)),
        QStringLiteral(
            "Repaint exactly this same object, identical in shape, size, position, framing, angle, "
            "materials, colors and every detail, with only one change: it is switched ON and lit "
            "from within: its neon tubes blaze with bright pink gas light along their whole "
            "length. "
            "Keep everything else exactly as it is, including its soft contact shadow. The light "
            "stays inside the object: no glow, haze, halo, or rays around it on the transparent "
            "background. Transparent background."));
    EXPECT_EQ(
        DockLightPainter::unlitInstruction(DockLightKind::Glow, true),
        QStringLiteral(
            "it is dormant: no inner light, its glass or stone dull; no glow, no halo, no light "
            "cast on anything; the unlit parts keep their own material and color. Make it "
            "unmistakably dark: no bright core anywhere, the paper, glass, and tubes noticeably "
            "darker and duller than in the original, as at night with the light out."));
}

TEST_F(DockLightPainterTest, AFirstEditThatPassesCostsOneCall)
{
    generator.sheets = {painterAnswer(painterObject(true), 0.04)};
    const DockLightPainter::Outcome outcome = test::await(
        painter.paint(painterObject(false), amber, false, world));
    const auto *paired = std::get_if<DockLightPainter::Paired>(&outcome);
    ASSERT_NE(paired, nullptr);
    EXPECT_DOUBLE_EQ(paired->costUSD, 0.04);
    EXPECT_EQ(paired->pair.quality, ArtImageRequest::Quality::Medium);
    EXPECT_GE(paired->pair.overlap, 0.94);
    EXPECT_GE(paired->pair.noise, 0.04);
    EXPECT_FALSE(paired->pair.emission.isNull());
    ASSERT_EQ(generator.requests.size(), 1);
    const ArtImageRequest &request = generator.requests.first();
    EXPECT_TRUE(request.prompt.contains(QStringLiteral("switched ON")));
    EXPECT_EQ(request.quality, ArtImageRequest::Quality::Medium);
    EXPECT_EQ(request.model, QStringLiteral("image-model"));
    EXPECT_TRUE(request.transparentBackground);
    ASSERT_EQ(request.references.size(), 1);
    EXPECT_EQ(request.references.first().name, QStringLiteral("object"));
    EXPECT_EQ(request.touchUp,
              (TouchUp{TouchUp::Light{world, DockLightKind::Flame, amber.color, true, false, 1}}));
}

TEST_F(DockLightPainterTest, ALitObjectIsSwitchedOffFirstUnlessKnownToBeOff)
{
    const QImage bright = painterObject(false, QColor(255, 60, 200));
    generator.sheets = {ImageGenerationError::timeout()};
    EXPECT_THROW(test::await(painter.paint(bright, amber, false, std::nullopt)),
                 ImageGenerationError);
    ASSERT_EQ(generator.requests.size(), 1);
    EXPECT_TRUE(generator.requests.first().prompt.contains(QStringLiteral("it is unlit")));
    EXPECT_FALSE(generator.requests.first().touchUp.has_value());

    generator.requests.clear();
    generator.sheets = {ImageGenerationError::timeout()};
    EXPECT_THROW(test::await(painter.paint(bright, amber, true, std::nullopt)),
                 ImageGenerationError);
    EXPECT_TRUE(generator.requests.first().prompt.contains(QStringLiteral("switched ON")));
}

TEST_F(DockLightPainterTest, TwoFailedAttemptsAreRejectedWithEveryCost)
{
    // Each edit comes back unchanged: lined up, but never brighter.
    const QImage dark = painterObject(false);
    generator.sheets = {painterAnswer(dark, 0.01), painterAnswer(dark, 0.02),
                        painterAnswer(dark, 0.03), painterAnswer(dark, 0.04)};
    const DockLightPainter::Outcome outcome = test::await(painter.paint(dark, amber, false, world));
    const auto *rejected = std::get_if<DockLightPainter::Rejected>(&outcome);
    ASSERT_NE(rejected, nullptr);
    EXPECT_NEAR(rejected->costUSD, 0.10, 1e-9);
    EXPECT_NEAR(rejected->overlap, 1.0, 1e-9);
    ASSERT_EQ(generator.requests.size(), 4);
    EXPECT_TRUE(
        generator.requests.at(1).prompt.contains(QStringLiteral("Make the light unmistakable")));
    EXPECT_EQ(generator.requests.at(2).quality, ArtImageRequest::Quality::High);
    EXPECT_FALSE(generator.requests.at(2).prompt.contains(QStringLiteral("unmistakable")));
    const auto &second = std::get<TouchUp::Light>(generator.requests.at(2).touchUp->kind);
    EXPECT_EQ(second.attempt, 2);
    EXPECT_FALSE(second.strong);
}

TEST_F(DockLightPainterTest, AnObjectThatCannotBeFittedIsRejectedWithoutACall)
{
    const DockLightPainter::Outcome outcome = test::await(
        painter.paint(QImage(), amber, false, world));
    const auto *rejected = std::get_if<DockLightPainter::Rejected>(&outcome);
    ASSERT_NE(rejected, nullptr);
    EXPECT_EQ(rejected->costUSD, 0);
    EXPECT_TRUE(generator.requests.isEmpty());
}

} // namespace
} // namespace brivel
