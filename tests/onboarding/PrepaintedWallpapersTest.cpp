// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PrepaintedImageGenerator.h"
#include "wallpaper/PrepaintedWallpapers.h"

#include "support/Await.h"
#include "support/FakeImageGenerator.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

ArtImageRequest wallpaperRequestFor(const QString &prompt, int width = 2304, int height = 1440)
{
    ArtImageRequest request;
    request.prompt = prompt;
    request.width = width;
    request.height = height;
    request.format = ArtImageRequest::Format::Jpeg;
    return request;
}

class PrepaintedTest : public ::testing::Test
{
protected:
    PrepaintedTest()
    {
        GeneratedImage painted;
        painted.data = "painted";
        painted.inputTokens = 10;
        painted.costUSD = 0.2;
        m_base.wallpapers = {painted, painted, painted};
    }

    QByteArray paint(const ArtImageRequest &request)
    {
        return test::await(m_generator.generate(request)).data;
    }

    test::FakeImageGenerator m_base;
    PrepaintedWallpapers m_wallpapers;
    PrepaintedImageGenerator m_generator{m_base, m_wallpapers};
};

TEST_F(PrepaintedTest, MatchingEntriesGoOutOnceOldestFirstThenTheBasePaints)
{
    m_wallpapers.add(QStringLiteral("a fox"), QStringLiteral("in Kyoto"), "older");
    m_wallpapers.add(QStringLiteral("a fox"), QStringLiteral("Kyoto"), "newer");
    const ArtImageRequest request = wallpaperRequestFor(
        QStringLiteral("Paint a fox, in Kyoto, at dusk"));

    const GeneratedImage first = test::await(m_generator.generate(request));
    EXPECT_EQ(first, GeneratedImage{"older"}); // 0 tokens, 0 s, $0
    EXPECT_EQ(paint(request), QByteArray("newer"));
    EXPECT_EQ(paint(request), QByteArray("painted"));
    EXPECT_EQ(m_base.requests, QList<ArtImageRequest>{request});
}

TEST_F(PrepaintedTest, OnlyAWallpaperSizedRequestWithBothTextsTakesAnEntry)
{
    m_wallpapers.add(QStringLiteral("a fox"), QStringLiteral("in Kyoto"), "fox");
    EXPECT_EQ(paint(wallpaperRequestFor(QStringLiteral("a fox in Kyoto"), 1024, 1024)), "painted");
    EXPECT_EQ(paint(wallpaperRequestFor(QStringLiteral("A Fox in Kyoto"))), "painted");
    EXPECT_EQ(paint(wallpaperRequestFor(QStringLiteral("a fox in Osaka"))), "painted");
    EXPECT_EQ(m_wallpapers.count(), 1);

    m_wallpapers.add(QStringLiteral("a fox"), QStringLiteral("in Osaka"), "osaka fox");
    m_base.wallpapers.append(GeneratedImage{"painted"});
    EXPECT_EQ(paint(wallpaperRequestFor(QStringLiteral("a fox in Osaka"))), "osaka fox");
    EXPECT_EQ(m_wallpapers.count(), 1);
}

TEST_F(PrepaintedTest, AnEntryWithoutSubjectOrSettingIsNeverKept)
{
    m_wallpapers.add(QString(), QStringLiteral("in Kyoto"), "no subject");
    m_wallpapers.add(QStringLiteral("a fox"), QString(), "no setting");
    EXPECT_EQ(m_wallpapers.count(), 0);
    EXPECT_EQ(paint(wallpaperRequestFor(QStringLiteral("a fox in Kyoto"))), "painted");
}

TEST_F(PrepaintedTest, TheBaseGeneratorsErrorsPassThrough)
{
    m_base.wallpapers = {ImageGenerationError::server(503)};
    try {
        paint(wallpaperRequestFor(QStringLiteral("anything")));
        FAIL() << "no error";
    } catch (const ImageGenerationError &error) {
        EXPECT_EQ(error, ImageGenerationError::server(503));
    }
}

} // namespace
} // namespace brivel
