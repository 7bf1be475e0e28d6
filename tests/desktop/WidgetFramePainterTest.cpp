// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFramePainter.h"

#include "support/Await.h"
#include "support/FakeImageGenerator.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QColor kFrameBrown(150, 100, 50);
const QColor kPanelCream(240, 230, 210);

QByteArray painterTestPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A `band`-wide frame around `frame` on `surround`, its inside filled with `inside`.
QImage framedPicture(QSize size, const QColor &surround, QRect frame, int band,
                     const QColor &inside)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(surround);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(frame, kFrameBrown);
    painter.fillRect(frame.adjusted(band, band, -band, -band), inside);
    return image;
}

WidgetFrameRequest painterRequest()
{
    ThemeArt art;
    art.medium = "gouache";
    art.style = "warm dusk light";
    ThemePalette palette;
    palette.surface = ThemeColor(0.2, 0.4, 0.6, 0.5);
    palette.accent = ThemeColor(1, 0, 0, 1);
    palette.background = ThemeColor(0, 0, 0, 1);
    return WidgetFrameRequest{QString(64, u'c'), "A carved oak frame", art, palette};
}

class WidgetFramePainterTest : public ::testing::Test
{
protected:
    WidgetFramePaintResult paintReturning(const QImage &image, double cost = 0.04)
    {
        m_generator->sheets.append(GeneratedImage{painterTestPng(image), 0, 0, 1, cost});
        return test::await(m_painter.paint(painterRequest()));
    }

    std::shared_ptr<test::FakeImageGenerator> m_generator =
        std::make_shared<test::FakeImageGenerator>();
    WidgetFramePainter m_painter{m_generator};
};

TEST_F(WidgetFramePainterTest, AsksForOneTransparentFrame)
{
    const WidgetFramePaintResult result = paintReturning(
        framedPicture({1024, 640}, Qt::transparent, {100, 60, 824, 520}, 80, kPanelCream));
    ASSERT_EQ(m_generator->requests.size(), 1);
    const ArtImageRequest &sent = m_generator->requests.first();
    ArtImageRequest expected;
    expected.prompt = sent.prompt;
    expected.width = 1024;
    expected.height = 640;
    expected.quality = ArtImageRequest::Quality::Medium;
    expected.transparentBackground = true;
    expected.format = ArtImageRequest::Format::Png;
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(result.prompt, sent.prompt);
    EXPECT_EQ(result.costUSD, 0.04);

    const QString prompt = sent.prompt;
    EXPECT_TRUE(prompt.startsWith("One decorative rectangular frame for a small desktop panel, "
                                  "seen straight on: A carved oak frame. It belongs to this world: "
                                  "gouache; warm dusk light.\n\nThe frame fills"));
    EXPECT_TRUE(prompt.contains("plain panel in one soft color (#336699, #FF0000, #000000 family) "
                                "with no pattern"));
    EXPECT_TRUE(prompt.endsWith("Never add ornaments from any other culture, region, or era."));
}

TEST_F(WidgetFramePainterTest, MotifsAreNamedOnlyWhenThereAreAny)
{
    const struct
    {
        std::optional<QStringList> motifs;
        QString sentence; // empty: no motif sentence
    } cases[] = {
        {std::nullopt, {}},
        {QStringList{}, {}},
        {QStringList{""}, {}},
        {QStringList{"lotus", "crane"}, " Ornament only from these motifs: lotus; crane.\n\n"},
    };
    for (const auto &motifCase : cases) {
        WidgetFrameRequest request = painterRequest();
        request.art.motifs = motifCase.motifs;
        const QString prompt = WidgetFramePainter::prompt(request);
        SCOPED_TRACE(prompt.left(200).toStdString());
        if (motifCase.sentence.isEmpty())
            EXPECT_FALSE(prompt.contains("Ornament only from these motifs"));
        else
            EXPECT_TRUE(prompt.contains("warm dusk light." + motifCase.sentence));
    }
}

TEST_F(WidgetFramePainterTest, FailuresGiveNoArt)
{
    test::LogCapture log;
    m_generator->sheets.append(ImageGenerationError::server(503));
    const WidgetFramePaintResult failed = test::await(m_painter.paint(painterRequest()));
    EXPECT_EQ(failed.art, nullptr);
    EXPECT_FALSE(failed.imageData.has_value());
    EXPECT_EQ(failed.costUSD, 0);
    EXPECT_FALSE(failed.prompt.isEmpty());
    EXPECT_TRUE(log.contains("Widget frame failed: server(503)", "ArtPipeline"));

    m_generator->sheets.append(GeneratedImage{"not a picture", 0, 0, 1, 0.04});
    const WidgetFramePaintResult undecodable = test::await(m_painter.paint(painterRequest()));
    EXPECT_EQ(undecodable.art, nullptr);
    EXPECT_FALSE(undecodable.imageData.has_value());
    EXPECT_EQ(undecodable.costUSD, 0.04);
}

