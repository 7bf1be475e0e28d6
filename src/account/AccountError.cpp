// SPDX-License-Identifier: MIT
#include "account/AccountError.h"

namespace brivel {

namespace {

Error::Kind accountErrorKind(AccountError::Code code)
{
    switch (code) {
    case AccountError::Code::offline:
        return Error::Kind::Network;
    case AccountError::Code::notConfigured:
        return Error::Kind::Invalid;
    case AccountError::Code::server:
    case AccountError::Code::alreadyImported:
    case AccountError::Code::signedOut:
        break;
    }
    return Error::Kind::Api;
}

QString accountUserText(AccountError::Code code, const QString &text)
{
    switch (code) {
    case AccountError::Code::server:
    case AccountError::Code::alreadyImported:
        return text;
    case AccountError::Code::notConfigured:
        return QStringLiteral("Accounts aren't available in this build.");
    case AccountError::Code::signedOut:
        return QStringLiteral("Please sign in again.");
    case AccountError::Code::offline:
        break;
    }
    return QStringLiteral("You're offline. Brivel will try again when you're back.");
}

} // namespace

AccountError::AccountError(Code code, const QString &text)
    : Error(accountErrorKind(code), accountUserText(code, text))
    , m_code(code)
    , m_text(text)
{
}

AccountError AccountError::server(const QString &text)
{
    return AccountError(Code::server, text);
}

AccountError AccountError::alreadyImported(const QString &text)
{
    return AccountError(Code::alreadyImported, text);
}

AccountError AccountError::notConfigured()
{
    return AccountError(Code::notConfigured, {});
}

AccountError AccountError::signedOut()
{
    return AccountError(Code::signedOut, {});
}

AccountError AccountError::offline()
{
    return AccountError(Code::offline, {});
}

QString AccountError::description() const
{
    switch (m_code) {
    case Code::server:
        return QStringLiteral("server(\"%1\")").arg(m_text);
    case Code::alreadyImported:
        return QStringLiteral("alreadyImported(\"%1\")").arg(m_text);
    case Code::notConfigured:
        return QStringLiteral("notConfigured");
    case Code::signedOut:
        return QStringLiteral("signedOut");
    case Code::offline:
        break;
    }
    return QStringLiteral("offline");
}

} // namespace brivel
