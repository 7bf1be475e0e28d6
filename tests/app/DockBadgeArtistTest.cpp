// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeArtist.h"

#include "art/pixels/PngData.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "support/FakeImageGenerator.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

QImage artistMedallion(const QColor &color)
{
    QImage image(40, 40, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

AppSymbolWorld artistWorld(char digit)
{
    AppSymbolWorld world;
    world.recipeID = QString(64, QLatin1Char(digit));
    world.name = u"World "_s + QLatin1Char(digit);
    return world;
}

class DockBadgeArtistTest : public TestHomeTest
{
protected:
    DockBadgeArtistTest()
        : m_artist(DockBadgeArt{&m_generator, m_folder, nullptr}, m_board,
                   [this] { return m_world; })
    {
        m_board.setAfterUpdate([this] { m_artist.update(); });
    }

    void answerWith(const QColor &color)
    {
        GeneratedImage generated;
        generated.data = *pngData(artistMedallion(color));
        m_generator.sheets.append(generated);
    }
    void store(const AppSymbolWorld &world, const QColor &color)
    {
        ASSERT_TRUE(QDir().mkpath(m_folder));
        ASSERT_TRUE(artistMedallion(color).save(m_folder + u"/"_s + world.recipeID + u".png"_s));
    }
    QColor shownColor() const
    {
        return m_board.paintedBadge() ? m_board.paintedBadge()->image().pixelColor(20, 20)
                                      : QColor();
    }

    FakeImageGenerator m_generator;
    QString m_folder = m_home.dataHome() + u"/Brivel/badges"_s;
    DockBadgeBoard m_board;
    std::optional<AppSymbolWorld> m_world;
    DockBadgeArtist m_artist;
};

TEST_F(DockBadgeArtistTest, PaintsOnceForABadgedWorldWithoutAMedallion)
{
    m_world = artistWorld('a');
    m_board.update({}); // no badge: nothing is painted
    EXPECT_TRUE(m_generator.requests.isEmpty());
    EXPECT_EQ(m_artist.shownFor(), m_world->recipeID);

    answerWith(Qt::red);
    m_board.update({{u"/apps/mail.desktop"_s, DockBadge{u"1"_s}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_board.paintedBadge().has_value(); }, 5000));
    EXPECT_EQ(shownColor(), QColor(Qt::red));
    EXPECT_EQ(m_generator.requests.size(), 1);

    // A failed painting is not tried again in this run.
    m_world = artistWorld('b');
    m_generator.sheets.append(ImageGenerationError::timeout());
    test::LogCapture log;
    m_board.update({{u"/apps/mail.desktop"_s, DockBadge{u"2"_s}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(u"could not be painted"_s); }, 5000))
        << "the painting did not fail";
    m_board.update({{u"/apps/mail.desktop"_s, DockBadge{u"3"_s}}});
    QTest::qWait(20); // room for a second try, which must not come
    EXPECT_EQ(m_generator.requests.size(), 2);
    EXPECT_FALSE(m_board.paintedBadge());
}

TEST_F(DockBadgeArtistTest, ShowsAStoredMedallionAndRereadsItOnReload)
{
    m_world = artistWorld('c');
    store(*m_world, Qt::green);
    m_board.update({{u"/apps/mail.desktop"_s, DockBadge{u"1"_s}}});
    EXPECT_EQ(shownColor(), QColor(Qt::green));
    EXPECT_TRUE(m_generator.requests.isEmpty());

    store(*m_world, Qt::blue); // replaced from the art library
    m_artist.update();
    EXPECT_EQ(shownColor(), QColor(Qt::green)); // same world: not read again
    m_artist.reload();
    EXPECT_EQ(shownColor(), QColor(Qt::blue));

    m_world.reset();
    m_artist.update();
    EXPECT_FALSE(m_board.paintedBadge());
    EXPECT_FALSE(m_artist.shownFor());
}

TEST_F(DockBadgeArtistTest, DropsAPaintingWhoseWorldWasLeft)
{
    m_generator.sheetGate.emplace();
    answerWith(Qt::red);
    const AppSymbolWorld left = artistWorld('d');
    m_world = left;
    m_board.update({{u"/apps/mail.desktop"_s, DockBadge{u"1"_s}}});
    ASSERT_EQ(m_generator.requests.size(), 1);

    const AppSymbolWorld other = artistWorld('e');
    store(other, Qt::green);
    m_world = other;
    m_artist.update();
    EXPECT_EQ(shownColor(), QColor(Qt::green));

    m_generator.sheetGate->fire();
    // The left world's painting ends, kept for that world.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(m_folder + u"/"_s + left.recipeID + u".png"_s); }, 5000))
        << "the left world's painting did not end";
    EXPECT_EQ(shownColor(), QColor(Qt::green));
}

// Regression: any world id named the file read.
TEST_F(DockBadgeArtistTest, ReadsNoFileForAnIdThatIsNoRecipeId)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    ASSERT_TRUE(artistMedallion(Qt::green).save(m_home.dataHome() + u"/Brivel/outside.png"_s));
    AppSymbolWorld world = artistWorld('f');
    world.recipeID = u"../outside"_s;
    m_world = world;
    m_board.update({});
    EXPECT_FALSE(m_board.paintedBadge());
}

} // namespace
} // namespace brivel::test
