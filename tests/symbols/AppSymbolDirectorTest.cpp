// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolDirector.h"

#include "ai/AnthropicError.h"

#include "support/Await.h"
#include "support/FakeMessagesSending.h"
#include "support/LogCapture.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using namespace Qt::StringLiterals;

AnthropicMessagesResponse directorResponse(std::optional<QJsonObject> input,
                                           AnthropicUsage usage = {1000, 500, std::nullopt,
                                                                   std::nullopt})
{
    AnthropicMessagesResponse response;
    response.id = u"msg_symbols"_s;
    response.model = u"claude-haiku-5-5"_s;
    response.usage = usage;
    if (input)
        response.content.append(AnthropicContentBlock{
            u"tool_use"_s, std::nullopt, u"assign_app_symbols"_s, JSONValue::fromQJson(*input)});
    else
        response.content.append(AnthropicContentBlock{u"text"_s, u"Here are your symbols."_s,
                                                      std::nullopt, std::nullopt});
    return response;
}

QJsonObject directorSymbol(const QString &id, const QString &object,
                           const QString &light = u"none"_s)
{
    return {{u"id"_s, id},
            {u"object"_s, object},
            {u"description"_s, u"carved"_s},
            {u"light"_s, light},
            {u"lightColor"_s, QString()}};
}

QJsonObject directorInput(const QJsonArray &symbols, const QJsonArray &motifs = {})
{
    return {{u"motifs"_s, motifs}, {u"symbols"_s, symbols}};
}

AppSymbolWorld directorWorld()
{
    AppSymbolWorld world;
    world.recipeID = QString(64, u'a');
    world.name = u"Tea <House>"_s;
    world.art.subject = u"a tea house"_s;
    world.art.setting = u"a mountain path/ridge"_s;
    world.art.medium = u"gouache"_s;
    world.art.style = u"warm"_s;
    world.art.iconStyle = u"painted"_s;
    return world;
}

class AppSymbolDirectorTest : public ::testing::Test
{
protected:
    AppSymbolDirection direct(const QStringList &apps, const QStringList &motifs = {},
                              const QStringList &taken = {})
    {
        AppSymbolDirector director(m_client, AnthropicModelProfile::haiku());
        return await(director.direct(directorWorld(), motifs, apps, taken));
    }

    QString userText(qsizetype i) const
    {
        return m_client->requests().at(i).messages.at(0).content.at(0).textBlockValue()->text;
    }

    std::shared_ptr<FakeMessagesSending> m_client = std::make_shared<FakeMessagesSending>();
};

