// SPDX-License-Identifier: MIT
#include "account/AccountControllerFixture.h"
#include "account/AccountPanel.h"
#include "support/LogCapture.h"
#include "worlds/WorldImporter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeHttpServer;

class CountingImporter final : public WorldImporter
{
public:
    QCoro::Task<> importWorld(ClaimedWorld world) override
    {
        imported.append(world.id);
        co_return;
    }
    QStringList imported;
};

class AccountPanelTest : public test::AccountControllerFixture
{
protected:
    template<typename T>
    static T *part(AccountPanel &panel, const char *name)
    {
        T *found = panel.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static bool shown(QWidget *widget) { return widget->isVisibleTo(widget->window()); }

    /// The controller in the code step for "me@x.org", with the server's `cooldown`.
    void sendLink(AccountController &account, int cooldown)
    {
        m_server.enqueue(path("request-sign-in"),
                         FakeHttpServer::Response::json(
                             QJsonObject{{QStringLiteral("cooldownSeconds"), cooldown}}));
        test::await(account.sendSignInLink(QStringLiteral("me@x.org")));
    }
};

TEST_F(AccountPanelTest, TheEmailStepNamesTheSiteAndSendsWhatWasTyped)
{
    auto account = makeController();
    AccountPanel panel(*account, QUrl(QStringLiteral("https://brivel.example/start")));
    EXPECT_TRUE(
        part<QLabel>(panel, "signedOutText")->text().contains(QStringLiteral("brivel.example")));
    auto *field = part<QLineEdit>(panel, "emailField");
    auto *send = part<QPushButton>(panel, "sendLinkButton");

    EXPECT_FALSE(send->isEnabled()) << "empty";
    field->setText(QStringLiteral("   "));
    EXPECT_TRUE(send->isEnabled()) << "spaces: the controller trims";
    account->setWorking(true);
    EXPECT_FALSE(send->isEnabled()) << "working";
    EXPECT_TRUE(shown(part<QProgressBar>(panel, "busy")));
    account->setWorking(false);
    EXPECT_FALSE(shown(part<QProgressBar>(panel, "busy")));

    field->setText(QStringLiteral(" Me@X.org "));
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    send->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return account->phase().kind == AccountController::Phase::Kind::emailSent; }));
    EXPECT_EQ(m_server.requests().first().jsonBody().value(QStringLiteral("email")).toString(),
              QStringLiteral("me@x.org"));
    EXPECT_TRUE(shown(part<QWidget>(panel, "codeField")));
    EXPECT_FALSE(shown(field));
    EXPECT_TRUE(part<QLabel>(panel, "emailSentText")
                    ->text()
                    .startsWith(QStringLiteral("We emailed me@x.org. ")));

    // Back to the e-mail step: the address is still there, and the cooldown still holds.
    part<QPushButton>(panel, "anotherEmailButton")->click();
    EXPECT_TRUE(shown(field));
    EXPECT_EQ(field->text(), QStringLiteral(" Me@X.org "));
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(AccountPanelTest, SignInIsEnabledOnlyForAPlausibleCode)
{
    auto account = makeController();
    sendLink(*account, 0);
    AccountPanel panel(*account, std::nullopt);
    auto *code = part<QLineEdit>(panel, "codeField");
    auto *signIn = part<QPushButton>(panel, "signInButton");
    struct Case
    {
        QString text;
        bool enabled;
    };
    const QList<Case> cases = {
        {QStringLiteral("12345"), false},
        {QStringLiteral("12345678901"), false},
        {QStringLiteral("123456"), true},
        {QStringLiteral("1234567890"), true},
        {QStringLiteral(" 123456 "), true},
        {QStringLiteral("12a456"), false},
        {QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666"), true}, // Arabic-Indic digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        code->setText(c.text);
        EXPECT_EQ(signIn->isEnabled(), c.enabled);
    }

    code->setText(QStringLiteral("123456"));
    account->setWorking(true);
    EXPECT_FALSE(signIn->isEnabled());
    EXPECT_FALSE(part<QPushButton>(panel, "resendButton")->isEnabled());
    EXPECT_TRUE(part<QPushButton>(panel, "anotherEmailButton")->isEnabled());

    // A code is not kept past its e-mail: after a sign-out the next sign-in starts empty.
    account->setWorking(false);
    account->signOut();
    EXPECT_TRUE(code->text().isEmpty());
}

TEST_F(AccountPanelTest, TheResendTitleCountsDownOnTheControllersClock)
{
    auto account = makeController();
    sendLink(*account, 42);
    AccountPanel panel(*account, std::nullopt);
    auto *resend = part<QPushButton>(panel, "resendButton");
    EXPECT_EQ(resend->text(), QStringLiteral("Resend in 42s"));
    EXPECT_FALSE(resend->isEnabled());

    m_clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return resend->text() == QStringLiteral("Resend in 41s"); }, 1500));
    m_clock.advance(std::chrono::seconds(41));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return resend->text() == QStringLiteral("Resend code"); }, 1500));
    EXPECT_TRUE(resend->isEnabled());
}

