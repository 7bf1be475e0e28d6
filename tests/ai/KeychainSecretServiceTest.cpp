// SPDX-License-Identifier: MIT
#include "ai/KeychainItem.h"
#include "platform/secrets/LibsecretBackend.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");

// The real Secret Service path, against a gnome-keyring daemon of our own with an empty-password
// login keyring in the test's temporary XDG_DATA_HOME. Runs on a private session bus (the x11
// phase of scripts/test gives one); skipped when there is none, when gnome-keyring is missing, or
// when the bus already has a Secret Service, which may be the user's own keyring.
class KeychainSecretServiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_skipReason.clear();
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            s_skipReason = "no session bus";
            return;
        }
        if (bus.interface()->isServiceRegistered(secretsName)) {
            s_skipReason = "the session bus already has a Secret Service; not touching it";
            return;
        }
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty()) {
            s_skipReason = "gnome-keyring-daemon is not installed";
            return;
        }
        s_daemon = std::make_unique<QProcess>();
        s_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        s_daemon->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                 QStringLiteral("--components=secrets")});
        if (!s_daemon->waitForStarted(5000)) {
            s_skipReason = "gnome-keyring-daemon did not start";
            return;
        }
        // gnome-keyring creates no login keyring for an empty password, and without a default
        // collection the first store would wait on a prompt; so a throwaway one, for a keyring
        // that lives in the test's temporary XDG_DATA_HOME.
        s_daemon->write("brivel-test");
        s_daemon->waitForBytesWritten(5000); // no event loop runs here to flush it
        s_daemon->closeWriteChannel();
        const QDeadlineTimer deadline(10000);
        while (!bus.interface()->isServiceRegistered(secretsName)) {
            if (deadline.hasExpired() || s_daemon->state() == QProcess::NotRunning) {
                s_skipReason = "gnome-keyring-daemon did not take the Secret Service name";
                return;
            }
            QThread::msleep(50);
        }
        QDBusInterface service(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                               QStringLiteral("org.freedesktop.Secret.Service"), bus);
        const QDBusReply<QDBusObjectPath> alias = service.call(QStringLiteral("ReadAlias"), QStringLiteral("default"));
        if (!alias.isValid() || alias.value().path() == QLatin1String("/"))
            s_skipReason = "the keyring has no default collection; a store would wait on a prompt";
    }

    static void TearDownTestSuite()
    {
        if (!s_daemon)
            return;
        s_daemon->terminate();
        if (!s_daemon->waitForFinished(5000))
            s_daemon->kill();
        s_daemon->waitForFinished(5000);
        s_daemon.reset();
    }

    void SetUp() override
    {
        if (!s_skipReason.empty())
            GTEST_SKIP() << s_skipReason;
    }

    static inline std::unique_ptr<QProcess> s_daemon;
    static inline std::string s_skipReason;

    std::shared_ptr<LibsecretBackend> m_backend = std::make_shared<LibsecretBackend>();
};

TEST_F(KeychainSecretServiceTest, SavesReadsUpdatesAndRemovesAnItem)
{
    const KeychainItem item = KeychainItem::openAIAPIKey();
    item.remove(*m_backend);
    EXPECT_FALSE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), std::nullopt);

    item.save(*m_backend, QStringLiteral("  sk-1 \n"));
    EXPECT_TRUE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-1"));

    item.save(*m_backend, QStringLiteral("sk-\u00e9\u20142"));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-\u00e9\u20142"));

    // Same service, other account: a separate item.
    const KeychainItem other{item.service, QStringLiteral("other"), item.label};
    EXPECT_FALSE(other.exists(*m_backend));
    other.save(*m_backend, QStringLiteral("sk-other"));
    EXPECT_EQ(item.read(*m_backend), QStringLiteral("sk-\u00e9\u20142"));

    item.remove(*m_backend);
    other.remove(*m_backend);
    EXPECT_FALSE(item.exists(*m_backend));
    EXPECT_EQ(item.read(*m_backend), std::nullopt);
    EXPECT_NO_THROW(item.remove(*m_backend));
}

TEST_F(KeychainSecretServiceTest, KeyStoreFindsTheFormerAppsKey)
{
    const KeychainItem former = *KeychainItem::anthropicAPIKey().formerAppItem();
    former.save(*m_backend, QStringLiteral("sk-former"));
    const KeychainAPIKeyStore store(KeychainItem::anthropicAPIKey(), m_backend);
    EXPECT_EQ(store.apiKey(), QStringLiteral("sk-former"));
    former.remove(*m_backend);
    EXPECT_EQ(store.apiKey(), std::nullopt);
}

} // namespace
} // namespace brivel
