// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"

#include <QString>

#include <optional>

namespace brivel {

/// Every failure of a Messages call. Equal when the same code with equal payloads. The payload
/// texts are what callers show or log; `userMessage()` is the payload text (or description()).
class AnthropicError : public Error
{
public:
    enum class Code {
        Network,         // text: the transport failure's description (not a time-out)
        RateLimited,     // retryAfter: seconds the service asked to wait, when it said
        Authentication,  // text: 401/403 message, or no account session on the proxied route
        Server,          // status, message: 500 to 599 other than 529
        InvalidRequest,  // status, message: any other non-2xx; status 0 before sending
        InvalidResponse, // text
        MissingAPIKey,   // direct route and no key
        Timeout,         // the transfer timed out
        Overloaded,      // 529
    };

    static AnthropicError network(const QString &description);
    static AnthropicError rateLimited(std::optional<double> retryAfter);
    static AnthropicError authentication(const QString &message);
    static AnthropicError server(int status, const QString &message);
    static AnthropicError invalidRequest(int status, const QString &message);
    static AnthropicError invalidResponse(const QString &message);
    static AnthropicError missingAPIKey();
    static AnthropicError timeout();
    static AnthropicError overloaded();

    Code code() const { return m_code; }
    /// The text of network, authentication, server, invalidRequest and invalidResponse; empty
    /// for the others.
    const QString &message() const { return m_message; }
    /// The HTTP status of server and invalidRequest; 0 for the others.
    int status() const { return m_status; }
    const std::optional<double> &retryAfter() const { return m_retryAfter; }

    /// Network failures, time-outs, rate limits, server errors and overload may pass on retry.
    bool isRetryable() const;
    /// The case and its payload, for logs: e.g. `server(503, "HTTP 503")`.
    QString description() const;

    friend bool operator==(const AnthropicError &a, const AnthropicError &b);

private:
    AnthropicError(Code code, int status, const QString &message, std::optional<double> retryAfter);

    Code m_code;
    int m_status = 0;
    QString m_message;
    std::optional<double> m_retryAfter;
};

} // namespace brivel
