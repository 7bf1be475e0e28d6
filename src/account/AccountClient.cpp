// SPDX-License-Identifier: MIT
#include "account/AccountClient.h"

#include "ai/AIProxyEndpoint.h"
#include "ai/ModelServiceHttp.h"
#include "ai/WireDecoding_p.h"
#include "foundation/Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace brivel {

namespace {

constexpr int maxLinkRedirects = 5;

// What replyFinished() throws when the network session went away under a call: to the account
// that is the same as no answer at all.
struct AccountTransportErrors
{
    static AccountError network(const QString &) { return AccountError::offline(); }
    // The account's calls set no limits of the wait itself (they read their bodies as they
    // come); these only complete what the wait may throw.
    static AccountError timeout() { return AccountError::offline(); }
    static AccountError invalidResponse(const QString &) { return AccountError::offline(); }
};

/// One request and what came back of it.
struct AccountExchange
{
    std::optional<int> status; // none: no HTTP answer
    QByteArray body;
    bool transportFailed = false; // the exchange broke off (time-out, reset, TLS, ...)
    bool overLimit = false;       // the body grew past the limit and the transfer was stopped
    QUrl location;                // a redirect's target, resolved against the request's URL
};

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

bool isRedirect(int status)
{
    return status >= 300 && status <= 399;
}

QCoro::Task<AccountExchange> exchangeOnce(QPointer<QNetworkAccessManager> session,
                                          QNetworkRequest request, QByteArray method,
                                          QByteArray body, std::optional<qint64> bodyLimit,
                                          std::optional<CancelToken> cancel = std::nullopt)
{
    if (!session || (cancel && cancel->isCancelled()))
        throw AccountError::offline();
    QNetworkReply *sent = nullptr;
    if (method == "POST")
        sent = session->post(request, body);
    else if (method == "PUT")
        sent = session->put(request, body);
    else
        sent = session->get(request);
    const ReplyPointer reply(sent);
    // A cancelled caller no longer wants the bytes: the transfer stops instead of running on.
    int cancelCallback = -1;
    if (cancel) {
        QPointer<QNetworkReply> watched = reply.get();
        cancelCallback = cancel->onCancel([watched] {
            if (watched)
                watched->abort();
        });
    }

    const auto received = std::make_shared<QByteArray>();
    const auto overLimit = std::make_shared<bool>(false);
    if (bodyLimit) {
        // Read as it arrives, so a link that streams without end is cut off at the limit instead
        // of filling memory.
        QNetworkReply *watched = reply.get();
        QObject::connect(watched, &QNetworkReply::readyRead, watched,
                         [watched, received, overLimit, limit = *bodyLimit] {
                             if (*overLimit)
                                 return;
                             received->append(watched->readAll());
                             if (received->size() > limit) {
                                 *overLimit = true;
                                 received->clear();
                                 watched->abort();
                             }
                         });
    }
    try {
        co_await replyFinished<AccountTransportErrors>(reply);
    } catch (...) {
        if (cancel)
            cancel->removeCallback(cancelCallback);
        throw;
    }
    if (cancel)
        cancel->removeCallback(cancelCallback);

    AccountExchange result;
    result.overLimit = *overLimit;
    if (!result.overLimit) {
        // An aborted or timed-out reply is closed; there is nothing left to read then.
        if (reply->isOpen())
            received->append(reply->readAll());
        result.body = std::move(*received);
        if (bodyLimit && result.body.size() > *bodyLimit) {
            result.overLimit = true;
            result.body.clear();
        }
    }
    result.transportFailed = isTransportFailure(reply->error());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    // The raw header: Qt's parsed Location refuses relative targets, which links may use.
    if (reply->hasRawHeader("Location"))
        result.location = request.url().resolved(
            QUrl::fromEncoded(reply->rawHeader("Location").trimmed(), QUrl::StrictMode));
    co_return result;
}

/// The request every call starts from: a 30-second silence limit, no cookies, no cache, no
/// redirects (a redirect would carry the bearer token, or the link's signature, somewhere the
/// caller did not check).
QNetworkRequest accountRequest(const QUrl &url, std::chrono::milliseconds timeout)
{
    return modelServiceRequest(url, timeout);
}

std::optional<QString> accountMessageText(const QByteArray &body)
{
    const QJsonValue json = parsedAccountAnswer(body);
    if (!json.isObject())
        return std::nullopt;
    std::optional<QString> error;
    std::optional<QString> message;
    if (!wire::optionalString(json.toObject(), "error", error)
        || !wire::optionalString(json.toObject(), "message", message))
        return std::nullopt;
    return message;
}

void setBearer(QNetworkRequest &request, const QString &accessToken)
{
    request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + accessToken.toUtf8());
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

/// {"id": brief.id, "brief": brief.brief}, a missing member sent as null.
QJsonObject briefMembers(const JSONValue &briefJSON, const QString &idKey)
{
    const auto memberOrNull = [&briefJSON](const QString &key) {
        const JSONValue *member = briefJSON.member(key);
        return member ? member->toQJson() : QJsonValue(QJsonValue::Null);
    };
    return {{idKey, memberOrNull(QStringLiteral("id"))},
            {QStringLiteral("brief"), memberOrNull(QStringLiteral("brief"))}};
}

} // namespace

