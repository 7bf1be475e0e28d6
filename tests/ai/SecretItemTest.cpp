// SPDX-License-Identifier: MIT
#include "ai/SecretItem.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivel {
namespace {

using ::testing::_;
using ::testing::Return;

const QString secret = QStringLiteral("sk-1");

class SecretItemTest : public ::testing::Test
{
protected:
    static SecretKey keyOf(const SecretItem &item) { return {item.service, item.account}; }

    std::shared_ptr<InMemorySecretBackend> m_backend = std::make_shared<InMemorySecretBackend>();
    SecretItem m_item = SecretItem::openAIAPIKey();
};

TEST_F(SecretItemTest, SavesTrimmedTextAndReadsItBack)
{
    test::LogCapture capture;
    m_item.save(*m_backend, QStringLiteral("  sk-1 \n"));

    EXPECT_EQ(m_item.read(*m_backend), secret);
    const auto stored = m_backend->item(keyOf(m_item));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value, QByteArray("sk-1"));
    EXPECT_EQ(stored->label, QStringLiteral("Brivel \u2014 OpenAI API key"));
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Saved com.quillforge.brivel.openai to the keyring"),
                         QStringLiteral(".App")));
    EXPECT_FALSE(capture.contains(secret));
}

TEST_F(SecretItemTest, SavingOverAnItemUpdatesItsValueAndKeepsItsLabel)
{
    m_backend->put(keyOf(m_item), QStringLiteral("label from before"), "old");
    test::LogCapture capture;
    SecretItem relabelled = m_item;
    relabelled.label = QStringLiteral("another label");

    relabelled.save(*m_backend, QStringLiteral("sk-new"));

    EXPECT_EQ(m_item.read(*m_backend), QStringLiteral("sk-new"));
    EXPECT_EQ(m_backend->item(keyOf(m_item))->label, QStringLiteral("label from before"));
    EXPECT_EQ(m_backend->count(), 1);
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Updated com.quillforge.brivel.openai in the keyring")));
    EXPECT_FALSE(capture.contains(QStringLiteral("sk-new")));
}

TEST_F(SecretItemTest, BlankValueThrowsEmptyValueWithoutTouchingTheStore)
{
    m_item.save(*m_backend, secret);
    // A failing store proves it is not even asked: the error is emptyValue, not secretStore.
    m_backend->failWith(SecretStatus::Locked);
    for (const QString &blank : {QString(), QStringLiteral("   "), QStringLiteral(" \n\t\r\n ")}) {
        SCOPED_TRACE(blank.toStdString());
        try {
            m_item.save(*m_backend, blank);
            ADD_FAILURE() << "a blank value was saved";
        } catch (const SecretItem::WriteError &error) {
            EXPECT_EQ(error, SecretItem::WriteError::emptyValue());
        }
    }
    m_backend->failWith(std::nullopt);
    EXPECT_EQ(m_item.read(*m_backend), secret);
}

TEST_F(SecretItemTest, StoreFailuresThrowTheirStatusAndKeepThePreviousValue)
{
    m_item.save(*m_backend, secret);
    m_backend->failWith(SecretStatus::NotAvailable);
    try {
        m_item.save(*m_backend, QStringLiteral("sk-2"));
        ADD_FAILURE() << "save reported success";
    } catch (const SecretItem::WriteError &error) {
        EXPECT_EQ(error.code(), SecretItem::WriteError::Code::secretStore);
        EXPECT_EQ(error.status(), SecretStatus::NotAvailable);
    }
    EXPECT_THROW(m_item.remove(*m_backend), SecretItem::WriteError);
    m_backend->failWith(std::nullopt);
    EXPECT_EQ(m_item.read(*m_backend), secret);
}

class MockSecretBackend : public SecretBackend
{
public:
    MOCK_METHOD(SecretStatus, update, (const SecretKey &, const QByteArray &), (override));
    MOCK_METHOD(SecretStatus, add, (const SecretKey &, const QString &, const QByteArray &),
                (override));
    MOCK_METHOD(Lookup, copyData, (const SecretKey &), (override));
    MOCK_METHOD(SecretStatus, exists, (const SecretKey &), (override));
    MOCK_METHOD(SecretStatus, remove, (const SecretKey &), (override));
};

