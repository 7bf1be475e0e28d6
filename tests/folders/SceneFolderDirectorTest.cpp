// SPDX-License-Identifier: MIT
#include "folders/SceneFolderDirector.h"
#include "folders/SceneFolderDirectionError.h"

#include "support/Await.h"
#include "support/FakeMessagesSending.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;
using test::FakeMessagesSending;

AnthropicMessagesResponse sceneAnswer(const QJsonObject &input)
{
    AnthropicMessagesResponse response;
    response.id = u"msg_scenes"_s;
    response.model = u"claude"_s;
    response.stopReason = u"tool_use"_s;
    response.usage = {1000, 100, std::nullopt, std::nullopt};
    response.content = {AnthropicContentBlock{
        u"tool_use"_s, std::nullopt, u"design_scene_folders"_s, JSONValue::fromQJson(input)}};
    return response;
}

QJsonObject sceneInput(const QStringList &motifs, const QJsonObject &frame = {})
{
    QJsonArray subjects;
    for (const QString &motif : motifs)
        subjects.append(QJsonObject{{u"motif"_s, motif}, {u"scene"_s, u"A scene of "_s + motif}});
    QJsonObject input{{u"subjects"_s, subjects}};
    if (!frame.isEmpty())
        input.insert(u"frame"_s, frame);
    return input;
}

QStringList distinctMotifs(int count)
{
    static const QStringList all{u"pagoda"_s, u"moon jar"_s, u"crane"_s,  u"lantern"_s,
                                 u"bridge"_s, u"tea bowl"_s, u"fan"_s,    u"boat"_s,
                                 u"pine"_s,   u"drum"_s,     u"scroll"_s, u"gate"_s};
    return all.mid(0, count);
}

SceneFolderWorld sceneWorld()
{
    SceneFolderWorld world;
    world.recipeID = QString(64, u'a');
    world.name = u"W"_s;
    world.art.setting = u"a<b>"_s;
    world.art.subject = u"a court"_s;
    return world;
}

class SceneFolderDirectorTest : public ::testing::Test
{
protected:
    SceneFolderDirection direct(const SceneFolderWorld &world = sceneWorld(),
                                const QStringList &names = {})
    {
        SceneFolderDirector director(m_client, AnthropicModelProfile::sonnet());
        return test::await(director.direct(world, names));
    }
    QString userText(qsizetype i = 0) const
    {
        return m_client->requests().at(i).messages.at(0).content.at(0).textBlockValue()->text;
    }

    std::shared_ptr<FakeMessagesSending> m_client = std::make_shared<FakeMessagesSending>();
};

TEST_F(SceneFolderDirectorTest, RequestCarriesTheProfileToolAndFramedWorld)
{
    test::LogCapture log;
    m_client->script(
        {sceneAnswer(sceneInput(distinctMotifs(12), QJsonObject{{u"name"_s, u"gilded bronze"_s},
                                                                {u"light"_s, u"#FFEEAA"_s},
                                                                {u"body"_s, u"#AA8833"_s},
                                                                {u"dark"_s, u"#443311"_s}}))});
    QStringList names;
    for (int i = 0; i < 45; ++i)
        names.append(QString(50, QChar(u'a' + i % 26)));
    const SceneFolderDirection direction = direct(sceneWorld(), names);

    ASSERT_EQ(m_client->requests().size(), 1);
    const AnthropicMessagesRequest &sent = m_client->requests().at(0);
    EXPECT_EQ(sent.model, u"claude-sonnet-5-5"_s);
    EXPECT_EQ(sent.maxTokens, 1500);
    ASSERT_EQ(sent.tools.size(), 1);
    EXPECT_EQ(sent.tools.at(0).name, u"design_scene_folders"_s);
    EXPECT_EQ(sent.toolChoice, AnthropicToolChoice::automatic());
    EXPECT_EQ(sent.outputConfig.effort, u"low"_s);
    EXPECT_EQ(sent.fallbacks, u"default"_s);
    ASSERT_EQ(sent.system.size(), 1);
    EXPECT_TRUE(sent.system.at(0).text.startsWith(
        u"You are Brivel's art director. Each folder on the desktop shows a tiny painting"_s));
    EXPECT_EQ(sent.system.at(0).text.count(u"\n\n"_s), 5);

    const QString text = userText();
    EXPECT_TRUE(
        text.startsWith(u"Choose 12 scene subjects for this world's folders.\n<world>Name: W\n"
                        u"Setting: a\u2039b\u203A\n"_s))
        << text.toStdString();
    const QString folders = text.section(u"<folders>"_s, 1).section(u"</folders>"_s, 0, 0);
    const QStringList sentNames = folders.split(u'\n');
    EXPECT_EQ(sentNames.size(), 40);
    EXPECT_EQ(sentNames.first().size(), 40);

    EXPECT_EQ(direction.subjects.size(), 12);
    ASSERT_TRUE(direction.frame);
    EXPECT_EQ(direction.frame->name, u"gilded bronze"_s);
    EXPECT_DOUBLE_EQ(direction.costUSD, (1000 * 2.0 + 100 * 10.0) / 1e6);
    EXPECT_TRUE(
        log.contains(u"Chose 12 scene subjects and a gilded bronze frame for \u201CW\u201D"_s));
}

