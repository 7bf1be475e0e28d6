// SPDX-License-Identifier: MIT
#include "settings/window/LocalAPIKeysSection.h"

#include "ai/ModelAccess.h"
#include "foundation/Preferences.h"
#include "platform/secrets/FallbackSecretBackend.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LocalAPIKeysTest : public test::TestHomeTest
{
protected:
    static QLabel *status(APIKeySection &section)
    {
        return section.findChild<QLabel *>(QStringLiteral("status"));
    }
    static QLineEdit *keyField(APIKeySection &section)
    {
        return section.findChild<QLineEdit *>(QStringLiteral("keyField"));
    }
    static QPushButton *saveButton(APIKeySection &section)
    {
        return section.findChild<QPushButton *>(QStringLiteral("saveButton"));
    }

    std::shared_ptr<InMemorySecretBackend> m_backend = std::make_shared<InMemorySecretBackend>();
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
};

TEST_F(LocalAPIKeysTest, SwitchShowsTheTwoKeyRowsAndHidingThemKeepsTheKeys)
{
    LocalAPIKeysSection section(m_defaults, m_backend, false);
    EXPECT_FALSE(section.usesLocalKeys()) << "off unless the user turns it on";
    EXPECT_TRUE(section.keySections().isEmpty());

    section.setUsesLocalKeys(true);
    EXPECT_TRUE(m_defaults.boolValue(QLatin1String(ModelAccess::usesLocalKeysKey)));
    QList<APIKeySection *> rows = section.keySections();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->title(), QStringLiteral("Anthropic API Key"));
    EXPECT_EQ(rows[0]->item(), SecretItem::anthropicAPIKey());
    EXPECT_EQ(rows[1]->title(), QStringLiteral("OpenAI API Key"));
    EXPECT_EQ(rows[1]->item(), SecretItem::openAIAPIKey());

    SecretItem::anthropicAPIKey().save(*m_backend, QStringLiteral("sk-a"));
    SecretItem::openAIAPIKey().save(*m_backend, QStringLiteral("sk-o"));
    section.setUsesLocalKeys(false);
    EXPECT_TRUE(section.keySections().isEmpty());
    EXPECT_EQ(m_backend->count(), 2);

    // The switch follows the stored setting, and a later section starts from it.
    m_defaults.set(QLatin1String(ModelAccess::usesLocalKeysKey), true);
    EXPECT_EQ(section.keySections().size(), 2);
    LocalAPIKeysSection reopened(m_defaults, m_backend, true);
    EXPECT_TRUE(reopened.usesLocalKeys());
    EXPECT_TRUE(reopened.keySections().first()->isStored());
}

