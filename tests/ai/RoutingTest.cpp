// SPDX-License-Identifier: MIT
#include "ai/AIRouting.h"
#include "ai/AccountAIRoute.h"
#include "ai/ServerOnlyAIRoute.h"
#include "ai/FakeAccountAIServices.h"
#include "support/Await.h"

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using test::await;
using test::FakeAccountAIServices;

const QString bearer = QStringLiteral("Authorization");
const QString worldHeader = QStringLiteral("x-brivel-world");
const QList<AIProvider> allProviders{AIProvider::Anthropic, AIProvider::OpenAI, AIProvider::Google};

AppWorldBrief brief(const QString &id)
{
    return AppWorldBrief{id, JSONValue(JSONValue::Object{{QStringLiteral("id"), id}})};
}

template<typename T>
void expectSignedOut(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
        ADD_FAILURE() << "expected signedOut";
    } catch (const AIRouteError &error) {
        EXPECT_EQ(error, AIRouteError::signedOut());
    }
}

TEST(AIProvider, RawTextsRoundTripAndOtherTextsGiveNone)
{
    for (const AIProvider provider : allProviders)
        EXPECT_EQ(aiProviderFromRaw(rawValue(provider)), provider);
    EXPECT_EQ(rawValue(AIProvider::Anthropic), "anthropic");
    EXPECT_EQ(rawValue(AIProvider::OpenAI), "openai");
    EXPECT_EQ(rawValue(AIProvider::Google), "google");
    EXPECT_FALSE(aiProviderFromRaw(QStringLiteral("Anthropic")));
    EXPECT_FALSE(aiProviderFromRaw(QString()));
}

TEST(DirectAIRoute, NeverProxies)
{
    DirectAIRoute route;
    for (const AIProvider provider : allProviders)
        EXPECT_FALSE(await(route.endpoint(provider, QStringLiteral("v1/messages"))));
    EXPECT_FALSE(await(route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("w"))));
}

TEST(ServerOnlyAIRoute, RefusesEveryModelCallAsSignedOut)
{
    ServerOnlyAIRoute route;
    for (const AIProvider provider : allProviders)
        EXPECT_THROW(await(route.endpoint(provider, QStringLiteral("v1/messages"))), AIRouteError);
    EXPECT_FALSE(await(route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("w"))));
}

TEST(AccountProxyURLs, AppendEachPieceAsPath)
{
    struct Case
    {
        const char *functions;
        const char *path;
        const char *want;
    };
    const Case cases[] = {
        {"https://a.example/functions/v1", "v1/messages",
         "https://a.example/functions/v1/ai-proxy/anthropic/v1/messages"},
        {"https://a.example/functions/v1/", "v1/messages",
         "https://a.example/functions/v1/ai-proxy/anthropic/v1/messages"},
        {"https://a.example", "/v1beta/interactions/",
         "https://a.example/ai-proxy/anthropic/v1beta/interactions/"},
        {"http://127.0.0.1:8080/fn?x=1", "v1/messages",
         "http://127.0.0.1:8080/fn/ai-proxy/anthropic/v1/messages?x=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.functions);
        FakeAccountAIServices client;
        client.functions = QUrl(QString::fromUtf8(c.functions));
        EXPECT_EQ(client.proxyURL(AIProvider::Anthropic, QString::fromUtf8(c.path)).toString(),
                  c.want);
    }
    FakeAccountAIServices client;
    EXPECT_EQ(client.proxyURL(AIProvider::Google, QStringLiteral("v1beta/interactions")).toString(),
              "https://account.example/functions/v1/ai-proxy/google/v1beta/interactions");
    EXPECT_EQ(client.touchUpURL(QStringLiteral("folder-growth")).toString(),
              "https://account.example/functions/v1/ai-proxy/touch-up/folder-growth");
}

TEST(SendableURL, OnlyHttpsOrLoopbackHttp)
{
    EXPECT_TRUE(isSendableURL(QUrl(QStringLiteral("https://a.example/x"))));
    EXPECT_TRUE(isSendableURL(QUrl(QStringLiteral("http://127.0.0.1:9/x"))));
    EXPECT_TRUE(isSendableURL(QUrl(QStringLiteral("http://[::1]:9/x"))));
    EXPECT_TRUE(isSendableURL(QUrl(QStringLiteral("http://localhost/x"))));
    EXPECT_FALSE(isSendableURL(QUrl(QStringLiteral("http://a.example/x"))));
    EXPECT_FALSE(isSendableURL(QUrl(QStringLiteral("http://127.0.0.1.example/x"))));
    EXPECT_FALSE(isSendableURL(QUrl(QStringLiteral("ftp://a.example/x"))));
    EXPECT_FALSE(isSendableURL(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(isSendableURL(QUrl(QStringLiteral("/relative"))));
}

class AccountAIRouteTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeAccountAIServices> m_account = std::make_shared<FakeAccountAIServices>();
    QSet<AIProvider> m_ownKeys;
    AccountAIRoute m_route{m_account, FakeAccountAIServices::sessionsOf(m_account),
                           [this](AIProvider provider) { return m_ownKeys.contains(provider); }};

    AIProxyEndpoint messagesEndpoint()
    {
        const auto endpoint = await(
            m_route.endpoint(AIProvider::Anthropic, QStringLiteral("v1/messages")));
        EXPECT_TRUE(endpoint);
        return endpoint.value_or(AIProxyEndpoint{});
    }
};

TEST_F(AccountAIRouteTest, SignedInWithoutTokenGivesTheProxyURLAndOnlyTheBearer)
{
    const AIProxyEndpoint endpoint = messagesEndpoint();
    EXPECT_EQ(endpoint.url.toString(),
              "https://account.example/functions/v1/ai-proxy/anthropic/v1/messages");
    EXPECT_EQ(endpoint.headers,
              (QMap<QString, QString>{{bearer, QStringLiteral("Bearer access-A")}}));
    EXPECT_FALSE(m_route.worldToken());
}

TEST_F(AccountAIRouteTest, SignedOutFailsEveryEndpointWithoutPassingTheSessionErrorOn)
{
    m_account->session.reset();
    for (const AIProvider provider : allProviders)
        expectSignedOut(m_route.endpoint(provider, QStringLiteral("v1/x")));
    expectSignedOut(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("w")));
}

TEST_F(AccountAIRouteTest, AFunctionsURLInTheClearGetsNoBearerToken)
{
    m_account->functions = QUrl(QStringLiteral("http://account.example/functions/v1"));
    expectSignedOut(m_route.endpoint(AIProvider::Anthropic, QStringLiteral("v1/messages")));
    expectSignedOut(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("w")));
    EXPECT_EQ(m_account->sessionLookups, 0);
}

