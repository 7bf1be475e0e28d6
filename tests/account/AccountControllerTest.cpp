// SPDX-License-Identifier: MIT
#include "account/AccountControllerFixture.h"
#include "support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeHttpServer;

class AccountControllerTest : public test::AccountControllerFixture
{};

TEST_F(AccountControllerTest, SendingALinkTrimsAndLowerCasesTheAddressAndHonoursTheCooldown)
{
    auto account = makeController();
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    account->setMessage(QStringLiteral("an earlier error"));
    QSignalSpy working(account.get(), &AccountController::isWorkingChanged);

    test::await(account->sendSignInLink(QStringLiteral("  Me@X.org\n")));

    ASSERT_EQ(m_server.requestCount(), 1);
    const QJsonObject body = m_server.requests().first().jsonBody();
    EXPECT_EQ(body.value(QStringLiteral("email")).toString(), QStringLiteral("me@x.org"));
    EXPECT_EQ(account->phase(), AccountController::Phase::emailSent(QStringLiteral("me@x.org")));
    EXPECT_EQ(account->resendSecondsLeft(), 60) << "an answer without a cooldown means 60 s";
    EXPECT_EQ(account->message(), std::nullopt);
    EXPECT_EQ(working.count(), 2) << "busy while the request ran";
    EXPECT_FALSE(account->isWorking());

    // Within the cooldown nothing goes out, whatever the address.
    m_clock.advance(std::chrono::milliseconds(59'700));
    EXPECT_EQ(account->resendSecondsLeft(), 1) << "0.3 s left rounds up";
    test::await(account->sendSignInLink(QStringLiteral("other@x.org")));
    test::await(account->resendCode());
    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(account->phase(), AccountController::Phase::emailSent(QStringLiteral("me@x.org")));
}

TEST_F(AccountControllerTest, ARejectedCodeKeepsTheCodeStepAndAResendReplacesTheError)
{
    auto account = makeController();
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{
                                                  {QStringLiteral("cooldownSeconds"), 30}}));
    test::await(account->sendSignInLink(QStringLiteral("me@x.org")));
    EXPECT_EQ(account->resendSecondsLeft(), 30);

    m_server.enqueue(
        path("verify-sign-in"),
        FakeHttpServer::Response::json(
            QJsonObject{{QStringLiteral("message"), QStringLiteral("That code has expired.")}},
            400));
    test::LogCapture log;
    test::await(account->verifyCode(QStringLiteral(" 123456 ")));
    const QJsonObject verifyBody = m_server.requests().last().jsonBody();
    EXPECT_EQ(verifyBody.value(QStringLiteral("code")).toString(), QStringLiteral("123456"));
    EXPECT_EQ(verifyBody.value(QStringLiteral("email")).toString(), QStringLiteral("me@x.org"));
    EXPECT_EQ(account->phase(), AccountController::Phase::emailSent(QStringLiteral("me@x.org")));
    EXPECT_EQ(account->message(), QStringLiteral("That code has expired."));
    EXPECT_TRUE(log.contains(QStringLiteral("Account: server(\"That code has expired.\")"),
                             QStringLiteral("App")));
    EXPECT_FALSE(account->isWorking());

    m_clock.advance(std::chrono::seconds(30));
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    test::await(account->resendCode());
    EXPECT_EQ(m_server.requests().last().jsonBody().value(QStringLiteral("email")).toString(),
              QStringLiteral("me@x.org"));
    EXPECT_EQ(account->message(),
              QStringLiteral(
                  "We sent a new code \u2014 enter the newest one; older codes no longer work."));
    EXPECT_EQ(account->phase(), AccountController::Phase::emailSent(QStringLiteral("me@x.org")));
    EXPECT_EQ(account->resendSecondsLeft(), 60);
}

