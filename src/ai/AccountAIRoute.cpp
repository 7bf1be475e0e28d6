// SPDX-License-Identifier: MIT
#include "ai/AccountAIRoute.h"

#include "foundation/Logging.h"

namespace brivel {

namespace {

QMap<QString, QString> bearerHeaders(const AccountSession &session)
{
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + session.accessToken}};
}

} // namespace

AccountAIRoute::AccountAIRoute(std::shared_ptr<AccountAIServices> client, Sessions sessions,
                               HasOwnKeys hasOwnKeys)
    : m_client(std::move(client))
    , m_sessions(std::move(sessions))
    , m_hasOwnKeys(std::move(hasOwnKeys))
{
}

QCoro::Task<std::optional<AIProxyEndpoint>> AccountAIRoute::endpoint(AIProvider provider,
                                                                     QString path)
{
    if (m_hasOwnKeys(provider))
        co_return std::nullopt;
    requireSafeFunctionsURL();
    const AccountSession session = co_await sessionOrSignedOut();
    forgetTokenOfAnotherAccount(session);

    AIProxyEndpoint result{m_client->proxyURL(provider, path), bearerHeaders(session)};
    if (m_worldToken)
        result.headers.insert(QStringLiteral("x-brivel-world"), *m_worldToken);
    co_return result;
}

QCoro::Task<std::optional<AIProxyEndpoint>> AccountAIRoute::touchUpEndpoint(QString path,
                                                                            QString world)
{
    if (m_hasOwnKeys(AIProvider::OpenAI))
        co_return std::nullopt;
    std::optional<AccountSession> session;
    if (holdsTokenFor(world)) {
        // The world that holds the token paints through the ordinary endpoint, which carries it;
        // but only for the account the token was issued under. Signed out, the token stays, and
        // so does the decline.
        session = co_await sessionIfAny();
        if (session)
            forgetTokenOfAnotherAccount(*session);
        if (holdsTokenFor(world))
            co_return std::nullopt;
    }
    requireSafeFunctionsURL();
    if (!session)
        session = co_await sessionOrSignedOut();
    co_return AIProxyEndpoint{m_client->touchUpURL(path), bearerHeaders(*session)};
}

QCoro::Task<> AccountAIRoute::beginClaimedWorld(QString claimedWorld,
                                                std::optional<AppWorldBrief> brief)
{
    if (m_hasOwnKeys(AIProvider::OpenAI))
        co_return;
    std::optional<QString> tokenWorld = claimedWorld;
    if (brief)
        tokenWorld = brief->id;
    co_await requestWorldToken(claimedWorld, std::move(brief), tokenWorld);
}

QCoro::Task<> AccountAIRoute::beginWorld(std::optional<AppWorldBrief> brief)
{
    if (m_hasOwnKeys(AIProvider::OpenAI))
        co_return;
    std::optional<AccountSession> session;
    if (brief) {
        if (m_importedWorlds.contains(brief->id))
            co_return;
        if (holdsTokenFor(brief->id)) {
            // Held for this world, but perhaps under an account that has since signed out:
            // another account begins the world again and gets a token of its own. Without any
            // session there is nobody to begin it for, and the held token stays.
            session = co_await sessionIfAny();
            if (!session)
                co_return;
            forgetTokenOfAnotherAccount(*session);
            if (holdsTokenFor(brief->id))
                co_return;
        }
    }
    std::optional<QString> tokenWorld;
    if (brief)
        tokenWorld = brief->id;
    co_await requestWorldToken(std::nullopt, std::move(brief), tokenWorld, std::move(session));
}

QCoro::Task<> AccountAIRoute::requestWorldToken(std::optional<QString> claimedWorld,
                                                std::optional<AppWorldBrief> brief,
                                                std::optional<QString> tokenWorld,
                                                std::optional<AccountSession> knownSession)
{
    // Session and server failures reach the caller as they are; the held token only changes
    // once a new one has arrived.
    if (!knownSession)
        knownSession = co_await m_sessions();
    const AccountSession session = std::move(*knownSession);
    forgetTokenOfAnotherAccount(session);
    const QString token = co_await m_client->beginWorld(session, std::move(claimedWorld),
                                                        std::move(brief));
    m_worldToken = token;
    m_tokenWorld = std::move(tokenWorld);
    m_tokenAccount = session.email;
}

QCoro::Task<std::optional<AccountSession>> AccountAIRoute::sessionIfAny()
{
    try {
        co_return co_await m_sessions();
    } catch (...) {
        // Whatever kept the session away (signed out, renewal refused, offline), to a model
        // client it means the same: no account to send the request for.
    }
    co_return std::nullopt;
}

QCoro::Task<AccountSession> AccountAIRoute::sessionOrSignedOut()
{
    std::optional<AccountSession> session = co_await sessionIfAny();
    if (!session)
        throw AIRouteError::signedOut();
    co_return std::move(*session);
}

bool AccountAIRoute::holdsTokenFor(const QString &world) const
{
    return m_worldToken && m_tokenWorld == world;
}

void AccountAIRoute::requireSafeFunctionsURL() const
{
    if (isSendableURL(m_client->functionsURL()))
        return;
    qCWarning(lcApp) << "The account's functions URL is not https; no AI request is proxied";
    throw AIRouteError::signedOut();
}

void AccountAIRoute::forgetTokenOfAnotherAccount(const AccountSession &session)
{
    if (!m_worldToken || session.email == m_tokenAccount)
        return;
    m_worldToken.reset();
    m_tokenWorld.reset();
    m_tokenAccount.clear();
}

} // namespace brivel