TEST_F(WidgetFramePainterTest, AFrameOnAPlainSurroundIsCutToItAndKeepsItsCalmCentre)
{
    const QImage picture = framedPicture({1024, 640}, Qt::white, {100, 60, 824, 520}, 80,
                                         kPanelCream);
    const std::optional<QImage> cropped = WidgetFramePainter::cropToFrame(picture);
    ASSERT_TRUE(cropped.has_value());
    EXPECT_EQ(cropped->size(), QSize(824, 520));
    EXPECT_EQ(QColor(cropped->pixel(0, 0)), kFrameBrown);

    const WidgetFramePaintResult result = paintReturning(picture);
    ASSERT_NE(result.art, nullptr);
    EXPECT_EQ(result.art->recipeID(), QString(64, u'c'));
    // Held at three pixels a point of its 160-point shorter side; stored as cut.
    EXPECT_EQ(result.art->image().size(), QSize(761, 480));
    EXPECT_FALSE(result.art->calmPanel().has_value());
    EXPECT_EQ(result.art->centerColor().hexString(),
              ThemeColor(240 / 255.0, 230 / 255.0, 210 / 255.0).hexString());
    ASSERT_TRUE(result.imageData.has_value());
    EXPECT_EQ(QImage::fromData(*result.imageData).size(), QSize(824, 520));
}

TEST_F(WidgetFramePainterTest, FramesTooSmallOrFaintAreNotCut)
{
    // 40 % of the width; and a frame within 0.15 of a transparent (black) surround.
    EXPECT_FALSE(WidgetFramePainter::cropToFrame(
        framedPicture({1024, 640}, Qt::white, {300, 60, 410, 520}, 80, kPanelCream)));
    QImage dark = framedPicture({1024, 640}, Qt::transparent, {100, 60, 824, 520}, 80,
                                Qt::transparent);
    QPainter(&dark).fillRect(QRect(100, 60, 824, 520), QColor(25, 20, 15));
    EXPECT_FALSE(WidgetFramePainter::cropToFrame(dark));

    const WidgetFramePaintResult tiny = paintReturning(
        framedPicture({4, 4}, Qt::white, {1, 1, 2, 2}, 1, kPanelCream));
    ASSERT_NE(tiny.art, nullptr);
    EXPECT_EQ(tiny.art->image().size(), QSize(4, 4));
}

TEST_F(WidgetFramePainterTest, UnreadableCentresGetAPanelInTheSurfaceColour)
{
    test::LogCapture log;
    const WidgetFramePaintResult clear = paintReturning(
        framedPicture({1024, 640}, Qt::transparent, {100, 60, 824, 520}, 80, Qt::transparent));
    ASSERT_NE(clear.art, nullptr);
    EXPECT_EQ(clear.art->image().size(), QSize(761, 480));
    EXPECT_EQ(clear.art->calmPanel(), ThemeColor(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(clear.art->centerColor(), ThemeColor(0.2, 0.4, 0.6, 1));
    EXPECT_TRUE(log.contains("Widget frame center isn't calm (alpha 0.000000, variation 0.000000); "
                             "adding a panel",
                             "ArtPipeline"));

    QImage busy = framedPicture({1024, 640}, Qt::white, {100, 60, 824, 520}, 80, kPanelCream);
    for (int y = 140; y < 500; ++y) {
        for (int x = 180; x < 844; ++x) {
            if ((x / 3 + y / 3) % 2)
                busy.setPixelColor(x, y, Qt::black);
        }
    }
    const WidgetFramePainter::Center center = WidgetFramePainter::measureCenter(busy);
    EXPECT_NEAR(center.meanAlpha, 1, 1e-9);
    EXPECT_GT(center.variation, 0.12);
    const WidgetFramePaintResult painted = paintReturning(busy);
    ASSERT_NE(painted.art, nullptr);
    EXPECT_EQ(painted.art->calmPanel(), ThemeColor(0.2, 0.4, 0.6, 1));
}

TEST_F(WidgetFramePainterTest, TheCentreIsSampledOnAFourPixelLattice)
{
    // White on exactly the 103 × 64 samples of the middle; red on the lattice just outside it.
    QImage image(1024, 640, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::black);
    for (int y = 188; y <= 448; y += 4) {
        for (int x = 303; x <= 719; x += 4) {
            const bool inside = x >= 307 && x <= 715 && y >= 192 && y <= 444;
            image.setPixelColor(x, y, inside ? Qt::white : Qt::red);
        }
    }
    const WidgetFramePainter::Center center = WidgetFramePainter::measureCenter(image);
    EXPECT_EQ(center.color, ThemeColor(1, 1, 1, 1));
    EXPECT_EQ(center.variation, 0);
    EXPECT_EQ(center.meanAlpha, 1);

    const WidgetFramePainter::Center none = WidgetFramePainter::measureCenter(QImage());
    EXPECT_EQ(none.color, ThemeColor(0, 0, 0, 1));
    EXPECT_EQ(none.meanAlpha, 0);
    EXPECT_EQ(none.variation, 1);
    EXPECT_FALSE(WidgetFramePainter::isCalm(none));
}

} // namespace
} // namespace brivel
