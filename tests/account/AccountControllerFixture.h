// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountController.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/Preferences.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

#include <memory>

namespace brivel::test {

/// Answers every confirmation with `answer` and keeps what it was asked.
class RecordingConfirmation final : public ConfirmationPrompting
{
public:
    ConfirmationAnswer confirm(const ConfirmationRequest &request, bool) override
    {
        asked.append(request);
        return {answer, false};
    }

    bool answer = false;
    QList<ConfirmationRequest> asked;
};

/// An account controller on a scripted server, an in-memory keyring, a fresh defaults file, a
/// fake clock and a fake sleeper.
class AccountControllerFixture : public TestHomeTest
{
protected:
    static constexpr const char *functionsPath = "/functions/v1/";

    AccountClient accountClient()
    {
        return AccountClient(AccountConfig{m_server.url(QLatin1String(functionsPath)),
                                           QStringLiteral("brivel"), std::nullopt},
                             &m_network);
    }
    AccountSessionStore sessionStore() { return AccountSessionStore::forApp(m_secrets); }

    std::unique_ptr<AccountController> makeController()
    {
        auto controller = std::make_unique<AccountController>(accountClient(), sessionStore(),
                                                              m_defaults, m_clock, m_sleeper);
        controller->setConfirmation(&m_confirmation);
        return controller;
    }

    /// A session ending `secondsLeft` after the fake clock's now.
    AccountSession sessionEnding(double secondsLeft,
                                 const QString &email = QStringLiteral("me@x.org"),
                                 const QString &tag = QStringLiteral("1")) const
    {
        return {QStringLiteral("access-") + tag, QStringLiteral("refresh-") + tag,
                double(m_clock.now().toSecsSinceEpoch()) + secondsLeft, email};
    }
    void storeSession(const AccountSession &session) { sessionStore().save(session); }
    std::optional<AccountSession> storedSession() { return sessionStore().load(); }

    static FakeHttpServer::Response sessionAnswer(const AccountSession &session)
    {
        return FakeHttpServer::Response::json(session.toJson());
    }
    static FakeHttpServer::Response
    worldsAnswer(const QJsonArray &worlds = {},
                 const std::optional<QJsonArray> &starters = std::nullopt)
    {
        QJsonObject answer{{QStringLiteral("worlds"), worlds}};
        if (starters)
            answer.insert(QStringLiteral("starters"), *starters);
        return FakeHttpServer::Response::json(answer);
    }
    static QJsonObject claimedWorldJson(const QString &id, const QString &source,
                                        const QJsonValue &recipe = QJsonObject{
                                            {QStringLiteral("name"), QStringLiteral("Harbor")}})
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("wish"), QStringLiteral("a quiet harbor")},
                {QStringLiteral("recipe"), recipe},
                {QStringLiteral("source"), source},
                {QStringLiteral("createdAt"), QStringLiteral("2026-01-01")},
                {QStringLiteral("art"), QJsonObject{}}};
    }
    /// Queues the two answers of a successful reload.
    void queueReload(const FakeHttpServer::Response &worlds = worldsAnswer(), bool video = false)
    {
        m_server.enqueue(path("claim-worlds"), worlds);
        m_server.enqueue(path("ai-proxy/capabilities"), FakeHttpServer::Response::json(QJsonObject{
                                                            {QStringLiteral("video"), video}}));
    }

    static QString path(const QString &call) { return QLatin1String(functionsPath) + call; }
    /// The calls made so far, relative to the functions path.
    QStringList calls() const
    {
        QStringList names;
        for (const FakeHttpServer::Request &request : m_server.requests())
            names.append(request.path.mid(qsizetype(qstrlen(functionsPath))));
        return names;
    }

    FakeHttpServer m_server;
    QNetworkAccessManager m_network;
    std::shared_ptr<InMemorySecretBackend> m_secrets = std::make_shared<InMemorySecretBackend>();
    const SecretItem m_item = AccountSessionStore::forApp(nullptr).item;
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    RecordingConfirmation m_confirmation;
};

} // namespace brivel::test
