// SPDX-License-Identifier: MIT
#include "ai/AnthropicError.h"

namespace brivel {

namespace {

Error::Kind errorKind(AnthropicError::Code code)
{
    switch (code) {
    case AnthropicError::Code::Network:
        return Error::Kind::Network;
    case AnthropicError::Code::Timeout:
        return Error::Kind::Timeout;
    default:
        return Error::Kind::Api;
    }
}

const char *codeName(AnthropicError::Code code)
{
    switch (code) {
    case AnthropicError::Code::Network:
        return "network";
    case AnthropicError::Code::RateLimited:
        return "rateLimited";
    case AnthropicError::Code::Authentication:
        return "authentication";
    case AnthropicError::Code::Server:
        return "server";
    case AnthropicError::Code::InvalidRequest:
        return "invalidRequest";
    case AnthropicError::Code::InvalidResponse:
        return "invalidResponse";
    case AnthropicError::Code::MissingAPIKey:
        return "missingAPIKey";
    case AnthropicError::Code::Timeout:
        return "timeout";
    case AnthropicError::Code::Overloaded:
        return "overloaded";
    }
    return "unknown";
}

QString describe(AnthropicError::Code code, int status, const QString &message,
                 const std::optional<double> &retryAfter)
{
    const QString name = QString::fromLatin1(codeName(code));
    switch (code) {
    case AnthropicError::Code::Network:
    case AnthropicError::Code::Authentication:
    case AnthropicError::Code::InvalidResponse:
        return QStringLiteral("%1(\"%2\")").arg(name, message);
    case AnthropicError::Code::Server:
    case AnthropicError::Code::InvalidRequest:
        return QStringLiteral("%1(%2, \"%3\")").arg(name).arg(status).arg(message);
    case AnthropicError::Code::RateLimited:
        return retryAfter ? QStringLiteral("%1(retryAfter: %2)").arg(name).arg(*retryAfter)
                          : QStringLiteral("%1(retryAfter: none)").arg(name);
    default:
        return name;
    }
}

} // namespace

AnthropicError::AnthropicError(Code code, int status, const QString &message,
                               std::optional<double> retryAfter)
    : Error(errorKind(code),
            message.isEmpty() ? describe(code, status, message, retryAfter) : message)
    , m_code(code)
    , m_status(status)
    , m_message(message)
    , m_retryAfter(retryAfter)
{
}

AnthropicError AnthropicError::network(const QString &description)
{
    return AnthropicError(Code::Network, 0, description, std::nullopt);
}

AnthropicError AnthropicError::rateLimited(std::optional<double> retryAfter)
{
    return AnthropicError(Code::RateLimited, 0, {}, retryAfter);
}

AnthropicError AnthropicError::authentication(const QString &message)
{
    return AnthropicError(Code::Authentication, 0, message, std::nullopt);
}

AnthropicError AnthropicError::server(int status, const QString &message)
{
    return AnthropicError(Code::Server, status, message, std::nullopt);
}

AnthropicError AnthropicError::invalidRequest(int status, const QString &message)
{
    return AnthropicError(Code::InvalidRequest, status, message, std::nullopt);
}

AnthropicError AnthropicError::invalidResponse(const QString &message)
{
    return AnthropicError(Code::InvalidResponse, 0, message, std::nullopt);
}

AnthropicError AnthropicError::missingAPIKey()
{
    return AnthropicError(Code::MissingAPIKey, 0, {}, std::nullopt);
}

AnthropicError AnthropicError::timeout()
{
    return AnthropicError(Code::Timeout, 0, {}, std::nullopt);
}

AnthropicError AnthropicError::overloaded()
{
    return AnthropicError(Code::Overloaded, 0, {}, std::nullopt);
}

bool AnthropicError::isRetryable() const
{
    switch (m_code) {
    case Code::Network:
    case Code::RateLimited:
    case Code::Server:
    case Code::Timeout:
    case Code::Overloaded:
        return true;
    default:
        return false;
    }
}

QString AnthropicError::description() const
{
    return describe(m_code, m_status, m_message, m_retryAfter);
}

bool operator==(const AnthropicError &a, const AnthropicError &b)
{
    return a.m_code == b.m_code && a.m_status == b.m_status && a.m_message == b.m_message
           && a.m_retryAfter == b.m_retryAfter;
}

} // namespace brivel