TEST_F(LocalAPIKeysTest, SavingATypedKeyClearsTheFieldAndShowsItSaved)
{
    APIKeySection section(QStringLiteral("OpenAI API Key"),
                          QStringLiteral("Used to paint wallpapers and icons."),
                          SecretItem::openAIAPIKey(), m_backend);
    EXPECT_EQ(status(section)->text(), QStringLiteral("Not set"));
    EXPECT_EQ(keyField(section)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(saveButton(section)->isEnabled());
    keyField(section)->setText(QStringLiteral(" \n "));
    EXPECT_FALSE(saveButton(section)->isEnabled()) << "a blank key cannot be saved";

    test::LogCapture capture;
    keyField(section)->setText(QStringLiteral(" sk-typed "));
    ASSERT_TRUE(saveButton(section)->isEnabled());
    saveButton(section)->click();

    EXPECT_EQ(SecretItem::openAIAPIKey().read(*m_backend), QStringLiteral("sk-typed"));
    EXPECT_TRUE(keyField(section)->text().isEmpty());
    EXPECT_EQ(status(section)->text(), QStringLiteral("Saved in your keyring"));
    EXPECT_EQ(section.message(), QStringLiteral("Saved."));
    EXPECT_FALSE(capture.contains(QStringLiteral("sk-typed")));
}

TEST_F(LocalAPIKeysTest, AFailedSaveKeepsTheTypedKeyAndSaysSo)
{
    APIKeySection section(QStringLiteral("Anthropic API Key"),
                          QStringLiteral("Used to understand wishes."),
                          SecretItem::anthropicAPIKey(), m_backend);
    m_backend->failWith(SecretStatus::NotAvailable);
    keyField(section)->setText(QStringLiteral("sk-typed"));
    saveButton(section)->click();

    EXPECT_EQ(section.message(), QStringLiteral("Couldn't save the key to the keyring."));
    EXPECT_EQ(keyField(section)->text(), QStringLiteral("sk-typed"));
    EXPECT_FALSE(section.isStored());
    EXPECT_EQ(status(section)->text(), QStringLiteral("Not set"));
}

TEST_F(LocalAPIKeysTest, AKeyOfTheFormerAppCountsAsSaved)
{
    SecretItem::anthropicAPIKey().formerAppItem()->save(*m_backend, QStringLiteral("sk-former"));
    APIKeySection section(QStringLiteral("Anthropic API Key"),
                          QStringLiteral("Used to understand wishes."),
                          SecretItem::anthropicAPIKey(), m_backend);
    EXPECT_TRUE(section.isStored());
    EXPECT_EQ(status(section)->text(), QStringLiteral("Saved in your keyring"));
}

TEST_F(LocalAPIKeysTest, ShowingTheSectionAgainReadsAKeySavedElsewhere)
{
    APIKeySection section(QStringLiteral("OpenAI API Key"), QStringLiteral("Used to paint."),
                          SecretItem::openAIAPIKey(), m_backend);
    section.show();
    EXPECT_EQ(status(section)->text(), QStringLiteral("Not set"));
    section.hide();
    SecretItem::openAIAPIKey().save(*m_backend, QStringLiteral("sk-elsewhere"));
    EXPECT_EQ(status(section)->text(), QStringLiteral("Not set")) << "read only on showing";
    section.show();
    EXPECT_EQ(status(section)->text(), QStringLiteral("Saved in your keyring"));
}

TEST_F(LocalAPIKeysTest, WithoutAKeyringTheKeyIsUsedUntilBrivelQuitsAndSaysSo)
{
    auto keyring = std::make_shared<InMemorySecretBackend>();
    keyring->failWith(SecretStatus::NotAvailable);
    auto backend = std::make_shared<FallbackSecretBackend>(keyring);
    APIKeySection section(QStringLiteral("OpenAI API Key"),
                          QStringLiteral("Used to paint wallpapers and icons."),
                          SecretItem::openAIAPIKey(), backend);
    EXPECT_EQ(status(section)->text(), QStringLiteral("Not set"));
    const QLabel *footer = section.findChild<QLabel *>(QStringLiteral("footer"));
    ASSERT_TRUE(footer);
    EXPECT_TRUE(footer->text().contains(QStringLiteral("no keyring, so the key can't be kept")))
        << qPrintable(footer->text());

    keyField(section)->setText(QStringLiteral("sk-typed"));
    saveButton(section)->click();
    EXPECT_EQ(section.message(), QStringLiteral("Saved until Brivel quits."));
    EXPECT_EQ(status(section)->text(), QStringLiteral("Kept until Brivel quits"));
    // The key works for the run, and nothing reached the keyring.
    EXPECT_EQ(SecretItem::openAIAPIKey().read(*backend), QStringLiteral("sk-typed"));
    keyring->failWith(std::nullopt);
    EXPECT_EQ(keyring->count(), 0);
}

TEST_F(LocalAPIKeysTest, TheFooterSaysWhatTheSwitchDoesInThisBuild)
{
    LocalAPIKeysSection withoutAccounts(m_defaults, m_backend, false);
    LocalAPIKeysSection withAccounts(m_defaults, m_backend, true);
    const auto footer = [](LocalAPIKeysSection &section) {
        return section.findChild<QLabel *>(QStringLiteral("footer"))->text();
    };
    EXPECT_TRUE(footer(withoutAccounts).contains(QStringLiteral("no account service")));
    EXPECT_FALSE(footer(withoutAccounts).contains(QStringLiteral("Off:")));
    EXPECT_TRUE(footer(withAccounts)
                    .contains(QStringLiteral("Off: they go through Brivel's "
                                             "account service.")));
    for (LocalAPIKeysSection *section : {&withoutAccounts, &withAccounts}) {
        EXPECT_TRUE(footer(*section).contains(QStringLiteral("next request")));
        EXPECT_FALSE(footer(*section).contains(QStringLiteral("relaunch")));
    }
    EXPECT_EQ(withAccounts.usesLocalKeysSwitch()->text(),
              QStringLiteral("Use This Computer's API Keys"));
}

} // namespace
} // namespace brivel
