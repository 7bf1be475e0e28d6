// SPDX-License-Identifier: MIT
#include "ai/SecretItem.h"
#include "platform/secrets/FallbackSecretBackend.h"
#include "platform/secrets/LibsecretBackend.h"

#include "support/ThrowawayKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

// The real Secret Service path, against a gnome-keyring daemon of our own with a throwaway login
// keyring in the test's temporary XDG_DATA_HOME. Runs on a private session bus (the x11 phase of
// scripts/test gives one); skipped when there is none, when gnome-keyring is missing, or when the
// bus already has a Secret Service, which may be the user's own keyring.
class SecretItemServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_keyring = std::make_unique<test::ThrowawayKeyring>();
        s_skipReason = s_keyring->start().toStdString();
    }

    static void TearDownTestSuite() { s_keyring.reset(); }

    void SetUp() override
    {
        if (!s_skipReason.empty())
            GTEST_SKIP() << s_skipReason;
    }

    static inline std::unique_ptr<test::ThrowawayKeyring> s_keyring;
    static inline std::string s_skipReason;

    std::shared_ptr<LibsecretBackend> m_backend = std::make_shared<LibsecretBackend>();
};

TEST_F(SecretItemServiceTest, SavesReadsUpdatesAndRemovesAnItem)
{
    const SecretItem item = SecretItem::openAIAPIKey();
    item.remove(*m_backend);
    EXPECT_FALSE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), std::nullopt);

    item.save(*m_backend, QStringLiteral("  sk-1 \n"));
    EXPECT_TRUE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-1"));

    item.save(*m_backend, QStringLiteral("sk-\u00e9\u20142"));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-\u00e9\u20142"));

    // Same service, other account: a separate item.
    const SecretItem other{item.service, QStringLiteral("other"), item.label};
    EXPECT_FALSE(other.exists(*m_backend));
    other.save(*m_backend, QStringLiteral("sk-other"));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-\u00e9\u20142"));

    item.remove(*m_backend);
    other.remove(*m_backend);
    EXPECT_FALSE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), std::nullopt);
    EXPECT_NO_THROW(item.remove(*m_backend));
}

TEST_F(SecretItemServiceTest, KeyStoreFindsTheFormerAppsKey)
{
    const SecretItem former = *SecretItem::anthropicAPIKey().formerAppItem();
    former.save(*m_backend, QStringLiteral("sk-former"));
    const SecretAPIKeyStore store(SecretItem::anthropicAPIKey(), m_backend);
    EXPECT_EQ(store.apiKey(), QStringLiteral("sk-former"));
    former.remove(*m_backend);
    EXPECT_EQ(store.apiKey(), std::nullopt);
}

// A session with a bus but no Secret Service (the keyring above has gone): the user's own keys
// are kept in memory for the run, and the settings say so, rather than failing to save.
TEST(FallbackSecretBackendService, WithoutASecretServiceKeysAreKeptInMemory)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
        GTEST_SKIP() << "a Secret Service runs on this bus";
    FallbackSecretBackend backend(std::make_shared<LibsecretBackend>());
    SecretItem::openAIAPIKey().save(backend, QStringLiteral("sk-in-memory"));
    EXPECT_TRUE(backend.isInMemory());
    EXPECT_EQ(SecretItem::openAIAPIKey().read(backend), QStringLiteral("sk-in-memory"));
}

} // namespace
} // namespace brivel
