// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountCapabilities.h"
#include "account/AccountConfig.h"
#include "account/AccountError.h"
#include "account/AccountSession.h"
#include "account/AccountWorlds.h"
#include "account/AppWorldBrief.h"
#include "account/LibraryAnswer.h"
#include "ai/AccountAIServices.h"
#include "foundation/CancelToken.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace brivel {

/// The one place the app talks to the account server: JSON requests to the configured functions
/// URL with a path appended, answers decoded into the account's records. Holds no session:
/// callers pass the token or the session into each call.
///
/// Every operation throws only AccountError (registerTouchUpWorld() never throws). A status
/// outside 2xx is an answer: 401 → signedOut, 409 → alreadyImported(message or "This world is
/// already in Brivel."), else server(message or "Something went wrong. Please try again."), with
/// the one log line "Account call <path> failed: HTTP <n>"; a 2xx body that does not decode is
/// server("Unexpected answer"), unlogged. Only a request that got no HTTP answer is offline.
/// Requests time out after 30 s of silence, keep no cookies or cache, follow no redirects and
/// never ignore TLS errors; nothing secret (token, link, e-mail) is ever logged.
///
/// A cheap value: copies share the network session. Call it on the session's thread; calls may
/// run at once. A call made after the session is gone, or in flight when it goes, is offline.
class AccountClient final : public AccountAIServices
{
public:
    /// The answer of "request-sign-in".
    struct SignInRequestAnswer
    {
        std::optional<qint64> cooldownSeconds;
        static std::optional<SignInRequestAnswer> fromJson(const QJsonValue &json);
    };

    /// `session` is not owned; the composition root keeps it for the whole run.
    AccountClient(AccountConfig config, QNetworkAccessManager *session);

    const AccountConfig &config() const { return m_config; }
    QUrl functionsURL() const override { return m_config.functionsURL; }

    /// How long a request may stay silent before it fails (30 s).
    std::chrono::milliseconds requestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }
    /// The largest body download() accepts (512 MiB); a longer one fails with "Download failed".
    qint64 downloadLimit() const { return m_downloadLimit; }
    void setDownloadLimit(qint64 bytes) { m_downloadLimit = bytes; }

    /// POSTs {"email", "to": "app"} to "request-sign-in" (the e-mail as given). Answers the
    /// seconds before another code may be asked for: the answer's "cooldownSeconds", else 60.
    QCoro::Task<qint64> requestSignIn(QString email) const;
    /// "verify-sign-in" with the token hash of a sign-in link.
    QCoro::Task<AccountSession> verifySignIn(QString tokenHash) const;
    /// "verify-sign-in" with the e-mail and the code the user typed.
    QCoro::Task<AccountSession> verifySignIn(QString email, QString code) const;
    /// "refresh-session": a new session for the refresh token.
    QCoro::Task<AccountSession> refreshSession(QString refreshToken) const;
    /// "begin-world" under the session's token: {"claimedWorld"?, "world"?: {"id", "brief"}}
    /// ("world" only for a brief whose JSON is an object). Answers the "worldToken" text;
    /// server("No world token") when the answer lacks a string one.
    QCoro::Task<QString> beginWorld(AccountSession session, std::optional<QString> claimedWorld,
                                    std::optional<AppWorldBrief> brief) override;
    /// "claim-worlds" with an empty object under `accessToken`.
    QCoro::Task<AccountWorlds> claimWorlds(QString accessToken) const;
    /// GET "ai-proxy/capabilities" under `accessToken`.
    QCoro::Task<AccountCapabilities> capabilities(QString accessToken) const;
    /// "library" under the session's token: {"op", "names": the names joined with ","}.
    QCoro::Task<LibraryAnswer> library(LibraryOperation operation, QStringList names,
                                       AccountSession session) const;

    /// PUTs `bytes` to a signed link, without any token. server("Upload failed") for a link that
    /// is not https (http only to loopback), a status outside 2xx, a non-HTTP answer or more than
    /// 5 redirects (each hop checked like the link); offline when no answer came.
    QCoro::Task<> upload(QByteArray bytes, QUrl url) const;
    /// GETs a signed link or a world's art link, without any token: the body bytes. Fails like
    /// upload() with "Download failed", which also ends a body beyond downloadLimit().
    QCoro::Task<QByteArray> download(QUrl url) const;
    /// The same, stopped when `cancel` is cancelled: the transfer is aborted and the call fails
    /// offline (also at once when it was cancelled before it started).
    QCoro::Task<QByteArray> download(QUrl url, CancelToken cancel) const;
    /// Registers a world for touch-ups: POST {"world": json.id, "brief": json.brief} to
    /// touchUpURL("register") under the session's token. True for 2xx and 409 (already
    /// registered); false for anything else, and at once, without a request, when `briefJSON` is
    /// not an object. Never throws; logs nothing.
    QCoro::Task<bool> registerTouchUpWorld(JSONValue briefJSON, AccountSession session) const;

    /// The generic calls: POST `body` to `path` (with the bearer token when given), or GET `path`
    /// with it. Answer the body of a 2xx answer; other outcomes as the class comment says.
    QCoro::Task<QByteArray> post(QString path, QJsonObject body,
                                 std::optional<QString> accessToken) const;
    QCoro::Task<QByteArray> get(QString path, QString accessToken) const;

    /// `body` decoded by T::fromJson; server("Unexpected answer") when it is not such JSON.
    template<typename T>
    static T decoded(const QByteArray &body);

private:
    QCoro::Task<QByteArray> send(QString path, QByteArray method, std::optional<QByteArray> body,
                                 std::optional<QString> accessToken) const;
    QCoro::Task<QByteArray> transfer(QByteArray method, QUrl url, QByteArray body,
                                     QString failureText,
                                     std::optional<CancelToken> cancel = std::nullopt) const;

    AccountConfig m_config;
    QPointer<QNetworkAccessManager> m_session;
    std::chrono::milliseconds m_requestTimeout{30'000};
    qint64 m_downloadLimit = qint64(512) * 1024 * 1024;
};

/// The JSON of a body, or an undefined value when the body is not one JSON document.
QJsonValue parsedAccountAnswer(const QByteArray &body);
AccountError unexpectedAccountAnswer();

template<typename T>
T AccountClient::decoded(const QByteArray &body)
{
    std::optional<T> value = T::fromJson(parsedAccountAnswer(body));
    if (!value)
        throw unexpectedAccountAnswer();
    return std::move(*value);
}

} // namespace brivel
