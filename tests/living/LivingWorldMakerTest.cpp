// SPDX-License-Identifier: MIT
#include "living/MotionDirector.h"
#include "living/LivingCredits.h"
#include "living/LivingManifest.h"
#include "living/LivingTimings.h"
#include "living/LivingWorldMaker.h"
#include "living/LivingWorldStore.h"

#include "ai/LivingVideoError.h"
#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"

#include "LivingWorldFakes.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeMessagesSending.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

const QString kMakerArtID = QString(64, u'a');

class LivingWorldFiles : public TestHomeTest
{
protected:
    QString root() const { return m_home.dataHome() + QStringLiteral("/worlds"); }
    QString manifestPath(const QString &world) const
    {
        return root() + u'/' + world + QStringLiteral("/living/manifest.json");
    }

    AppNotifications m_notifications;
};

TEST_F(LivingWorldFiles, KeepsUnknownKeysAndRewritesSorted)
{
    writeFile(manifestPath(QStringLiteral("W1")), R"({"zz":7,"isEnabled":true,"artID":"a1"})");
    LivingWorldStore store(root(), &m_notifications);
    const QHash<QString, LivingManifest> manifests = store.loadManifests();
    ASSERT_EQ(manifests.size(), 1);
    LivingManifest manifest = manifests.value(QStringLiteral("W1"));
    EXPECT_EQ(manifest.artID, QStringLiteral("a1"));
    EXPECT_TRUE(manifest.isEnabled);

    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    manifest.isEnabled = false;
    store.saveManifest(QStringLiteral("W1"), manifest);
    EXPECT_EQ(readFile(manifestPath(QStringLiteral("W1"))),
              QByteArray(R"({"artID":"a1","isEnabled":false,"zz":7})"));
    EXPECT_EQ(saved.count(), 1);
}

TEST_F(LivingWorldFiles, SkipsBadFilesAndUnsafeIdsWithoutWriting)
{
    const struct
    {
        const char *world;
        QByteArray json;
    } cases[] = {
        {"noArt", R"({"isEnabled":true})"},
        {"numberArt", R"({"artID":3})"},
        {"future", R"({"artID":"a","version":2})"},
        {"textFlag", R"({"artID":"a","isEnabled":"yes"})"},
        {"badFocus", R"({"artID":"a","focus":[1,2]})"},
        {"badDate", R"({"artID":"a","createdAt":"yesterday"})"},
        {"notJson", "{"},
    };
    for (const auto &c : cases)
        writeFile(manifestPath(QString::fromLatin1(c.world)), c.json);
    writeFile(manifestPath(QStringLiteral("good")),
              R"({"artID":"a","version":1,"focus":[[0.1,0.2],[0.5,0.4]],"costUSD":0.5})");

    LivingWorldStore store(root());
    const QHash<QString, LivingManifest> manifests = store.loadManifests();
    EXPECT_EQ(manifests.keys(), QStringList{QStringLiteral("good")});
    EXPECT_EQ(manifests.value(QStringLiteral("good")).focus, QRectF(0.1, 0.2, 0.5, 0.4));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(readFile(manifestPath(QString::fromLatin1(c.world))), c.json);
    }
    EXPECT_FALSE(store.loadManifest(QStringLiteral("../x")));
    EXPECT_THROW(store.saveManifest(QStringLiteral("../x"), LivingManifest{}), Error);
    EXPECT_FALSE(QFile::exists(m_home.dataHome() + QStringLiteral("/x/living/manifest.json")));
}

TEST_F(LivingWorldFiles, ManifestRoundTripsEveryField)
{
    LivingManifest manifest;
    manifest.worldID = QStringLiteral("W");
    manifest.artID = QStringLiteral("a");
    manifest.isEnabled = false;
    manifest.version = 1;
    manifest.recipeID = QStringLiteral("r");
    manifest.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    manifest.focus = QRectF(0.25, 0.5, 0.5, 0.25);
    manifest.featuresPerson = true;
    manifest.motion = QStringLiteral("waves");
    manifest.costUSD = 0.5;
    manifest.otherKeys.insert(QStringLiteral("extra"), QJsonArray{1, 2});
    EXPECT_EQ(LivingManifest::fromJson(manifest.toJson()), manifest);
}