TEST_F(AccountAIRouteTest, TheWorldTokenRidesWithProviderRequestsAndDeclinesItsOwnTouchUps)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    ASSERT_EQ(m_account->beginWorldCalls.size(), 1);
    EXPECT_EQ(m_account->beginWorldCalls[0].accessToken, "access-A");
    EXPECT_FALSE(m_account->beginWorldCalls[0].claimedWorld);
    EXPECT_EQ(m_account->beginWorldCalls[0].brief, brief(QStringLiteral("A")));

    for (const AIProvider provider : allProviders) {
        const auto endpoint = await(m_route.endpoint(provider, QStringLiteral("p")));
        ASSERT_TRUE(endpoint);
        EXPECT_EQ(endpoint->headers.value(worldHeader), "token-1");
        EXPECT_EQ(endpoint->headers.value(bearer), "Bearer access-A");
    }
    EXPECT_FALSE(await(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("A"))));
    const auto other = await(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("B")));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->url.toString(),
              "https://account.example/functions/v1/ai-proxy/touch-up/light");
    EXPECT_EQ(other->headers,
              (QMap<QString, QString>{{bearer, QStringLiteral("Bearer access-A")}}));

    // Signed out, the token's own world still answers none.
    m_account->session.reset();
    EXPECT_FALSE(await(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("A"))));
    expectSignedOut(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("B")));
}

TEST_F(AccountAIRouteTest, BeginWorldAsksOnlyOncePerWorldAndNeverForImportedWorlds)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    EXPECT_EQ(m_account->beginWorldCalls.size(), 1);

    m_route.insertImportedWorld(QStringLiteral("W"));
    await(m_route.beginWorld(brief(QStringLiteral("W"))));
    EXPECT_EQ(m_account->beginWorldCalls.size(), 1);
    EXPECT_EQ(m_route.worldToken(), "token-1");
    EXPECT_EQ(m_route.tokenWorld(), "A");

    await(m_route.beginWorld(brief(QStringLiteral("B"))));
    EXPECT_EQ(m_route.worldToken(), "token-2");
    EXPECT_EQ(m_route.tokenWorld(), "B");
}

TEST_F(AccountAIRouteTest, TokenWorldFollowsTheBriefOrTheClaimedWorld)
{
    await(m_route.beginClaimedWorld(QStringLiteral("claimed-1"), std::nullopt));
    EXPECT_EQ(m_route.tokenWorld(), "claimed-1");
    EXPECT_EQ(m_account->beginWorldCalls.last().claimedWorld, "claimed-1");

    await(m_route.beginClaimedWorld(QStringLiteral("claimed-2"), brief(QStringLiteral("A"))));
    EXPECT_EQ(m_route.tokenWorld(), "A");
    EXPECT_EQ(m_account->beginWorldCalls.last().claimedWorld, "claimed-2");

    // A token for no world in particular declines no touch-up.
    await(m_route.beginWorld(std::nullopt));
    EXPECT_EQ(m_route.worldToken(), "token-3");
    EXPECT_FALSE(m_route.tokenWorld());
    EXPECT_FALSE(m_account->beginWorldCalls.last().brief);
    EXPECT_TRUE(await(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("A"))));
}

