// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace brivel {

class BundleInfo;

/// Where the account server is and how sign-in links come back to the app. Read from the
/// bundle; without one the app has no account at all.
struct AccountConfig
{
    QUrl functionsURL; // every call's path is appended to it; https (http only to loopback)
    QString urlScheme; // the scheme sign-in links use, exactly as written
    std::optional<QUrl> siteURL; // the product's website

    friend bool operator==(const AccountConfig &, const AccountConfig &) = default;

    /// Reads "BrivelFunctionsURL", "BrivelURLScheme" and "BrivelSiteURL" (a value that is not a
    /// string counts as missing). None when the functions URL is missing, empty, has no scheme or
    /// is not https (http is accepted only to a loopback host), or the scheme is missing or empty.
    /// A site URL that is not a URL with a scheme is left out. Nothing is trimmed or logged.
    static std::optional<AccountConfig> fromBundle(const BundleInfo &bundle);

    /// True when `url` (the link's text as it arrived) has exactly this scheme and the host
    /// "auth-callback", both compared as written, case included; path and query are not looked at.
    bool isAuthCallback(const QString &url) const;
};

} // namespace brivel