QJsonValue parsedAccountAnswer(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue(QJsonValue::Undefined);
}

AccountError unexpectedAccountAnswer()
{
    return AccountError::server(QStringLiteral("Unexpected answer"));
}

std::optional<AccountClient::SignInRequestAnswer>
AccountClient::SignInRequestAnswer::fromJson(const QJsonValue &json)
{
    SignInRequestAnswer answer;
    if (!json.isObject()
        || !wire::optionalInteger(json.toObject(), "cooldownSeconds", answer.cooldownSeconds))
        return std::nullopt;
    return answer;
}

AccountClient::AccountClient(AccountConfig config, QNetworkAccessManager *session)
    : m_config(std::move(config))
    , m_session(session)
{
}

QCoro::Task<qint64> AccountClient::requestSignIn(QString email) const
{
    // Bodies are built before the co_await: g++ 12 miscompiles an initializer list inside a
    // co_await operand.
    const QJsonObject request{{QStringLiteral("email"), email},
                              {QStringLiteral("to"), QStringLiteral("app")}};
    const QByteArray body = co_await post(QStringLiteral("request-sign-in"), request, std::nullopt);
    co_return decoded<SignInRequestAnswer>(body).cooldownSeconds.value_or(60);
}

QCoro::Task<AccountSession> AccountClient::verifySignIn(QString tokenHash) const
{
    const QJsonObject request{{QStringLiteral("tokenHash"), tokenHash}};
    const QByteArray body = co_await post(QStringLiteral("verify-sign-in"), request, std::nullopt);
    co_return decoded<AccountSession>(body);
}