TEST_F(AccountPanelTest, TheWaitingWorldCardAppliesTheWorld)
{
    storeSession(sessionEnding(3600));
    auto account = makeController();
    auto importer = std::make_shared<CountingImporter>();
    account->setImporter(importer);
    AccountPanel panel(*account, std::nullopt);
    EXPECT_FALSE(shown(part<QWidget>(panel, "worldCard")));
    EXPECT_EQ(part<QLabel>(panel, "signedInText")->text(), QStringLiteral("Signed in as me@x.org"));

    ClaimedWorld world = *ClaimedWorld::fromJson(
        claimedWorldJson(QStringLiteral("w1"), QStringLiteral("web")));
    world.recipe = JSONValue::Object{{QStringLiteral("name"), 7}};
    account->setWorlds({world});
    ASSERT_TRUE(shown(part<QWidget>(panel, "worldCard")));
    EXPECT_TRUE(part<QLabel>(panel, "worldText")
                    ->text()
                    .startsWith(QStringLiteral(
                        "\u201ca quiet harbor\u201d from your wish \u201ca quiet harbor\u201d.")));

    queueReload(worldsAnswer({claimedWorldJson(QStringLiteral("w1"), QStringLiteral("web"))}));
    part<QPushButton>(panel, "applyButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(part<QWidget>(panel, "worldCard")); }));
    EXPECT_EQ(importer->imported, QStringList{QStringLiteral("w1")});

    part<QPushButton>(panel, "signOutButton")->click();
    EXPECT_TRUE(shown(part<QWidget>(panel, "emailField")));
}

TEST_F(AccountPanelTest, AFocusRequestFocusesTheEmailFieldOnlyWhileSignedOut)
{
    auto account = makeController();
    account->requestEmailFocus(); // before the panel exists
    AccountPanel panel(*account, std::nullopt);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    auto *field = part<QLineEdit>(panel, "emailField");
    EXPECT_TRUE(field->hasFocus());

    sendLink(*account, 0);
    auto *code = part<QLineEdit>(panel, "codeField");
    code->setFocus();
    account->requestEmailFocus();
    EXPECT_TRUE(code->hasFocus()) << "the code step keeps its focus";

    account->signOut();
    code->clearFocus();
    account->requestEmailFocus();
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(AccountPanelTest, EachStepsFieldTakesTheFocusSoWhatIsTypedNextLandsThere)
{
    auto account = makeController();
    AccountPanel panel(*account, std::nullopt);
    panel.show();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    auto *field = part<QLineEdit>(panel, "emailField");
    auto *send = part<QPushButton>(panel, "sendLinkButton");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("me@x.org"));

    // Clicked, the button takes the focus and is disabled while the link is asked for; then its
    // page hides. The typed code must reach the code field.
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return account->phase().kind == AccountController::Phase::Kind::emailSent; }));
    auto *code = part<QLineEdit>(panel, "codeField");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
    EXPECT_EQ(code->text(), QStringLiteral("123456"));

    // Back to the e-mail step by its link: the address field takes the keys again.
    QTest::mouseClick(part<QPushButton>(panel, "anotherEmailButton"), Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(AccountPanelTest, AFullSignInRunLogsNoTokenLinkOrAddress)
{
    test::LogCapture log;
    auto account = makeController();
    AccountPanel panel(*account, std::nullopt);
    part<QLineEdit>(panel, "emailField")->setText(QStringLiteral("Secret.Person@Mail.org"));
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    part<QPushButton>(panel, "sendLinkButton")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return account->phase().kind == AccountController::Phase::Kind::emailSent; }));

    // A wrong code, then a link for another address (declined), then the right code.
    m_server.enqueue(path("verify-sign-in"), FakeHttpServer::Response::json(QJsonObject{}, 403));
    part<QLineEdit>(panel, "codeField")->setText(QStringLiteral("111111"));
    part<QPushButton>(panel, "signInButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return account->message().has_value(); }));
    const AccountSession stranger = sessionEnding(3600, QStringLiteral("stranger@mail.org"),
                                                  QStringLiteral("stranger-token"));
    m_server.enqueue(path("verify-sign-in"), sessionAnswer(stranger));
    test::await(account->handleSignInLink(
        QUrl(QStringLiteral("brivel://auth-callback?token_hash=hash-of-the-link"))));
    const AccountSession mine = sessionEnding(60, QStringLiteral("secret.person@mail.org"),
                                              QStringLiteral("my-token"));
    m_server.enqueue(path("verify-sign-in"), sessionAnswer(mine));
    m_server.enqueue(path("refresh-session"), FakeHttpServer::Response::json(QJsonObject{}, 401));
    part<QLineEdit>(panel, "codeField")->setText(QStringLiteral("222222"));
    part<QPushButton>(panel, "signInButton")->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !account->isWorking() && m_server.requestCount() == 5; }));
    account->signOut();

    ASSERT_FALSE(log.lines().isEmpty());
    const QStringList secrets{QStringLiteral("secret.person"),
                              QStringLiteral("stranger@"),
                              mine.accessToken,
                              mine.refreshToken,
                              stranger.accessToken,
                              stranger.refreshToken,
                              QStringLiteral("hash-of-the-link"),
                              QStringLiteral("auth-callback")};
    for (const test::LogCapture::Line &line : log.lines())
        for (const QString &secret : secrets)
            EXPECT_FALSE(line.message.contains(secret, Qt::CaseInsensitive))
                << line.message.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Account: signedOut"))) << "the run did log";
}

} // namespace
} // namespace brivel
