// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"
#include "ai/AccountAIServices.h"

#include <QSet>

#include <functional>
#include <memory>

namespace brivel {

/// The route of a product with an account server: proxy endpoints under the account's functions
/// URL with the account's bearer token, plus the world token the server issued for the world
/// being made (sent as "x-brivel-world" with every proxied provider request).
///
/// Lives on one thread and must outlive its running operations (the composition root keeps it for
/// the whole run). Operations may interleave only where they await the session or the server;
/// the state is touched between those points only.
///
/// The world token belongs to the account it was issued under: when a session lookup shows that
/// another account is signed in, the token and its world are forgotten, so one account's world
/// token never travels with another account's bearer token.
class AccountAIRoute final : public AIRouting
{
public:
    /// Answers the current session, renewing it when needed; fails (any brivel::Error) when
    /// there is none.
    using Sessions = std::function<QCoro::Task<AccountSession>()>;
    AccountAIRoute(std::shared_ptr<AccountAIServices> client, Sessions sessions,
                   HasOwnKeys hasOwnKeys);

    /// None when the user has an own key for `provider`; else the proxy URL for (provider, path)
    /// with "Authorization: Bearer <token>" and, when a world token is held, "x-brivel-world".
    /// Fails with AIRouteError::signedOut when there is no session or the functions URL is not
    /// safe to send a bearer token to.
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider,
                                                         QString path) override;
    /// None when the user has an own OpenAI key, or when the held world token was issued for
    /// `world` under the account signed in now, or under any account when none is signed in (the
    /// ordinary endpoint then carries it); else the touch-up URL for `path` with the bearer header
    /// only. Fails like endpoint().
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path,
                                                                QString world) override;

    /// Asks the server for a world token for the claimed website world (and the brief, when
    /// given); the token's world becomes the brief's id, else the claimed identifier. Does nothing
    /// when the user has an own OpenAI key. Session and server failures are passed on unchanged
    /// and leave the token as it was.
    QCoro::Task<> beginClaimedWorld(QString claimedWorld, std::optional<AppWorldBrief> brief);
    /// Asks the server for a world token for the brief's world (or for no world in particular).
    /// Does nothing when that world already holds a token issued under the account signed in now
    /// (or nobody is signed in), when it is an imported world, or when the user has an own OpenAI
    /// key. Failures as beginClaimedWorld().
    QCoro::Task<> beginWorld(std::optional<AppWorldBrief> brief);

    /// Marks a website world as already brought in: beginWorld() asks nothing for it.
    void insertImportedWorld(const QString &world) { m_importedWorlds.insert(world); }
    const QSet<QString> &importedWorlds() const { return m_importedWorlds; }

    const std::optional<QString> &worldToken() const { return m_worldToken; }
    const std::optional<QString> &tokenWorld() const { return m_tokenWorld; }

private:
    /// The session, or none for any failure to get one.
    QCoro::Task<std::optional<AccountSession>> sessionIfAny();
    /// The session, or AIRouteError::signedOut for any failure to get one.
    QCoro::Task<AccountSession> sessionOrSignedOut();
    /// Whether the held world token was issued for `world`.
    bool holdsTokenFor(const QString &world) const;
    /// Throws AIRouteError::signedOut when the functions URL may not carry a bearer token.
    void requireSafeFunctionsURL() const;
    void forgetTokenOfAnotherAccount(const AccountSession &session);
    /// Asks the server for a token under `knownSession`, or under the session looked up now.
    QCoro::Task<> requestWorldToken(std::optional<QString> claimedWorld,
                                    std::optional<AppWorldBrief> brief,
                                    std::optional<QString> tokenWorld,
                                    std::optional<AccountSession> knownSession = std::nullopt);

    std::shared_ptr<AccountAIServices> m_client;
    Sessions m_sessions;
    HasOwnKeys m_hasOwnKeys;
    std::optional<QString> m_worldToken;
    std::optional<QString> m_tokenWorld;
    QString m_tokenAccount; // the e-mail of the account m_worldToken was issued under
    QSet<QString> m_importedWorlds;
};

} // namespace brivel
