// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountSession.h"
#include "account/AppWorldBrief.h"
#include "ai/AIProvider.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

/// What the AI routing uses of the account client: the proxy URL layout under the account's
/// functions URL and the begin-world call. The account client implements it; tests use a fake.
class AccountAIServices
{
public:
    virtual ~AccountAIServices() = default;

    /// The account server's functions URL (absolute). The route hands out no endpoint unless it
    /// is https (or http to loopback), so the bearer token never travels in the clear.
    virtual QUrl functionsURL() const = 0;

    /// Asks the account server for a world token ("begin-world", under the session's bearer
    /// token), for the claimed website world and/or the brief. Answers the token; fails with the
    /// account client's error (a brivel::Error), which the route passes on unchanged.
    virtual QCoro::Task<QString> beginWorld(AccountSession session,
                                            std::optional<QString> claimedWorld,
                                            std::optional<AppWorldBrief> brief) = 0;

    /// functionsURL + "ai-proxy" + the provider's raw text + `path` (a path with "/" adds several
    /// segments; a trailing "/" is kept). Never fails.
    QUrl proxyURL(AIProvider provider, const QString &path) const;
    /// functionsURL + "ai-proxy" + "touch-up" + `path`. Never fails.
    QUrl touchUpURL(const QString &path) const;
};

/// `base` with each of `components` appended as a path, in order.
QUrl appendingPathComponents(const QUrl &base, const QStringList &components);

} // namespace brivel