TEST(LivingCredits, CountsTheClocksMonthOnly)
{
    TestHome home;
    Preferences defaults;
    FakeClock clock(QDateTime(QDate(2026, 11, 30), QTime(12, 0)));
    LivingCredits credits(defaults, clock);
    QSignalSpy changed(&credits, &LivingCredits::changed);
    credits.recordSpending(0.5);
    credits.recordSpending(0.5);
    EXPECT_DOUBLE_EQ(credits.spentThisMonthUSD(), 1.0);
    EXPECT_EQ(defaults.string(QStringLiteral("livingWorlds.creditsMonth")),
              QStringLiteral("2026-11"));
    EXPECT_EQ(changed.count(), 2);

    clock.set(QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
    EXPECT_DOUBLE_EQ(credits.spentThisMonthUSD(), 0);
    credits.recordSpending(0.5);
    EXPECT_DOUBLE_EQ(credits.spentThisMonthUSD(), 0.5);
}

TEST(LivingTimings, ReadsPositiveValuesAndKeepsDefaultsElse)
{
    TestHome home;
    Preferences defaults;
    EXPECT_EQ(LivingTimings::fromDefaults(defaults), LivingTimings{});
    defaults.set(QStringLiteral("livingWorlds.offerDelaySeconds"), 5);
    defaults.set(QStringLiteral("livingWorlds.offerSeconds"), -1);
    defaults.set(QStringLiteral("livingWorlds.seamSeconds"), QStringLiteral("x"));
    const LivingTimings timings = LivingTimings::fromDefaults(defaults);
    EXPECT_EQ(timings.offerDelaySeconds, 5);
    EXPECT_EQ(timings.offerSeconds, 30);
    EXPECT_EQ(timings.seamSeconds, 0.6);
}

class LivingMaking : public LivingWorldFiles
{
protected:
    LivingWorldMaker maker()
    {
        LivingWorldMaker made{m_director, m_video, LivingWorldStore(root(), &m_notifications),
                              ArtCache(m_home.cacheHome() + QStringLiteral("/art")), &m_clock};
        return made;
    }
    LivingMakeRequest request() const
    {
        return {QStringLiteral("W1"), QStringLiteral("Misty Fjord"),
                kMakerArtID,          QStringLiteral("r1"),
                std::nullopt,         false,
                std::nullopt};
    }
    void storePainting() { storeLivingTestPainting(maker().art, kMakerArtID); }

    FakeClock m_clock;
    std::shared_ptr<FakeMotionDirector> m_director = std::make_shared<FakeMotionDirector>();
    std::shared_ptr<FakeVideoGenerating> m_video = std::make_shared<FakeVideoGenerating>();
};

TEST_F(LivingMaking, WritesTheClipAndManifestFromOneStill)
{
    storePainting();
    const LivingMakeOutcome outcome = await(maker().make(request()));
    ASSERT_TRUE(outcome.isSuccess());
    EXPECT_EQ(outcome.spentUSD, 0.5);
    ASSERT_EQ(m_video->calls.size(), 1);
    const QImage still = QImage::fromData(m_video->calls.first().image, "JPEG");
    EXPECT_EQ(still.size(), QSize(1280, 720));
    EXPECT_TRUE(m_video->calls.first().prompt.contains(
        QStringLiteral("Only the fjord moves: water rippling.")));
    EXPECT_EQ(readFile(root() + QStringLiteral("/W1/living/source.mp4")), livingTestClip());
    const std::optional<LivingManifest> stored = LivingWorldStore(root()).loadManifest(
        QStringLiteral("W1"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, *outcome.manifest);
    EXPECT_EQ(stored->artID, kMakerArtID);
    EXPECT_EQ(stored->motion, QStringLiteral("water rippling"));
}

TEST_F(LivingMaking, FallsBackToTheNameAndHintWhenPlanningFails)
{
    storePainting();
    m_director->brief.reset();
    LivingMakeRequest withHint = request();
    withHint.hint = QStringLiteral("snow falling");
    ASSERT_TRUE(await(maker().make(withHint)).isSuccess());
    EXPECT_TRUE(m_video->calls.first().prompt.contains(
        QStringLiteral("Only Misty Fjord moves: snow falling.")));
    EXPECT_EQ(LivingWorldMaker::fallbackBrief(QStringLiteral("A"), std::nullopt).motion,
              QStringLiteral("gentle, continuous motion of the scenery"));
}

TEST_F(LivingMaking, EachFailureHasItsSentenceAndCost)
{
    const QString busy = QStringLiteral(
        "The video service didn't answer. Try again in a little while.");
    const struct
    {
        const char *name;
        std::variant<QByteArray, LivingVideoError> answer;
        QString message;
        double spent;
    } cases[] = {
        {"unavailable", LivingVideoError::unavailable(),
         QStringLiteral("Bring to Life isn't available just yet."), 0},
        {"unauthorized", LivingVideoError::unauthorized(),
         QStringLiteral("Bring to Life isn't available just yet."), 0},
        {"quota", LivingVideoError::quotaExhausted(),
         QStringLiteral("Bring to Life isn't available just yet."), 0},
        {"rateLimited", LivingVideoError::rateLimited(), busy, 0},
        {"server", LivingVideoError::server(500), busy, 0},
        {"network", LivingVideoError::network(QStringLiteral("down")), busy, 0},
        {"timeout", LivingVideoError::timeout(), busy, 0},
        {"rejected", LivingVideoError::rejected(QStringLiteral("no")),
         QStringLiteral("The video service declined this painting."), 0},
        {"invalid", LivingVideoError::invalidResponse(QStringLiteral("x")),
         QStringLiteral("The clip didn't come out right. Try again later."), 0},
        {"noFtyp", QByteArray("\0\0\0\x18moovmp42", 12),
         QStringLiteral("The clip didn't come out right. Try again later."), 0.5},
    };
    storePainting();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_video->answer = c.answer;
        const LivingMakeOutcome outcome = await(maker().make(request()));
        EXPECT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.failureMessage, c.message);
        EXPECT_EQ(outcome.spentUSD, c.spent);
        EXPECT_FALSE(QDir(root() + QStringLiteral("/W1/living")).exists());
    }
}