TEST_F(AccountAIRouteTest, AFailedBeginWorldPassesItsErrorOnAndKeepsTheToken)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));

    m_account->beginWorldFailure = Error(Error::Kind::Api, QStringLiteral("No world token"));
    try {
        await(m_route.beginWorld(brief(QStringLiteral("B"))));
        ADD_FAILURE() << "expected the server's error";
    } catch (const AIRouteError &) {
        ADD_FAILURE() << "the account's error must pass on unchanged";
    } catch (const Error &error) {
        EXPECT_EQ(error.userMessage(), "No world token");
    }

    m_account->session.reset();
    EXPECT_THROW(await(m_route.beginClaimedWorld(QStringLiteral("c"), std::nullopt)), Error);
    EXPECT_EQ(m_route.worldToken(), "token-1");
    EXPECT_EQ(m_route.tokenWorld(), "A");
}

TEST_F(AccountAIRouteTest, OwnKeysBypassTheProxyWithoutAskingForASession)
{
    m_ownKeys = {AIProvider::Anthropic, AIProvider::OpenAI};
    EXPECT_FALSE(await(m_route.endpoint(AIProvider::Anthropic, QStringLiteral("v1/messages"))));
    EXPECT_FALSE(await(m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("w"))));
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    await(m_route.beginClaimedWorld(QStringLiteral("c"), std::nullopt));
    EXPECT_EQ(m_account->sessionLookups, 0);
    EXPECT_TRUE(m_account->beginWorldCalls.isEmpty());
    EXPECT_TRUE(await(m_route.endpoint(AIProvider::Google, QStringLiteral("v1beta/interactions"))));
}

TEST_F(AccountAIRouteTest, AnotherAccountNeverSendsTheFormerAccountsWorldToken)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));

    // A renewed session of the same account keeps the token.
    m_account->signInAs(QStringLiteral("a@example.com"), QStringLiteral("access-A2"));
    EXPECT_EQ(messagesEndpoint().headers.value(worldHeader), "token-1");

    m_account->signInAs(QStringLiteral("b@example.com"), QStringLiteral("access-B"));
    const AIProxyEndpoint endpoint = messagesEndpoint();
    EXPECT_EQ(endpoint.headers,
              (QMap<QString, QString>{{bearer, QStringLiteral("Bearer access-B")}}));
    EXPECT_FALSE(m_route.worldToken());
    EXPECT_FALSE(m_route.tokenWorld());

    // Account B may now ask for a token of the same world.
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    EXPECT_EQ(m_account->beginWorldCalls.last().accessToken, "access-B");
    EXPECT_EQ(messagesEndpoint().headers.value(worldHeader), "token-2");
}

TEST_F(AccountAIRouteTest, ANewAccountBeginsTheSameWorldAgainUnderItsOwnToken)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    m_account->signInAs(QStringLiteral("b@example.com"), QStringLiteral("access-B"));

    // Nothing was asked in between that could have shown the change of account.
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    ASSERT_EQ(m_account->beginWorldCalls.size(), 2);
    EXPECT_EQ(m_account->beginWorldCalls.last().accessToken, "access-B");
    EXPECT_EQ(m_route.worldToken(), "token-2");
    EXPECT_EQ(m_route.tokenWorld(), "A");
    const AIProxyEndpoint endpoint = messagesEndpoint();
    EXPECT_EQ(endpoint.headers, (QMap<QString, QString>{{bearer, QStringLiteral("Bearer access-B")},
                                                        {worldHeader, QStringLiteral("token-2")}}));

    // From then on the world holds B's token, and begins no more.
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    EXPECT_EQ(m_account->beginWorldCalls.size(), 2);

    // Signed out, nobody can begin it again, and the token B was given stays.
    m_account->session.reset();
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    EXPECT_EQ(m_account->beginWorldCalls.size(), 2);
    EXPECT_EQ(m_route.worldToken(), "token-2");
}

TEST_F(AccountAIRouteTest, ATouchUpIsNotDeclinedForAnotherAccountsWorldToken)
{
    await(m_route.beginWorld(brief(QStringLiteral("A"))));
    m_account->signInAs(QStringLiteral("b@example.com"), QStringLiteral("access-B"));

    // Declining would send B's painting down the ordinary path, where A's token may not go.
    const auto touchUp = await(
        m_route.touchUpEndpoint(QStringLiteral("light"), QStringLiteral("A")));
    ASSERT_TRUE(touchUp);
    EXPECT_EQ(touchUp->url.toString(),
              "https://account.example/functions/v1/ai-proxy/touch-up/light");
    EXPECT_EQ(touchUp->headers,
              (QMap<QString, QString>{{bearer, QStringLiteral("Bearer access-B")}}));
    EXPECT_FALSE(m_route.worldToken());
    EXPECT_FALSE(messagesEndpoint().headers.contains(worldHeader));
}

} // namespace
} // namespace brivel