TEST_F(AccountControllerTest, AVerifiedCodeSignsInSavesTheSessionAndLoadsTheAccount)
{
    auto account = makeController();
    QList<AccountSession> ready;
    account->setOnSessionReady([&](const AccountSession &session) { ready.append(session); });
    m_server.enqueue(path("request-sign-in"), FakeHttpServer::Response::json(QJsonObject{}));
    test::await(account->sendSignInLink(QStringLiteral("me@x.org")));

    const AccountSession session = sessionEnding(3600);
    m_server.enqueue(path("verify-sign-in"), sessionAnswer(session));
    queueReload(worldsAnswer({claimedWorldJson(QStringLiteral("w1"), QStringLiteral("web"))}),
                true);
    test::await(account->verifyCode(QStringLiteral("123456")));

    EXPECT_EQ(account->phase(), AccountController::Phase::signedIn(QStringLiteral("me@x.org")));
    EXPECT_EQ(storedSession(), session);
    EXPECT_EQ(
        calls(),
        (QStringList{QStringLiteral("request-sign-in"), QStringLiteral("verify-sign-in"),
                     QStringLiteral("claim-worlds"), QStringLiteral("ai-proxy/capabilities")}));
    EXPECT_EQ(m_server.requests().at(2).header("Authorization"), QByteArray("Bearer access-1"));
    ASSERT_EQ(account->worlds().size(), 1);
    EXPECT_TRUE(account->videoAvailable());
    EXPECT_EQ(ready, QList<AccountSession>{session});

    // Signing out forgets the session and the worlds, but keeps the last message.
    account->setMessage(QStringLiteral("kept"));
    account->signOut();
    EXPECT_EQ(account->phase(), AccountController::Phase::signedOut());
    EXPECT_EQ(storedSession(), std::nullopt);
    EXPECT_TRUE(account->worlds().isEmpty());
    EXPECT_EQ(account->message(), QStringLiteral("kept"));
}

