// SPDX-License-Identifier: MIT
#pragma once

#include "app/CompositionHost.h"

#include "account/AccountSession.h"
#include "account/AccountSessionStore.h"
#include "ai/SecretItem.h"
#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"
#include "platform/living/FakeLivingSignals.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "platform/textrecognition/FakeTextRecognizer.h"
#include "platform/workspace/FakeWorkspace.h"

#include "support/FakeClock.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QJsonObject>

#include <memory>

namespace brivel {

using test::FakeHttpServer;

inline const QString sessionToken = QStringLiteral("token-of-the-session");

/// The composition over fakes in a temporary home: the host is made on first use.
class CompositionTest : public test::TestHomeTest
{
protected:
    ~CompositionTest() override
    {
        m_sleeper->releaseAll();
        m_host.reset();
    }

    /// The composition over fakes, reading `bundle` as the app's Info.json.
    CompositionHost &host(QJsonObject bundle = {})
    {
        if (!m_host) {
            CompositionHost::Services services;
            services.bundle = BundleInfo(std::move(bundle));
            services.defaults = &m_defaults;
            services.notifications = &m_notifications;
            services.secrets = m_secrets;
            services.clock = m_clock;
            services.sleeper = m_sleeper;
            services.livingSignals = m_signals;
            services.workspace = std::make_shared<FakeWorkspace>();
            services.recognizer = std::make_shared<FakeTextRecognizer>();
            services.screenSizes = [this] { return m_screenSizes; };
            services.fontFamilies = [] { return QStringList(); };
            m_host = std::make_unique<CompositionHost>(std::move(services));
        }
        return *m_host;
    }

    /// A bundle whose account server is the fake one.
    QJsonObject accountBundle() const
    {
        return {{QStringLiteral("BrivelFunctionsURL"),
                 m_server.url(QStringLiteral("/functions")).toString()},
                {QStringLiteral("BrivelURLScheme"), QStringLiteral("brivel")}};
    }

    /// Signs the stored session in, valid for a day from the fake clock's now.
    void storeSession()
    {
        const AccountSession session{sessionToken, QStringLiteral("refresh"),
                                     double(m_clock->now().toSecsSinceEpoch() + 86400),
                                     QStringLiteral("ada@example.org")};
        AccountSessionStore{SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
                            m_secrets}
            .save(session);
    }

    QList<FakeHttpServer::Request> requestsTo(const QString &path) const
    {
        QList<FakeHttpServer::Request> found;
        for (const FakeHttpServer::Request &request : m_server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    Preferences m_defaults;
    AppNotifications m_notifications;
    std::shared_ptr<InMemorySecretBackend> m_secrets = std::make_shared<InMemorySecretBackend>();
    std::shared_ptr<test::FakeClock> m_clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>(
        m_clock.get());
    std::shared_ptr<FakeLivingSignals> m_signals = std::make_shared<FakeLivingSignals>();
    FakeHttpServer m_server;
    QList<QSizeF> m_screenSizes{QSizeF(40, 25)}; // the displays' sizes the engine reads
    std::unique_ptr<CompositionHost> m_host;
};

} // namespace brivel
