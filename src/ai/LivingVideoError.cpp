// SPDX-License-Identifier: MIT
#include "ai/LivingVideoError.h"

namespace brivel {

namespace {

Error::Kind errorKind(LivingVideoError::Code code)
{
    switch (code) {
    case LivingVideoError::Code::Network:
        return Error::Kind::Network;
    case LivingVideoError::Code::Timeout:
        return Error::Kind::Timeout;
    default:
        return Error::Kind::Api;
    }
}

const char *codeName(LivingVideoError::Code code)
{
    switch (code) {
    case LivingVideoError::Code::Rejected:
        return "rejected";
    case LivingVideoError::Code::Server:
        return "server";
    case LivingVideoError::Code::Network:
        return "network";
    case LivingVideoError::Code::InvalidResponse:
        return "invalidResponse";
    case LivingVideoError::Code::Unavailable:
        return "unavailable";
    case LivingVideoError::Code::Unauthorized:
        return "unauthorized";
    case LivingVideoError::Code::RateLimited:
        return "rateLimited";
    case LivingVideoError::Code::QuotaExhausted:
        return "quotaExhausted";
    case LivingVideoError::Code::Timeout:
        return "timeout";
    }
    return "unknown";
}

QString describe(LivingVideoError::Code code, int status, const QString &message)
{
    const QString name = QString::fromLatin1(codeName(code));
    switch (code) {
    case LivingVideoError::Code::Rejected:
    case LivingVideoError::Code::Network:
    case LivingVideoError::Code::InvalidResponse:
        return QStringLiteral("%1(\"%2\")").arg(name, message);
    case LivingVideoError::Code::Server:
        return QStringLiteral("%1(%2)").arg(name).arg(status);
    default:
        return name;
    }
}

} // namespace

LivingVideoError::LivingVideoError(Code code, int status, const QString &message)
    : Error(errorKind(code), describe(code, status, message))
    , m_code(code)
    , m_status(status)
    , m_message(message)
{
}

LivingVideoError LivingVideoError::rejected(const QString &message)
{
    return LivingVideoError(Code::Rejected, 0, message);
}

LivingVideoError LivingVideoError::server(int status)
{
    return LivingVideoError(Code::Server, status, {});
}

LivingVideoError LivingVideoError::network(const QString &description)
{
    return LivingVideoError(Code::Network, 0, description);
}

LivingVideoError LivingVideoError::invalidResponse(const QString &message)
{
    return LivingVideoError(Code::InvalidResponse, 0, message);
}

LivingVideoError LivingVideoError::unavailable()
{
    return LivingVideoError(Code::Unavailable, 0, {});
}

LivingVideoError LivingVideoError::unauthorized()
{
    return LivingVideoError(Code::Unauthorized, 0, {});
}

LivingVideoError LivingVideoError::rateLimited()
{
    return LivingVideoError(Code::RateLimited, 0, {});
}

LivingVideoError LivingVideoError::quotaExhausted()
{
    return LivingVideoError(Code::QuotaExhausted, 0, {});
}

LivingVideoError LivingVideoError::timeout()
{
    return LivingVideoError(Code::Timeout, 0, {});
}

bool LivingVideoError::isRetryable() const
{
    switch (m_code) {
    case Code::Server:
    case Code::Network:
    case Code::RateLimited:
    case Code::Timeout:
        return true;
    default:
        return false;
    }
}

QString LivingVideoError::description() const
{
    return describe(m_code, m_status, m_message);
}

bool operator==(const LivingVideoError &a, const LivingVideoError &b)
{
    return a.m_code == b.m_code && a.m_status == b.m_status && a.m_message == b.m_message;
}

} // namespace brivel