TEST_F(AccountControllerTest, TheStoredSessionDecidesTheFirstPhase)
{
    EXPECT_EQ(m_item.service, QStringLiteral("com.quillforge.brivel.account"));
    EXPECT_EQ(m_item.label, QStringLiteral("Brivel \u2014 account session"));
    struct Case
    {
        const char *name;
        std::function<void()> prepare;
        AccountController::Phase expected;
    };
    const AccountSession formerSession = sessionEnding(3600, QStringLiteral("old@x.org"));
    const QList<Case> cases = {
        {"nothing stored", [] {}, AccountController::Phase::signedOut()},
        {"damaged JSON", [&] { m_item.save(*m_secrets, QStringLiteral("{\"accessToken\": 3")); },
         AccountController::Phase::signedOut()},
        {"only the former app's item",
         [&] {
             m_item.formerAppItem()->save(
                 *m_secrets, QString::fromUtf8(QJsonDocument(formerSession.toJson()).toJson()));
         },
         AccountController::Phase::signedIn(QStringLiteral("old@x.org"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_secrets = std::make_shared<InMemorySecretBackend>();
        c.prepare();
        auto account = makeController();
        EXPECT_EQ(account->phase(), c.expected);
        EXPECT_EQ(account->message(), std::nullopt);
        EXPECT_EQ(m_server.requestCount(), 0) << "creation sends nothing";
    }
}

TEST_F(AccountControllerTest, ASessionEndingWithinTwoMinutesIsRenewedOnceForEveryCaller)
{
    const AccountSession old = sessionEnding(121);
    storeSession(old);
    auto account = makeController();
    EXPECT_EQ(test::await(account->currentSession()), old);
    EXPECT_EQ(m_server.requestCount(), 0) << "121 s left: used as it is";

    m_clock.advance(std::chrono::seconds(1));
    const AccountSession renewed = sessionEnding(3600, old.email, QStringLiteral("2"));
    m_server.enqueue(path("refresh-session"),
                     sessionAnswer(renewed).withDelay(std::chrono::milliseconds(50)));
    QCoro::Task<AccountSession> first = account->currentSession();
    QCoro::Task<AccountSession> second = account->currentSession();
    EXPECT_EQ(test::await(std::move(first)), renewed);
    EXPECT_EQ(test::await(std::move(second)), renewed);

    EXPECT_EQ(calls(), QStringList{QStringLiteral("refresh-session")});
    EXPECT_EQ(
        m_server.requests().first().jsonBody().value(QStringLiteral("refreshToken")).toString(),
        old.refreshToken);
    EXPECT_EQ(storedSession(), renewed);
    EXPECT_EQ(account->phase(), AccountController::Phase::signedIn(old.email));
}

TEST_F(AccountControllerTest, AFailedRenewalKeepsTheSessionUnlessTheServerRefusesIt)
{
    struct Case
    {
        const char *name;
        FakeHttpServer::Response answer;
        AccountError expected;
        bool keepsSession;
    };
    const QList<Case> cases = {
        {"offline", FakeHttpServer::Response::dropped(), AccountError::offline(), true},
        {"refused", FakeHttpServer::Response::json(QJsonObject{}, 401), AccountError::signedOut(),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_secrets = std::make_shared<InMemorySecretBackend>();
        const AccountSession old = sessionEnding(60);
        storeSession(old);
        auto account = makeController();
        m_server.setHandler([&](const FakeHttpServer::Request &) { return c.answer; });

        try {
            test::await(account->currentSession());
            ADD_FAILURE() << "the renewal should fail";
        } catch (const AccountError &error) {
            EXPECT_EQ(error, c.expected);
        }
        if (c.keepsSession) {
            EXPECT_EQ(storedSession(), old);
            EXPECT_EQ(account->phase(), AccountController::Phase::signedIn(old.email));
        } else {
            EXPECT_EQ(storedSession(), std::nullopt);
            EXPECT_EQ(account->phase(), AccountController::Phase::signedOut());
        }
        m_server.setHandler({});
    }
}

TEST_F(AccountControllerTest, ARenewalEndingAfterASignOutOrAnotherSignInChangesNothing)
{
    const AccountSession old = sessionEnding(60, QStringLiteral("me@x.org"));
    const AccountSession renewed = sessionEnding(3600, QStringLiteral("me@x.org"),
                                                 QStringLiteral("2"));
    const AccountSession other = sessionEnding(3600, QStringLiteral("other@x.org"),
                                               QStringLiteral("3"));

    // Signed out while the renewal ran: the renewed session is neither saved nor used.
    storeSession(old);
    auto account = makeController();
    m_server.enqueue(path("refresh-session"),
                     sessionAnswer(renewed).withDelay(std::chrono::milliseconds(100)));
    QCoro::Task<AccountSession> pending = account->currentSession();
    account->signOut();
    EXPECT_THROW(test::await(std::move(pending)), AccountError);
    EXPECT_EQ(account->phase(), AccountController::Phase::signedOut());
    EXPECT_EQ(storedSession(), std::nullopt);
    EXPECT_THROW(test::await(account->currentSession()), AccountError);
    EXPECT_EQ(m_server.requestCount(), 1);

    // Signed in as someone else meanwhile: that account stays, and the caller gets its session.
    storeSession(old);
    account = makeController();
    m_confirmation.answer = true;
    m_server.enqueue(path("refresh-session"),
                     sessionAnswer(renewed).withDelay(std::chrono::milliseconds(300)));
    pending = account->currentSession();
    m_server.enqueue(path("verify-sign-in"), sessionAnswer(other));
    queueReload();
    test::await(
        account->handleSignInLink(QUrl(QStringLiteral("brivel://auth-callback?token_hash=abc"))));
    ASSERT_EQ(account->phase(), AccountController::Phase::signedIn(QStringLiteral("other@x.org")));
    EXPECT_EQ(test::await(std::move(pending)), other);
    EXPECT_EQ(storedSession(), other);
    EXPECT_EQ(account->phase(), AccountController::Phase::signedIn(QStringLiteral("other@x.org")));
}

TEST_F(AccountControllerTest, ASignInLinkForAnotherAccountIsUsedOnlyWhenTheUserAgrees)
{
    struct Case
    {
        const char *name;
        AccountController::Phase before;
        QString linkEmail;
        bool answer;
        bool asks;
        AccountController::Phase after;
    };
    const QString me = QStringLiteral("me@x.org");
    const QString stranger = QStringLiteral("stranger@y.org");
    const QList<Case> cases = {
        {"pending address", AccountController::Phase::emailSent(me), QStringLiteral("Me@X.org"),
         false, false, AccountController::Phase::signedIn(QStringLiteral("Me@X.org"))},
        {"account in use", AccountController::Phase::signedIn(me), me, false, false,
         AccountController::Phase::signedIn(me)},
        {"signed out, declined", AccountController::Phase::signedOut(), stranger, false, true,
         AccountController::Phase::signedOut()},
        {"another pending address, declined", AccountController::Phase::emailSent(me), stranger,
         false, true, AccountController::Phase::emailSent(me)},
        {"signed out, agreed", AccountController::Phase::signedOut(), stranger, true, true,
         AccountController::Phase::signedIn(stranger)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_secrets = std::make_shared<InMemorySecretBackend>();
        m_confirmation = {};
        m_confirmation.answer = c.answer;
        std::optional<AccountSession> before;
        if (c.before.kind == AccountController::Phase::Kind::signedIn) {
            before = sessionEnding(3600, c.before.email, QStringLiteral("0"));
            storeSession(*before);
        }
        auto account = makeController();
        account->setPhase(c.before);
        int raised = 0;
        account->setBringToFront([&] { ++raised; });
        const int requestsBefore = m_server.requestCount();
        const AccountSession linked = sessionEnding(3600, c.linkEmail, QStringLiteral("9"));
        m_server.enqueue(path("verify-sign-in"), sessionAnswer(linked));
        if (!c.asks || c.answer)
            queueReload();

        test::await(account->handleSignInLink(
            QUrl(QStringLiteral("brivel://auth-callback?token_hash=first&token_hash=second"))));

        EXPECT_EQ(raised, 1);
        EXPECT_EQ(m_server.requests()
                      .at(requestsBefore)
                      .jsonBody()
                      .value(QStringLiteral("tokenHash"))
                      .toString(),
                  QStringLiteral("first"));
        EXPECT_EQ(account->phase(), c.after);
        EXPECT_EQ(account->message(), std::nullopt);
        ASSERT_EQ(m_confirmation.asked.size(), c.asks ? 1 : 0);
        if (c.asks) {
            const ConfirmationRequest &request = m_confirmation.asked.first();
            EXPECT_EQ(request.title, QStringLiteral("Use this sign-in link?"));
            EXPECT_EQ(request.message,
                      QStringLiteral("It signs Brivel in as %1.").arg(c.linkEmail));
            EXPECT_EQ(request.confirmTitle, QStringLiteral("Sign In"));
            EXPECT_EQ(request.cancelTitle, QStringLiteral("Cancel"));
        }
        const bool signsIn = !c.asks || c.answer;
        EXPECT_EQ(storedSession(), signsIn ? std::optional(linked) : before);
        EXPECT_EQ(m_server.requestCount(), requestsBefore + (signsIn ? 3 : 1))
            << "declined: no reload";
    }
}

TEST_F(AccountControllerTest, ALinkWithoutATokenHashIsIgnored)
{
    auto account = makeController();
    int raised = 0;
    account->setBringToFront([&] { ++raised; });
    for (const char *link : {"brivel://auth-callback", "brivel://auth-callback?token=abc",
                             "brivel://auth-callback?token_hash&token_hash=later"})
        test::await(account->handleSignInLink(QUrl(QString::fromLatin1(link))));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(m_server.requestCount(), 0);
    EXPECT_EQ(account->phase(), AccountController::Phase::signedOut());
}

} // namespace
} // namespace brivel