TEST_F(SceneFolderDirectorTest, RepeatedMotifsAreAskedAgainOnce)
{
    test::LogCapture log;
    QStringList repeating = distinctMotifs(10);
    repeating << u"magpie"_s << u"Magpies"_s;
    QStringList stillRepeating = distinctMotifs(11);
    stillRepeating << u"Pagodas"_s;
    m_client->script({sceneAnswer(sceneInput(repeating)), sceneAnswer(sceneInput(stillRepeating))});
    const SceneFolderDirection direction = direct();

    ASSERT_EQ(m_client->requests().size(), 2);
    EXPECT_TRUE(userText(1).endsWith(
        u"\nYour last answer repeated these motifs: magpie. Every subject needs a different main "
        u"motif; replace the repeats with new ones from this world."_s));
    EXPECT_EQ(userText(1).left(userText(0).size()), userText(0));
    EXPECT_TRUE(log.contains(u"Scene subjects repeat 1 motifs; asking again"_s));
    EXPECT_EQ(direction.subjects.size(), 11);
    EXPECT_DOUBLE_EQ(direction.costUSD, 2 * (1000 * 2.0 + 100 * 10.0) / 1e6);
}

TEST_F(SceneFolderDirectorTest, BadAnswersFail)
{
    m_client->script({sceneAnswer(sceneInput(distinctMotifs(7)))});
    EXPECT_THROW(
        {
            try {
                direct();
            } catch (const SceneFolderDirectionError &e) {
                EXPECT_EQ(e, SceneFolderDirectionError::tooFewSubjects());
                throw;
            }
        },
        SceneFolderDirectionError);
    m_client->script({sceneAnswer(QJsonObject{{u"frame"_s, QJsonObject{}}})});
    EXPECT_THROW(direct(), SceneFolderDirectionError);
}

TEST_F(SceneFolderDirectorTest, UnreadableFrameFallsBackToThePalette)
{
    test::LogCapture log;
    m_client->script(
        {sceneAnswer(sceneInput(distinctMotifs(8), QJsonObject{{u"name"_s, u"walnut"_s},
                                                               {u"light"_s, u"#FFEEAA"_s},
                                                               {u"body"_s, u"#AA8833"_s},
                                                               {u"dark"_s, u"brown"_s}}))});
    const SceneFolderDirection direction = direct();
    EXPECT_EQ(direction.frame, std::nullopt);
    EXPECT_EQ(direction.subjects.size(), 8);
    EXPECT_TRUE(log.contains(u"Chose 8 scene subjects and a palette frame for \u201CW\u201D"_s));
}

TEST(SceneFolderMotifs, KeysAndSelection)
{
    EXPECT_EQ(SceneFolderDirector::motifKey(u"Moon jars"_s), u"jar"_s);
    EXPECT_EQ(SceneFolderDirector::motifKey(u"the moon jar"_s), u"jar"_s);
    EXPECT_EQ(SceneFolderDirector::motifKey(u"glass"_s), u"glass"_s);
    EXPECT_EQ(SceneFolderDirector::motifKey(u"bus"_s), u"bus"_s);
    EXPECT_EQ(SceneFolderDirector::motifKey(u"42"_s), QString());

    const QStringList taken{u"a lantern festival over the river"_s};
    const QList<SceneFolderSubject> lanterns{
        {u"paper lanterns"_s, u"Lanterns on a pond"_s},
        {u"lantern"_s, u"A lantern festival over the river"_s}};
    // Every motif was painted; the fallback keeps the scene not painted word for word.
    EXPECT_EQ(SceneFolderDirector::selectScenes(lanterns, taken, 3),
              QStringList{u"Lanterns on a pond"_s});

    const QList<SceneFolderSubject> cased{
        {u"a"_s, QString(200, u'x')}, {u"b"_s, QString(200, u'X')}, {u"c"_s, u"  third  "_s}};
    const QStringList scenes = SceneFolderDirector::selectScenes(cased, {}, 2);
    ASSERT_EQ(scenes.size(), 2);
    EXPECT_EQ(scenes.at(0).size(), 160);
    EXPECT_EQ(scenes.at(1), u"third"_s);
}

} // namespace
} // namespace brivel