QCoro::Task<AccountSession> AccountClient::verifySignIn(QString email, QString code) const
{
    const QJsonObject request{{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    const QByteArray body = co_await post(QStringLiteral("verify-sign-in"), request, std::nullopt);
    co_return decoded<AccountSession>(body);
}

QCoro::Task<AccountSession> AccountClient::refreshSession(QString refreshToken) const
{
    const QJsonObject request{{QStringLiteral("refreshToken"), refreshToken}};
    const QByteArray body = co_await post(QStringLiteral("refresh-session"), request, std::nullopt);
    co_return decoded<AccountSession>(body);
}

QCoro::Task<QString> AccountClient::beginWorld(AccountSession session,
                                               std::optional<QString> claimedWorld,
                                               std::optional<AppWorldBrief> brief)
{
    QJsonObject request;
    if (claimedWorld)
        request.insert(QStringLiteral("claimedWorld"), *claimedWorld);
    // Only the brief's id and brief go out; the rest of its JSON stays here.
    if (brief && brief->json.objectValue())
        request.insert(QStringLiteral("world"), briefMembers(brief->json, QStringLiteral("id")));
    const QByteArray body = co_await post(QStringLiteral("begin-world"), request,
                                          session.accessToken);
    const QJsonValue answer = parsedAccountAnswer(body);
    if (!answer.isObject())
        throw unexpectedAccountAnswer();
    const QJsonValue token = answer.toObject().value(QStringLiteral("worldToken"));
    if (!token.isString())
        throw AccountError::server(QStringLiteral("No world token"));
    co_return token.toString();
}

QCoro::Task<AccountWorlds> AccountClient::claimWorlds(QString accessToken) const
{
    const QByteArray body = co_await post(QStringLiteral("claim-worlds"), QJsonObject(),
                                          accessToken);
    co_return decoded<AccountWorlds>(body);
}

QCoro::Task<AccountCapabilities> AccountClient::capabilities(QString accessToken) const
{
    const QByteArray body = co_await get(QStringLiteral("ai-proxy/capabilities"), accessToken);
    co_return decoded<AccountCapabilities>(body);
}

QCoro::Task<LibraryAnswer> AccountClient::library(LibraryOperation operation, QStringList names,
                                                  AccountSession session) const
{
    // Names go out joined as they are: the art library chooses them, and a comma in one reaches
    // the server as a separator.
    const QJsonObject request{{QStringLiteral("op"), rawValue(operation)},
                              {QStringLiteral("names"), names.join(QLatin1Char(','))}};
    const QByteArray body = co_await post(QStringLiteral("library"), request, session.accessToken);
    co_return decoded<LibraryAnswer>(body);
}

QCoro::Task<> AccountClient::upload(QByteArray bytes, QUrl url) const
{
    co_await transfer("PUT", std::move(url), std::move(bytes), QStringLiteral("Upload failed"));
}

QCoro::Task<QByteArray> AccountClient::download(QUrl url) const
{
    co_return co_await transfer("GET", std::move(url), {}, QStringLiteral("Download failed"));
}

QCoro::Task<QByteArray> AccountClient::download(QUrl url, CancelToken cancel) const
{
    co_return co_await transfer("GET", std::move(url), {}, QStringLiteral("Download failed"),
                                std::move(cancel));
}

QCoro::Task<bool> AccountClient::registerTouchUpWorld(JSONValue briefJSON,
                                                      AccountSession session) const
{
    if (!briefJSON.objectValue())
        co_return false;
    QNetworkRequest request = accountRequest(touchUpURL(QStringLiteral("register")),
                                             m_requestTimeout);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    setBearer(request, session.accessToken);
    try {
        const AccountExchange answer = co_await exchangeOnce(
            m_session, request, "POST",
            compactJson(briefMembers(briefJSON, QStringLiteral("world"))), std::nullopt);
        // 409: the server knows the world already, which is what registering wants.
        co_return answer.status && !answer.transportFailed
            && (isSuccess(*answer.status) || *answer.status == 409);
    } catch (const AccountError &) {
        co_return false;
    }
}

QCoro::Task<QByteArray> AccountClient::post(QString path, QJsonObject body,
                                            std::optional<QString> accessToken) const
{
    return send(std::move(path), "POST", compactJson(body), std::move(accessToken));
}

QCoro::Task<QByteArray> AccountClient::get(QString path, QString accessToken) const
{
    return send(std::move(path), "GET", std::nullopt, std::move(accessToken));
}

QCoro::Task<QByteArray> AccountClient::send(QString path, QByteArray method,
                                            std::optional<QByteArray> body,
                                            std::optional<QString> accessToken) const
{
    QNetworkRequest request = accountRequest(appendingPathComponents(m_config.functionsURL, {path}),
                                             m_requestTimeout);
    if (body)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (accessToken)
        setBearer(request, *accessToken);

    const AccountExchange answer = co_await exchangeOnce(m_session, request, method,
                                                         body.value_or(QByteArray()), std::nullopt);
    // A status is an answer even when the connection broke afterwards; only a success whose body
    // may be cut short, or no status at all, means nothing usable arrived.
    if (!answer.status || (isSuccess(*answer.status) && answer.transportFailed))
        throw AccountError::offline();
    if (isSuccess(*answer.status))
        co_return answer.body;

    const std::optional<QString> message = accountMessageText(answer.body);
    qCWarning(lcApp, "Account call %s failed: HTTP %d", qUtf8Printable(path), *answer.status);
    if (*answer.status == 409)
        throw AccountError::alreadyImported(
            message.value_or(QStringLiteral("This world is already in Brivel.")));
    if (*answer.status == 401)
        throw AccountError::signedOut();
    throw AccountError::server(
        message.value_or(QStringLiteral("Something went wrong. Please try again.")));
}

QCoro::Task<QByteArray> AccountClient::transfer(QByteArray method, QUrl url, QByteArray body,
                                                QString failureText,
                                                std::optional<CancelToken> cancel) const
{
    // Copied out first: the redirects are followed after suspensions, and the client may be a
    // copy its holder drops meanwhile.
    const QPointer<QNetworkAccessManager> session = m_session;
    const std::chrono::milliseconds timeout = m_requestTimeout;
    const bool isDownload = method == "GET";
    const std::optional<qint64> bodyLimit = isDownload ? std::optional<qint64>(m_downloadLimit)
                                                       : std::nullopt;
    for (int redirects = 0;; ++redirects) {
        // Links come from the server's answers; only https (or a loopback test server) is
        // fetched, so a link can neither reach a local file nor travel in the clear, and every
        // redirect hop is held to the same rule.
        if (!isSendableURL(url))
            throw AccountError::server(failureText);
        const AccountExchange answer = co_await exchangeOnce(session, accountRequest(url, timeout),
                                                             method, body, bodyLimit, cancel);
        if (answer.overLimit)
            throw AccountError::server(failureText);
        if (!answer.status) {
            if (answer.transportFailed)
                throw AccountError::offline();
            throw AccountError::server(failureText);
        }
        const int status = *answer.status;
        if (isSuccess(status)) {
            if (answer.transportFailed)
                throw AccountError::offline();
            co_return answer.body;
        }
        // An upload follows only the redirects that keep its method and bytes; 303 would turn
        // it into a GET.
        const bool follows = isDownload ? (status == 301 || status == 302 || status == 303
                                           || status == 307 || status == 308)
                                        : (status == 301 || status == 302 || status == 307
                                           || status == 308);
        if (!isRedirect(status) || !follows || !answer.location.isValid()
            || answer.location.isEmpty() || redirects == maxLinkRedirects)
            throw AccountError::server(failureText);
        url = answer.location;
    }
}

} // namespace brivel
