// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"

#include <QString>

namespace brivel {

/// Every failure of a video request. Equal when the same code with equal payloads. The client
/// shows no text itself; callers turn each code into a notice of their own.
class LivingVideoError : public Error
{
public:
    enum class Code {
        Rejected,        // message: a non-2xx status not listed below
        Server,          // status: 500 to 599 other than 503
        Network,         // message: the transport failure's description (not a time-out)
        InvalidResponse, // message: the request could not be encoded or the answer not used
        Unavailable,     // no proxy endpoint, the route failed, or 503
        Unauthorized,    // 401 or 403
        RateLimited,     // 429 other than an exhausted quota
        QuotaExhausted,  // 429 saying the service's quota is used up
        Timeout,         // the request timed out
    };

    static LivingVideoError rejected(const QString &message);
    static LivingVideoError server(int status);
    static LivingVideoError network(const QString &description);
    static LivingVideoError invalidResponse(const QString &message);
    static LivingVideoError unavailable();
    static LivingVideoError unauthorized();
    static LivingVideoError rateLimited();
    static LivingVideoError quotaExhausted();
    static LivingVideoError timeout();

    Code code() const { return m_code; }
    /// The text of rejected, network and invalidResponse; empty for the others.
    const QString &message() const { return m_message; }
    /// The HTTP status of server; 0 for the others.
    int status() const { return m_status; }

    /// Server errors, network failures, rate limits and time-outs may pass on a second attempt.
    bool isRetryable() const;
    /// The case and its payload, for logs: e.g. `server(500)`, `network("...")`.
    QString description() const;

    friend bool operator==(const LivingVideoError &a, const LivingVideoError &b);

private:
    LivingVideoError(Code code, int status, const QString &message);

    Code m_code;
    int m_status = 0;
    QString m_message;
};

} // namespace brivel
