// SPDX-License-Identifier: MIT
#include "folders/SceneVignettePainter.h"

#include "VignettePaintings.h"
#include "support/Await.h"
#include "support/FakeImageGenerator.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
using test::FakeImageGenerator;

const QColor kPainterOffWhite(245, 242, 234);

// A 1024² sheet; each given painting sits inside an off-white border in its cell.
GeneratedImage painterSheet(const QList<QImage> &cells)
{
    QImage sheet(1024, 1024, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(kPainterOffWhite);
    QPainter painter(&sheet);
    for (int i = 0; i < cells.size(); ++i)
        painter.drawImage(QRect((i % 2) * 512 + 56, (i / 2) * 512 + 56, 400, 400), cells.at(i));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return GeneratedImage{png, 0, 0, 1.0, 0.25};
}

SceneVignetteRequest painterRequest(int scenes, std::optional<QString> material = std::nullopt)
{
    SceneVignetteRequest request;
    request.recipeID = QString(64, u'b');
    request.worldName = u"W"_s;
    request.art.setting = u"a harbour"_s;
    for (int i = 0; i < scenes; ++i)
        request.subjects.append(u"scene %1"_s.arg(i));
    request.frameMaterial = std::move(material);
    return request;
}

class SceneVignettePainterTest : public ::testing::Test
{
protected:
    SceneVignettePaintResult paint(const SceneVignetteRequest &request)
    {
        SceneVignettePainter painter(m_generator, StyleReferences{u"/nonexistent"_s});
        return test::await(painter.paint(request));
    }
    std::shared_ptr<FakeImageGenerator> m_generator = std::make_shared<FakeImageGenerator>();
};

TEST_F(SceneVignettePainterTest, PlansThreeSheetsWithTheSwatchOnTheLast)
{
    for (int i = 0; i < 3; ++i)
        m_generator->sheets.append(ImageGenerationError::rateLimited());
    try {
        paint(painterRequest(12, u"gilded bronze"_s));
        FAIL() << "expected rateLimited";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::rateLimited());
    }
    ASSERT_EQ(m_generator->requests.size(), 3);
    for (const ArtImageRequest &sent : m_generator->requests) {
        EXPECT_EQ(sent.width, 1024);
        EXPECT_EQ(sent.height, 1024);
        EXPECT_EQ(sent.quality, ArtImageRequest::Quality::High);
        EXPECT_EQ(sent.format, ArtImageRequest::Format::Png);
        EXPECT_FALSE(sent.transparentBackground);
    }
    EXPECT_TRUE(m_generator->requests.at(0).touchUp);
    const ArtImageRequest &third = m_generator->requests.at(2);
    EXPECT_FALSE(third.touchUp);
    EXPECT_TRUE(third.prompt.endsWith(
        u"1. scene 8\n2. scene 9\n3. scene 10\n4. Not a scene: a seamless close-up texture swatch "
        u"of gilded bronze, filling the whole square edge to edge, flat and evenly lit from the "
        u"front, no objects, edges, corners, frames, or shadows, tileable."_s));
    EXPECT_FALSE(third.prompt.contains(u"plain off-white."_s));
}

TEST_F(SceneVignettePainterTest, PromptNamesTheEmptyCells)
{
    const QString three = SceneVignettePainter::sheetPrompt({u"a"_s, u"b"_s, u"c"_s}, std::nullopt,
                                                            ThemeArt(), ThemePalette());
    EXPECT_TRUE(three.contains(u"2 rows. The last 1 cell stay plain off-white. Each painting"_s));
    const QString two = SceneVignettePainter::sheetPrompt({u"a"_s, u"b"_s}, std::nullopt,
                                                          ThemeArt(), ThemePalette());
    EXPECT_TRUE(two.contains(u" The last 2 cells stay plain off-white."_s));
    EXPECT_TRUE(two.contains(u"top to bottom:\n1. a\n2. b"_s));
}

TEST_F(SceneVignettePainterTest, KeepsGoodCellsRepaintsBadOnesAndCutsTheSwatch)
{
    const QImage a = test::vignettePainting(400, false), b = test::vignettePainting(400, true);
    // Cell 1 is left empty on the first sheet and painted on the repaint.
    m_generator->sheets = {painterSheet({a, QImage(), a}), painterSheet({b})};
    const SceneVignettePaintResult result = paint(painterRequest(2, u"walnut"_s));
    ASSERT_EQ(m_generator->requests.size(), 2);
    EXPECT_TRUE(m_generator->requests.at(1).prompt.endsWith(u"1. scene 1"_s));
    EXPECT_EQ(result.cells, (QList<int>{0, 1}));
    EXPECT_EQ(result.issues, (QMap<int, SceneVignetteSlicer::CellIssue>{
                                 {1, SceneVignetteSlicer::CellIssue::Blank}}));
    EXPECT_EQ(result.retried, QList<int>{1});
    EXPECT_EQ(result.sheets.size(), 2);
    EXPECT_DOUBLE_EQ(result.costUSD, 0.5);
    ASSERT_TRUE(result.swatch);
    EXPECT_EQ(result.swatch->size(), QSize(384, 384));
    EXPECT_FALSE(result.prompt.contains(u"walnut"_s));
}

TEST_F(SceneVignettePainterTest, NothingUsableFails)
{
    m_generator->sheets = {painterSheet({}), painterSheet({})};
    try {
        paint(painterRequest(3));
        FAIL() << "expected invalidResponse";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::invalidResponse(u"No usable scene vignettes"_s));
    }
}

TEST(SceneVignettePainterChoice, HashSummaryAndStablePick)
{
    EXPECT_EQ(fnv1a64(u"a"_s), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(SceneVignettePainter::summaryText(1), u"Painted 1 more folder picture."_s);
    EXPECT_EQ(SceneVignettePainter::summaryText(3), u"Painted 3 more folder pictures."_s);

    QList<QImage> paintings;
    for (int i = 0; i < 5; ++i) {
        QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor(i * 40, 0, 0));
        paintings.append(image);
    }
    const QString key = u"vol:9"_s;
    const std::optional<QImage> picked = pickScenePainting(key, paintings, {1},
                                                           {paintings.at(0), paintings.at(2)});
    ASSERT_TRUE(picked);
    const qsizetype expected = fnv1a64(key) % 2 == 0 ? 3 : 4;
    EXPECT_EQ(picked->cacheKey(), paintings.at(expected).cacheKey());
    EXPECT_EQ(pickScenePainting(key, paintings, {0, 1, 2, 3, 4}, {}), std::nullopt);
}

} // namespace
} // namespace brivel
