// SPDX-License-Identifier: MIT
#include "CompositionFixture.h"
#include "app/AppComposition.h"

#include "ai/AnthropicClient.h"
#include "ai/AnthropicError.h"
#include "ai/AnthropicModelProfile.h"
#include "ai/ModelAccess.h"
#include "ai/OpenAIImageClient.h"
#include "support/Await.h"
#include "wish/WishSession.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString anthropicKey = QStringLiteral("sk-ant-typed");
const QString openAIKey = QStringLiteral("sk-oai-typed");

AnthropicMessagesRequest keysTestRequest()
{
    return AnthropicModelProfile::haiku().request(
        16, {}, {AnthropicMessage::userContent({}, QStringLiteral("hi"))}, {}, {});
}

ArtImageRequest keysTestPicture()
{
    ArtImageRequest request;
    request.prompt = QStringLiteral("a lantern");
    request.width = 64;
    request.height = 64;
    return request;
}

// The model keys as a user of a build without an account service sets them in Settings: the
// switch, then the two keys, the providers answering at the addresses the bundle names.
class ModelKeysCompositionTest : public CompositionTest
{
protected:
    void SetUp() override
    {
        CompositionTest::SetUp();
        m_server.setHandler([](const FakeHttpServer::Request &request) {
            if (request.path == QLatin1String("/v1/messages"))
                return FakeHttpServer::Response::json(QJsonObject{
                    {"id", "msg_keys"},
                    {"type", "message"},
                    {"role", "assistant"},
                    {"model", "claude-haiku-5-5"},
                    {"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", "hello"}}}},
                    {"stop_reason", "end_turn"},
                    {"usage", QJsonObject{{"input_tokens", 1}, {"output_tokens", 1}}}});
            if (request.path == QLatin1String("/v1/images/generations"))
                return FakeHttpServer::Response::json(
                    QJsonObject{{"data", QJsonArray{QJsonObject{{"b64_json", "cGFpbnRlZA=="}}}}});
            return FakeHttpServer::Response::json(QJsonObject{{"error", "not here"}}, 404);
        });
    }

    /// A bundle with no account service whose providers are the fake server.
    QJsonObject providersBundle() const
    {
        const QString root = m_server.url(QStringLiteral("/")).toString();
        return {{QStringLiteral("BrivelAnthropicURL"), root},
                {QStringLiteral("BrivelOpenAIURL"), root}};
    }

    void typeKeys(bool switchOn)
    {
        m_defaults.set(QLatin1String(ModelAccess::usesLocalKeysKey), switchOn);
        SecretItem::anthropicAPIKey().save(*m_secrets, anthropicKey);
        SecretItem::openAIAPIKey().save(*m_secrets, openAIKey);
    }
};

TEST_F(ModelKeysCompositionTest, WithoutAnAccountServiceTheKeysGoStraightToTheirProviders)
{
    typeKeys(true);
    const AppComposition::Core core = AppComposition::makeCore(host(providersBundle()));
    ASSERT_EQ(core.account.controller, nullptr);
    ASSERT_FALSE(core.account.modelAccess->hasAccountService());

    EXPECT_EQ(test::await(core.client->send(keysTestRequest())).id, QStringLiteral("msg_keys"));
    EXPECT_EQ(test::await(core.images->generate(keysTestPicture())).data, QByteArray("painted"));

    const QList<FakeHttpServer::Request> messages = requestsTo(QStringLiteral("/v1/messages"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].header("x-api-key"), anthropicKey.toUtf8());
    EXPECT_FALSE(messages[0].hasHeader("authorization"));
    const QList<FakeHttpServer::Request> paintings = requestsTo(
        QStringLiteral("/v1/images/generations"));
    ASSERT_EQ(paintings.size(), 1);
    EXPECT_EQ(paintings[0].header("authorization"), "Bearer " + openAIKey.toUtf8());
    EXPECT_FALSE(paintings[0].hasHeader("x-api-key"));
    EXPECT_EQ(m_server.requestCount(), 2);

    // Turned off in Settings: the next request stays on this computer, no relaunch needed.
    m_defaults.set(QLatin1String(ModelAccess::usesLocalKeysKey), false);
    EXPECT_THROW(test::await(core.client->send(keysTestRequest())), AnthropicError);
    EXPECT_THROW(test::await(core.images->generate(keysTestPicture())), ImageGenerationError);
    EXPECT_EQ(m_server.requestCount(), 2);
}

TEST_F(ModelKeysCompositionTest, WithAnAccountServiceTheKeysStillGoStraightToTheirProviders)
{
    storeSession();
    typeKeys(true);
    QJsonObject bundle = providersBundle();
    const QJsonObject account = accountBundle();
    for (auto it = account.begin(); it != account.end(); ++it)
        bundle.insert(it.key(), it.value());
    const AppComposition::Core core = AppComposition::makeCore(host(bundle));
    ASSERT_NE(core.account.controller, nullptr);
    const int before = m_server.requestCount();

    test::await(core.client->send(keysTestRequest()));
    test::await(core.images->generate(keysTestPicture()));
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/messages")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/v1/images/generations")).size(), 1);
    // The account's own calls (its worlds, its capabilities) go on beside them.
    for (const FakeHttpServer::Request &request : m_server.requests().mid(before)) {
        EXPECT_FALSE(request.path.contains(QLatin1String("ai-proxy/anthropic"))
                     || request.path.contains(QLatin1String("ai-proxy/openai")))
            << qPrintable(request.path);
        if (request.path.startsWith(QLatin1String("/v1/"))) {
            EXPECT_FALSE(request.header("authorization").contains(sessionToken.toUtf8()))
                << "the account's token went to a provider";
        }
    }
}

TEST_F(ModelKeysCompositionTest, AWishWithNoWayToAModelSaysWhatToAdd)
{
    const AppComposition::Core core = AppComposition::makeCore(host(providersBundle()));
    const AppComposition::WishSessionParts wish = AppComposition::makeWishSession(host(), core);
    test::await(wish.wishes->make(QStringLiteral("a misty garden")));
    EXPECT_EQ(wish.wishes->status().text(),
              QStringLiteral("Add your model keys in Settings to make wishes."));
    EXPECT_EQ(m_server.requestCount(), 0);

    // A key the provider turns down is told as such, never as a sign-in.
    typeKeys(true);
    m_server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Response::json(
            QJsonObject{{"type", "error"},
                        {"error", QJsonObject{{"type", "authentication_error"},
                                              {"message", "invalid x-api-key"}}}},
            401);
    });
    test::await(wish.wishes->make(QStringLiteral("a quiet harbour")));
    EXPECT_EQ(wish.wishes->status().text(),
              QStringLiteral("Your Anthropic key was refused. Check it in Settings."));
}

TEST_F(ModelKeysCompositionTest, AProviderAddressThatIsNotHttpsIsNotUsed)
{
    const AppComposition::Core core = AppComposition::makeCore(
        host({{QStringLiteral("BrivelAnthropicURL"), QStringLiteral("http://example.org")},
              {QStringLiteral("BrivelOpenAIURL"), QStringLiteral("not a url")}}));
    EXPECT_EQ(core.client->directMessagesURL(),
              QUrl(QStringLiteral("https://api.anthropic.com/v1/messages")));
    EXPECT_EQ(core.images->directBaseURL(), QUrl(QStringLiteral("https://api.openai.com")));
}

} // namespace
} // namespace brivel
