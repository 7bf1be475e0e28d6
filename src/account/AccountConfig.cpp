// SPDX-License-Identifier: MIT
#include "account/AccountConfig.h"

#include "ai/AIProxyEndpoint.h"
#include "foundation/BundleInfo.h"

#include <QRegularExpression>

namespace brivel {

namespace {

std::optional<QUrl> urlWithScheme(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

// The scheme and host of a link exactly as written. QUrl lower-cases both while parsing, and a
// link to "BRIVEL://AUTH-CALLBACK" is not one this app issued.
struct RawSchemeAndHost
{
    QString scheme;
    std::optional<QString> host;
};

std::optional<RawSchemeAndHost> rawSchemeAndHost(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    RawSchemeAndHost parts{text.left(colon), std::nullopt};
    const QString rest = text.mid(colon + 1);
    if (!rest.startsWith(QLatin1String("//")))
        return parts;
    QString authority = rest.mid(2);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0)
        authority.remove(0, at + 1);
    // A port follows the last ":" unless the host is a bracketed IPv6 literal.
    if (const qsizetype portColon = authority.lastIndexOf(QLatin1Char(':'));
        portColon >= 0 && !authority.endsWith(QLatin1Char(']')))
        authority.truncate(portColon);
    parts.host = authority;
    return parts;
}

} // namespace

std::optional<AccountConfig> AccountConfig::fromBundle(const BundleInfo &bundle)
{
    const std::optional<QUrl> functionsURL = urlWithScheme(
        bundle.string(QStringLiteral("BrivelFunctionsURL")));
    // Every call carries the e-mail, the sign-in code or the bearer token: nothing goes to a
    // server that is not https (plain http only to this machine, for tests and local servers).
    if (!functionsURL || !isSendableURL(*functionsURL))
        return std::nullopt;
    const std::optional<QString> urlScheme = bundle.string(QStringLiteral("BrivelURLScheme"));
    if (!urlScheme || urlScheme->isEmpty())
        return std::nullopt;
    return AccountConfig{*functionsURL, *urlScheme,
                         urlWithScheme(bundle.string(QStringLiteral("BrivelSiteURL")))};
}

bool AccountConfig::isAuthCallback(const QString &url) const
{
    if (!QUrl(url, QUrl::StrictMode).isValid())
        return false;
    const std::optional<RawSchemeAndHost> parts = rawSchemeAndHost(url);
    return parts && parts->scheme == urlScheme && parts->host
           && *parts->host == QLatin1String("auth-callback");
}

} // namespace brivel
