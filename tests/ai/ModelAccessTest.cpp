// SPDX-License-Identifier: MIT
#include "ai/ModelAccess.h"

#include "ai/AccountAIRoute.h"
#include "ai/FakeAccountAIServices.h"
#include "ai/ServerOnlyAIRoute.h"
#include "foundation/Preferences.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/Await.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <array>

namespace brivel {
namespace {

using test::await;
using test::FakeAccountAIServices;

const QList<AIProvider> everyProvider{AIProvider::Anthropic, AIProvider::OpenAI,
                                      AIProvider::Google};

class ModelAccessTest : public test::TestHomeTest
{
protected:
    ModelAccess access(bool hasAccountService)
    {
        return ModelAccess(hasAccountService, &m_defaults, m_keys);
    }
    void setSwitch(bool on) { m_defaults.set(QLatin1String(ModelAccess::usesLocalKeysKey), on); }
    void storeKeys()
    {
        SecretItem::anthropicAPIKey().save(*m_keys, QStringLiteral("sk-ant"));
        SecretItem::openAIAPIKey().save(*m_keys, QStringLiteral("sk-oai"));
    }

    /// Where a request to `provider` goes: "direct", "proxy" or "signed out".
    static std::string destination(AIRouting &route, AIProvider provider)
    {
        try {
            return await(route.endpoint(provider, QStringLiteral("v1/messages"))) ? "proxy"
                                                                                  : "direct";
        } catch (const AIRouteError &) {
            return "signed out";
        }
    }

    std::shared_ptr<InMemorySecretBackend> m_keys = std::make_shared<InMemorySecretBackend>();
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
};

TEST_F(ModelAccessTest, EachProviderGoesDirectOnlyWithTheSwitchOnAndItsOwnKey)
{
    struct Case
    {
        bool switchOn;
        bool keysStored;
        bool accountService;
        // Anthropic, OpenAI, Google.
        std::array<const char *, 3> want;
    };
    const Case cases[] = {
        {false, false, false, {"signed out", "signed out", "signed out"}},
        {false, true, false, {"signed out", "signed out", "signed out"}},
        {true, false, false, {"signed out", "signed out", "signed out"}},
        {true, true, false, {"direct", "direct", "signed out"}},
        {false, false, true, {"proxy", "proxy", "proxy"}},
        {false, true, true, {"proxy", "proxy", "proxy"}},
        {true, false, true, {"proxy", "proxy", "proxy"}},
        {true, true, true, {"direct", "direct", "proxy"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.switchOn << ", keys " << c.keysStored
                                        << ", account service " << c.accountService);
        m_keys = std::make_shared<InMemorySecretBackend>();
        setSwitch(c.switchOn);
        if (c.keysStored)
            storeKeys();
        auto modelAccess = std::make_shared<ModelAccess>(access(c.accountService));
        const HasOwnKeys hasOwnKeys = [modelAccess](AIProvider provider) {
            return modelAccess->hasOwnKey(provider);
        };
        std::shared_ptr<AIRouting> route;
        if (c.accountService) {
            auto account = std::make_shared<FakeAccountAIServices>();
            route = std::make_shared<AccountAIRoute>(
                account, FakeAccountAIServices::sessionsOf(account), hasOwnKeys);
        } else {
            route = std::make_shared<ServerOnlyAIRoute>(hasOwnKeys);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(destination(*route, everyProvider[i]), c.want[i])
                << qPrintable(rawValue(everyProvider[i]));
    }
}

TEST_F(ModelAccessTest, AChangeOfTheSwitchOrAKeyCountsForTheNextRequest)
{
    const ModelAccess modelAccess = access(false);
    ServerOnlyAIRoute route(
        [&modelAccess](AIProvider provider) { return modelAccess.hasOwnKey(provider); });
    EXPECT_EQ(destination(route, AIProvider::OpenAI), "signed out");
    setSwitch(true);
    EXPECT_EQ(destination(route, AIProvider::OpenAI), "signed out") << "no key yet";
    SecretItem::openAIAPIKey().save(*m_keys, QStringLiteral("sk-oai"));
    EXPECT_EQ(destination(route, AIProvider::OpenAI), "direct");
    EXPECT_EQ(destination(route, AIProvider::Anthropic), "signed out") << "only the key stored";
    setSwitch(false);
    EXPECT_EQ(destination(route, AIProvider::OpenAI), "signed out");

    // The former app's key counts as the user's own, as the clients read it too.
    setSwitch(true);
    SecretItem::anthropicAPIKey().formerAppItem()->save(*m_keys, QStringLiteral("sk-former"));
    EXPECT_EQ(destination(route, AIProvider::Anthropic), "direct");
}

TEST_F(ModelAccessTest, TheKeyringIsNotReadWhileTheSwitchIsOff)
{
    storeKeys();
    m_keys->failWith(SecretStatus::Failed); // any read would now fail loudly
    EXPECT_FALSE(access(false).hasOwnKey(AIProvider::Anthropic));
    m_keys->failWith(std::nullopt);
    setSwitch(true);
    EXPECT_TRUE(access(false).hasOwnKey(AIProvider::Anthropic));
}

TEST_F(ModelAccessTest, TheShortfallNamesWhatIsMissingHere)
{
    const QString purpose = QStringLiteral("to make wishes");
    EXPECT_EQ(access(true).shortfallText(AIProvider::Anthropic, false, purpose),
              QStringLiteral("Sign in to Brivel to make wishes."));
    EXPECT_EQ(access(true).shortfallText(AIProvider::Anthropic, true, purpose),
              QStringLiteral("Sign in to Brivel to make wishes."))
        << "the account's own refusal";
    EXPECT_EQ(access(false).shortfallText(AIProvider::Anthropic, false, purpose),
              QStringLiteral("Add your model keys in Settings to make wishes."));
    EXPECT_EQ(access(false).shortfallText(AIProvider::Anthropic, true, purpose),
              QStringLiteral("Add your model keys in Settings to make wishes."));
    EXPECT_EQ(ModelAccess::shortfallText(nullptr, AIProvider::OpenAI, false, purpose),
              QStringLiteral("Sign in to Brivel to make wishes."));

    setSwitch(true);
    storeKeys();
    for (const bool accountService : {false, true}) {
        EXPECT_EQ(access(accountService).shortfallText(AIProvider::OpenAI, true, purpose),
                  QStringLiteral("Your OpenAI key was refused. Check it in Settings."));
        EXPECT_EQ(access(accountService).shortfallText(AIProvider::Anthropic, true, purpose),
                  QStringLiteral("Your Anthropic key was refused. Check it in Settings."));
    }
}

} // namespace
} // namespace brivel
