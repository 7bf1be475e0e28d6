// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeArt.h"

#include "art/pixels/PngData.h"
#include "foundation/AppNotifications.h"
#include "support/Await.h"
#include "support/FakeImageGenerator.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

const QString kBadgeWorldID = QString(64, u'a');

// A medallion of 60 × 40 pixels at (70, 90) in a transparent 200 × 200 square, with faint
// pixels (alpha 20) far outside it that must not widen the box.
QImage badgeArtMedallion()
{
    QImage image(200, 200, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(70, 90, 60, 40), QColor(200, 160, 60));
    painter.fillRect(QRect(5, 5, 10, 10), QColor(0, 0, 0, 20));
    painter.fillRect(QRect(180, 185, 10, 10), QColor(0, 0, 0, 20));
    painter.end();
    return image;
}

AppSymbolWorld badgeArtWorld(const QString &recipeID = kBadgeWorldID)
{
    AppSymbolWorld world;
    world.recipeID = recipeID;
    world.name = u"Wax"_s;
    world.art.subject = u"a lighthouse"_s;
    world.art.setting = u"a stormy coast"_s;
    world.art.medium = u"gouache"_s;
    world.art.style = u"moody teal"_s;
    return world;
}

class DockBadgeArtTest : public TestHomeTest
{
protected:
    DockBadgeArt art() { return DockBadgeArt{&m_generator, m_folder, &m_notifications}; }
    void answer(const QByteArray &data, double cost = 0.042)
    {
        GeneratedImage generated;
        generated.data = data;
        generated.costUSD = cost;
        m_generator.sheets.append(generated);
    }

    FakeImageGenerator m_generator;
    AppNotifications m_notifications;
    QString m_folder = DockBadgeArt::defaultFolder();
};

TEST_F(DockBadgeArtTest, AsksForOneTransparentMedallionAndStoresItCropped)
{
    answer(*pngData(badgeArtMedallion()));
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    LogCapture log;
    const QImage medallion = await(art().paintBadge(badgeArtWorld()));

    ASSERT_EQ(m_generator.requests.size(), 1);
    const ArtImageRequest &request = m_generator.requests.first();
    EXPECT_TRUE(request.prompt.startsWith(
        u"One small blank badge for a Mac desktop painted as a lighthouse, a stormy coast, in "
        "gouache, moody teal. A round medallion"_s));
    EXPECT_TRUE(request.prompt.endsWith(u"on a fully transparent background."_s));
    EXPECT_EQ(request.width, 1024);
    EXPECT_EQ(request.height, 1024);
    EXPECT_EQ(request.quality, ArtImageRequest::Quality::Medium);
    EXPECT_TRUE(request.transparentBackground);
    EXPECT_EQ(request.format, ArtImageRequest::Format::Png);
    EXPECT_TRUE(request.references.isEmpty());
    EXPECT_EQ(request.model, u"gpt-image-2.5-sunburst"_s);
    EXPECT_EQ(request.touchUp, TouchUp{TouchUp::Badge{kBadgeWorldID}});

    EXPECT_EQ(medallion.size(), QSize(60, 40));
    EXPECT_EQ(m_folder, m_home.dataHome() + u"/Brivel/badges"_s);
    const QImage stored(m_folder + u"/"_s + kBadgeWorldID + u".png"_s);
    EXPECT_EQ(stored.size(), QSize(60, 40));
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(200, 160, 60));
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(log.contains(u"Painted the Dock badge for “Wax”: $0.042"_s, u"ArtPipeline"_s));
}

TEST_F(DockBadgeArtTest, FailsOnWhatIsNoVisibleImageAndWritesNothing)
{
    QImage faint(64, 64, QImage::Format_RGBA8888_Premultiplied);
    faint.fill(QColor(0, 0, 0, 24));
    answer("not an image");
    answer(*pngData(faint));
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            await(art().paintBadge(badgeArtWorld()));
            ADD_FAILURE() << "no error";
        } catch (const ImageGenerationError &error) {
            EXPECT_EQ(error,
                      ImageGenerationError::invalidResponse(u"The badge could not be read"_s));
        }
    }
    EXPECT_FALSE(QFile::exists(m_folder + u"/"_s + kBadgeWorldID + u".png"_s));
    EXPECT_EQ(saved.count(), 0);

    // The generator's own errors reach the caller unchanged.
    m_generator.sheets.append(ImageGenerationError::rateLimited());
    EXPECT_THROW(await(art().paintBadge(badgeArtWorld())), ImageGenerationError);
}

// Regression: "BrivelArtSaved" was posted although the file could not be written.
TEST_F(DockBadgeArtTest, AFailedWriteReturnsTheImageWithoutTheNotification)
{
    // A file where the folder should be: nothing can be written below it, even as root.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(m_folder).path()));
    QFile blocker(m_folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    answer(*pngData(badgeArtMedallion()));
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    LogCapture log;
    const QImage medallion = await(art().paintBadge(badgeArtWorld()));
    EXPECT_EQ(medallion.size(), QSize(60, 40));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(log.contains(u"Could not save the Dock badge to <private>"_s, u"ArtPipeline"_s));
}

// Regression: the recipe id named the file, whatever it held.
TEST_F(DockBadgeArtTest, OnlyARecipeIdNamesAFile)
{
    answer(*pngData(badgeArtMedallion()));
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    const QImage medallion = await(art().paintBadge(badgeArtWorld(u"../escape"_s)));
    EXPECT_EQ(medallion.size(), QSize(60, 40));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(QFile::exists(m_home.dataHome() + u"/Brivel/escape.png"_s));
    EXPECT_FALSE(QDir(m_folder).exists() && !QDir(m_folder).isEmpty());
    EXPECT_TRUE(art().fileFor(u"../escape"_s).isEmpty());
    EXPECT_TRUE(art().fileFor(kBadgeWorldID.toUpper()).isEmpty());
}

} // namespace
} // namespace brivel::test
