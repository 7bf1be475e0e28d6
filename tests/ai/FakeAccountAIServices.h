// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AccountAIServices.h"
#include "foundation/Error.h"

#include <QList>

#include <memory>
#include <optional>

namespace brivel::test {

/// The account as the AI routing sees it: a functions URL, a current session (none = signed out)
/// and a scripted begin-world call. Records what it was asked.
class FakeAccountAIServices final : public AccountAIServices
{
public:
    struct BeginWorldCall
    {
        QString accessToken;
        std::optional<QString> claimedWorld;
        std::optional<AppWorldBrief> brief;
    };

    QUrl functions = QUrl(QStringLiteral("https://account.example/functions/v1"));
    std::optional<AccountSession> session = AccountSession{QStringLiteral("access-A"),
                                                           QStringLiteral("refresh-A"), 2e9,
                                                           QStringLiteral("a@example.com")};
    /// Tokens answered by begin-world, in order; "token-<n>" once they run out.
    QList<QString> tokens;
    /// When set, the next begin-world fails with it.
    std::optional<Error> beginWorldFailure;

    int sessionLookups = 0;
    QList<BeginWorldCall> beginWorldCalls;

    QUrl functionsURL() const override { return functions; }

    QCoro::Task<QString> beginWorld(AccountSession session, std::optional<QString> claimedWorld,
                                    std::optional<AppWorldBrief> brief) override
    {
        beginWorldCalls.append({session.accessToken, claimedWorld, brief});
        if (beginWorldFailure)
            throw *std::exchange(beginWorldFailure, std::nullopt);
        QString token = QStringLiteral("token-%1").arg(beginWorldCalls.size());
        if (!tokens.isEmpty())
            token = tokens.takeFirst();
        co_return token;
    }

    QCoro::Task<AccountSession> currentSession()
    {
        ++sessionLookups;
        if (!session)
            throw Error(Error::Kind::Api, QStringLiteral("Signed out"));
        // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the member.
        const AccountSession current = *session;
        co_return current;
    }

    void signInAs(const QString &email, const QString &accessToken)
    {
        session = AccountSession{accessToken, QStringLiteral("refresh"), 2e9, email};
    }

    /// A `sessions` function for AccountAIRoute bound to this fake.
    static std::function<QCoro::Task<AccountSession>()>
    sessionsOf(std::shared_ptr<FakeAccountAIServices> fake)
    {
        return [fake]() { return fake->currentSession(); };
    }
};

} // namespace brivel::test