TEST_F(SecretItemTest, AFailedUpdateIsNotFollowedByAnAdd)
{
    MockSecretBackend mock;
    EXPECT_CALL(mock, update(_, QByteArray("sk-1"))).WillOnce(Return(SecretStatus::Locked));
    EXPECT_CALL(mock, add(_, _, _)).Times(0);
    EXPECT_THROW(m_item.save(mock, secret), SecretItem::WriteError);
}

TEST_F(SecretItemTest, RemovingSucceedsAlsoForAMissingItem)
{
    m_item.save(*m_backend, secret);
    test::LogCapture capture;
    m_item.remove(*m_backend);
    EXPECT_FALSE(m_item.exists(*m_backend));
    EXPECT_NO_THROW(m_item.remove(*m_backend));
    EXPECT_EQ(capture.lines().size(), 2);
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Removed com.quillforge.brivel.openai from the keyring")));
}

TEST_F(SecretItemTest, ReadAnswersNoneForMissingBlankUndecodableOrFailedItems)
{
    test::LogCapture capture;
    EXPECT_EQ(m_item.read(*m_backend), std::nullopt);
    EXPECT_TRUE(capture.lines().isEmpty()) << "a missing item is no failure";

    const struct
    {
        const char *name;
        QByteArray stored;
    } unusable[] = {
        {"blank", " \n "},
        {"not UTF-8", "sk-\xff\xfe"},
        {"truncated UTF-8", "sk-\xe2\x80"},
    };
    for (const auto &c : unusable) {
        SCOPED_TRACE(c.name);
        m_backend->put(keyOf(m_item), m_item.label, c.stored);
        EXPECT_EQ(m_item.read(*m_backend), std::nullopt);
        EXPECT_TRUE(m_item.exists(*m_backend)) << "the item is there, only its value is unusable";
    }
    EXPECT_TRUE(capture.lines().isEmpty());

    m_backend->failWith(SecretStatus::Locked);
    EXPECT_EQ(m_item.read(*m_backend), std::nullopt);
    EXPECT_FALSE(m_item.exists(*m_backend));
    EXPECT_TRUE(capture.contains(
        QStringLiteral(
            "Keyring read for com.quillforge.brivel.openai failed: the keyring is locked"),
        QStringLiteral(".App")));
}

TEST_F(SecretItemTest, FormerAppTwinSwapsOnlyTheProductPrefix)
{
    const std::optional<SecretItem> twin = m_item.formerAppItem();
    ASSERT_TRUE(twin);
    EXPECT_EQ(*twin, (SecretItem{QStringLiteral("com.quillforge.pixon.openai"),
                                 QStringLiteral("api-key"), m_item.label}));
    EXPECT_EQ(SecretItem::accountSession(QStringLiteral("com.quillforge.brivel"))
                  .formerAppItem()
                  ->service,
              QStringLiteral("com.quillforge.pixon.account"));

    for (const QString &service : {QStringLiteral("org.example.other.account"),
                                   QStringLiteral("com.quillforge.brivel"), // no dot after the name
                                   QStringLiteral("com.quillforge.pixon.openai"),
                                   QStringLiteral("x.com.quillforge.brivel.openai")}) {
        SCOPED_TRACE(service.toStdString());
        EXPECT_EQ((SecretItem{service, QStringLiteral("session"), {}}.formerAppItem()),
                  std::nullopt);
    }
}

TEST_F(SecretItemTest, KeyStorePrefersOurKeyAndFallsBackToTheFormerApps)
{
    const SecretAPIKeyStore store(SecretItem::anthropicAPIKey(), m_backend);
    const SecretItem former = *SecretItem::anthropicAPIKey().formerAppItem();
    EXPECT_EQ(store.apiKey(), std::nullopt);

    former.save(*m_backend, QStringLiteral("sk-former"));
    EXPECT_EQ(store.apiKey(), QStringLiteral("sk-former"));

    SecretItem::anthropicAPIKey().save(*m_backend, QStringLiteral("sk-current"));
    EXPECT_EQ(store.apiKey(), QStringLiteral("sk-current"));

    // An item without a twin has nothing to fall back to.
    const SecretAPIKeyStore session(SecretItem::accountSession(QStringLiteral("org.example.app")),
                                    m_backend);
    EXPECT_EQ(session.apiKey(), std::nullopt);
}

} // namespace
} // namespace brivel