TEST_F(AppSymbolDirectorTest, SendsOneForcedCallWithTheWorldTheTakenNamesAndTheApps)
{
    m_client->script(
        {directorResponse(directorInput({directorSymbol(u"app-1"_s, u"brass lantern"_s)})),
         directorResponse(directorInput({directorSymbol(u"app-2"_s, u"reed pen"_s)}))});
    direct({u"web browser"_s, u"<script> editor"_s}, {}, {u"jade <seal>"_s});

    ASSERT_EQ(m_client->requests().size(), 2); // app-2 was left out, so it is asked again
    const AnthropicMessagesRequest &sent = m_client->requests().at(0);
    EXPECT_EQ(sent.model, u"claude-haiku-5-5"_s);
    EXPECT_EQ(sent.maxTokens, 4000);
    ASSERT_EQ(sent.tools.size(), 1);
    EXPECT_EQ(sent.tools.at(0).name, u"assign_app_symbols"_s);
    EXPECT_EQ(sent.tools.at(0).description,
              u"Record one original object per app. Always call this exactly once."_s);
    EXPECT_EQ(sent.toolChoice.toJson(),
              (QJsonObject{{u"type"_s, u"tool"_s}, {u"name"_s, u"assign_app_symbols"_s}}));
    EXPECT_EQ(sent.outputConfig.effort, u"medium"_s);
    EXPECT_EQ(sent.thinking, AnthropicThinking{});
    EXPECT_EQ(sent.fallbacks, std::nullopt);
    EXPECT_EQ(sent.speed, std::nullopt);

    ASSERT_EQ(sent.system.size(), 1);
    EXPECT_EQ(sent.system.at(0).cacheControl, std::nullopt);
    const QStringList lines = sent.system.at(0).text.split(u'\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_TRUE(lines.at(0).startsWith(u"You are Brivel's art director."_s));
    EXPECT_TRUE(lines.at(1).isEmpty());
    EXPECT_TRUE(lines.at(11).isEmpty());
    EXPECT_TRUE(lines.at(12).startsWith(
        u"Motifs: if <world> gives motifs, return them unchanged. Otherwise "
        u"name 5\u20138 motifs"_s));
    EXPECT_TRUE(lines.at(10).endsWith(u"Keep the word \"unlit\" out of its object name."_s));

    EXPECT_EQ(
        userText(0),
        u"Choose the painted symbols for these apps.\n<world>"
        u"{\"iconStyle\":\"painted\",\"medium\":\"gouache\",\"motifs\":[],\"name\":\"Tea "
        u"\u2039House\u203A\","
        u"\"setting\":\"a mountain path/ridge\",\"style\":\"warm\",\"subject\":\"a tea house\"}"
        u"</world>\n<taken>[\"jade \u2039seal\u203A\"]</taken>\n<apps>\n"
        u"app-1: web browser\napp-2: \u2039script\u203A editor\n</apps>"_s);
    EXPECT_EQ(
        userText(1),
        u"Choose the painted symbols for these apps.\n<world>"
        u"{\"iconStyle\":\"painted\",\"medium\":\"gouache\",\"motifs\":[],\"name\":\"Tea "
        u"\u2039House\u203A\","
        u"\"setting\":\"a mountain path/ridge\",\"style\":\"warm\",\"subject\":\"a tea house\"}"
        u"</world>\n<taken>[\"jade \u2039seal\u203A\",\"brass lantern\"]</taken>\n<apps>\n"
        u"app-2: \u2039script\u203A editor\n</apps>\n\n"
        u"Your previous answer could not be used for these apps: app-2 has no object. "
        u"Choose a new, different object for each app listed above."_s);
}

TEST_F(AppSymbolDirectorTest, SchemaRequiresEveryFieldAndAllowsNoOthers)
{
    const QJsonObject schema = AppSymbolDirector::toolSchema().toQJson().toObject();
    EXPECT_EQ(schema.value(u"required"_s).toArray(), (QJsonArray{u"motifs"_s, u"symbols"_s}));
    EXPECT_EQ(schema.value(u"additionalProperties"_s), QJsonValue(false));
    EXPECT_FALSE(schema.contains(u"description"_s));
    const QJsonObject properties = schema.value(u"properties"_s).toObject();
    const QJsonObject motifs = properties.value(u"motifs"_s).toObject();
    EXPECT_EQ(motifs.value(u"type"_s), u"array"_s);
    EXPECT_EQ(motifs.value(u"items"_s).toObject(),
              (QJsonObject{{u"type"_s, u"string"_s},
                           {u"description"_s, u"One concrete motif of this world."_s}}));
    const QJsonObject items =
        properties.value(u"symbols"_s).toObject().value(u"items"_s).toObject();
    EXPECT_EQ(items.value(u"required"_s).toArray(),
              (QJsonArray{u"description"_s, u"id"_s, u"light"_s, u"lightColor"_s, u"object"_s}));
    EXPECT_EQ(items.value(u"additionalProperties"_s), QJsonValue(false));
    EXPECT_FALSE(items.contains(u"description"_s));
    EXPECT_EQ(
        items.value(u"properties"_s)
            .toObject()
            .value(u"object"_s)
            .toObject()
            .value(u"description"_s),
        u"A short noun phrase whose last word is the main noun, e.g. \"tuff stone lantern\"."_s);
    EXPECT_EQ(&AppSymbolDirector::toolSchema(), &AppSymbolDirector::toolSchema());
}

TEST_F(AppSymbolDirectorTest, AsksAgainForRefusedObjectsAndAddsEveryCost)
{
    LogCapture log;
    m_client->script({
        directorResponse(
            directorInput({directorSymbol(u"app-1"_s, u"brass lantern"_s),
                           directorSymbol(u"app-2"_s, u"paper lanterns"_s),
                           directorSymbol(u"app-3"_s, u"jade teapot"_s)},
                          {u" Celadon glaze "_s, u"celadon glaze"_s, u"plum blossom"_s})),
        directorResponse(directorInput({directorSymbol(u"app-2"_s, u"celadon bowl"_s),
                                        directorSymbol(u"app-3"_s, u"oil lantern"_s, u"flame"_s)})),
        directorResponse(directorInput({directorSymbol(u"app-3"_s, u"teapot"_s)})),
    });

    const AppSymbolDirection direction = direct({u"web browser"_s, u"mail"_s, u"notes"_s}, {},
                                                {u"teapot"_s});

    EXPECT_EQ(direction.requests, 3);
    EXPECT_DOUBLE_EQ(direction.costUSD, 3 * 0.00035);
    EXPECT_EQ(direction.motifs, (QStringList{u"Celadon glaze"_s, u"plum blossom"_s}));
    EXPECT_EQ(direction.designs.keys(), (QList<int>{0, 1}));
    EXPECT_EQ(direction.designs.value(1).object, u"celadon bowl"_s);
    EXPECT_EQ(direction.reasons,
              (QMap<int, SymbolFailureReason>{{2, SymbolFailureReason::DuplicateObject}}));

    EXPECT_TRUE(userText(1).contains(
        u"Your previous answer could not be used for these apps: app-2: \"paper lanterns\" repeats "
        u"\"lantern\" (used by app-1); app-3: \"jade teapot\" repeats \"teapot\" (already used in "
        u"this "
        u"world). Choose"_s));
    EXPECT_TRUE(userText(1).contains(u"\"motifs\":[\"Celadon glaze\",\"plum blossom\"]"_s));
    EXPECT_TRUE(userText(1).contains(u"<apps>\napp-2: mail\napp-3: notes\n</apps>"_s));
    EXPECT_TRUE(
        userText(2).contains(u"<taken>[\"teapot\",\"brass lantern\",\"celadon bowl\"]</taken>"_s));
    EXPECT_TRUE(log.contains(
        u"App symbols answer 1: duplicateObject\u00D72 \u2014 app-2: \"paper lanterns\" "
        u"repeats \"lantern\" (used by app-1); app-3:"_s,
        u"WishInterpreter"_s));
    EXPECT_TRUE(log.contains(u"1 apps got no usable object (duplicateObject\u00D71)"_s,
                             u"WishInterpreter"_s));
}

TEST_F(AppSymbolDirectorTest, NoUsableToolCallThreeTimesGivesNoUsableObjects)
{
    LogCapture log;
    QJsonObject missingDescription = directorSymbol(u"app-1"_s, u"kettle"_s);
    missingDescription.remove(u"description"_s);
    QJsonObject numberId = directorSymbol(u"app-2"_s, u"kettle"_s);
    numberId.insert(u"id"_s, 2);
    m_client->script({directorResponse(std::nullopt),
                      directorResponse(directorInput({missingDescription})),
                      directorResponse(directorInput({numberId}))});

    try {
        direct({u"web browser"_s, u"mail"_s});
        FAIL() << "expected AppSymbolDirectionError";
    } catch (const AppSymbolDirectionError &error) {
        EXPECT_EQ(error.reasons(),
                  (QList{SymbolFailureReason::NoToolCall, SymbolFailureReason::NoToolCall}));
    }
    ASSERT_EQ(m_client->requests().size(), 3);
    EXPECT_TRUE(userText(2).endsWith(
        u"Your previous answer could not be used for these apps: you did not call "
        u"assign_app_symbols with the required fields. Choose a new, different object for each app "
        u"listed above."_s));
    EXPECT_TRUE(log.contains(u"App symbols answer 3: no usable tool call (noToolCall\u00D72)"_s));
}

TEST_F(AppSymbolDirectorTest, GivenMotifsStayAndNoAppsSendNothing)
{
    m_client->script({directorResponse(
        directorInput({directorSymbol(u"app-1"_s, u"neon sign"_s, u"neon"_s)}, {u"other"_s}))});
    const AppSymbolDirection direction = direct({u"web browser"_s}, {u"koi pond"_s});
    EXPECT_EQ(direction, (AppSymbolDirection{
                             {u"koi pond"_s},
                             {{0, AppSymbolDesign{u"neon sign"_s, u"carved"_s,
                                                  DockLight{DockLightKind::Neon,
                                                            *ThemeColor::initHex(u"#FF4DBF"_s)}}}},
                             0.00035,
                             1,
                             {}}));

    try {
        direct({});
        FAIL() << "expected AppSymbolDirectionError";
    } catch (const AppSymbolDirectionError &error) {
        EXPECT_TRUE(error.reasons().isEmpty());
    }
    EXPECT_EQ(m_client->requests().size(), 1);
}

TEST_F(AppSymbolDirectorTest, AClientErrorEndsTheCallUnchanged)
{
    m_client->script({directorResponse(directorInput({directorSymbol(u"app-1"_s, u"reed pen"_s)})),
                      AnthropicError::rateLimited(std::nullopt)});
    EXPECT_THROW(direct({u"notes"_s, u"mail"_s}), AnthropicError);
    EXPECT_EQ(m_client->requests().size(), 2);
}

} // namespace
} // namespace brivel::test