TEST_F(LivingMaking, NeedsTheCachedPaintingAndASavableWorld)
{
    LivingMakeOutcome outcome = await(maker().make(request()));
    EXPECT_EQ(outcome.failureMessage,
              QStringLiteral("This world's painting isn't saved anymore; choose Repaint in My "
                             "Worlds to paint it again."));
    EXPECT_TRUE(m_video->calls.isEmpty());

    storePainting();
    writeFile(root() + QStringLiteral("/W1/living"), "a file where the folder goes");
    outcome = await(maker().make(request()));
    EXPECT_EQ(outcome.failureMessage, QStringLiteral("Couldn't save the living world."));
    EXPECT_EQ(outcome.spentUSD, 0.5);
}

TEST(MotionDirector, ForcesPlanMotionAndScrubsItsAnswer)
{
    auto client = std::make_shared<FakeMessagesSending>();
    AnthropicMessagesResponse response;
    response.id = QStringLiteral("m");
    response.model = QStringLiteral("haiku");
    AnthropicContentBlock call;
    call.type = QStringLiteral("tool_use");
    call.name = QStringLiteral("plan_motion");
    call.input = JSONValue(
        JSONValue::Object{{QStringLiteral("subject"),
                           JSONValue(QStringLiteral("the castle in the style of Studio Ghibli"))},
                          {QStringLiteral("motion"), JSONValue(QString(200, u'w'))}});
    response.content = {call};
    client->script({response, AnthropicMessagesResponse{}});
    MotionDirector director(client);

    const MotionBrief brief = await(
        director.planMotion("jpeg", QStringLiteral("<World>"), QStringLiteral("waves")));
    EXPECT_EQ(brief.subject, QStringLiteral("the castle in an original style"));
    EXPECT_EQ(brief.motion, QString(120, u'w'));
    const AnthropicMessagesRequest &sent = client->requests().first();
    EXPECT_EQ(sent.toolChoice, AnthropicToolChoice::tool(QStringLiteral("plan_motion")));
    EXPECT_EQ(sent.model, AnthropicModelProfile::haiku().id);
    ASSERT_EQ(sent.messages.size(), 1);
    const AnthropicInputBlock &text = sent.messages.first().content.last();
    ASSERT_TRUE(text.textBlockValue());
    EXPECT_TRUE(
        text.textBlockValue()->text.contains(QStringLiteral("<world>\u2039World\u203A</world>")));
    EXPECT_TRUE(text.textBlockValue()->text.contains(QStringLiteral("<hint>waves</hint>")));
    EXPECT_EQ(sent.messages.first().content.first().kind(), AnthropicInputBlock::Kind::ImageBlock);

    EXPECT_THROW(await(director.planMotion("jpeg", QStringLiteral("W"), std::nullopt)), Error);
}

} // namespace
} // namespace brivel::test
