// SPDX-License-Identifier: MIT
#include "account/AccountConfig.h"
#include "foundation/BundleInfo.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace brivel {

namespace {

std::optional<AccountConfig> configOf(const QJsonObject &info)
{
    return AccountConfig::fromBundle(BundleInfo(info));
}

QJsonObject infoWith(const QJsonValue &functionsURL,
                     const QJsonValue &scheme = QStringLiteral("brivel"),
                     const QJsonValue &siteURL = QJsonValue::Undefined)
{
    QJsonObject info;
    if (!functionsURL.isUndefined())
        info.insert(QStringLiteral("BrivelFunctionsURL"), functionsURL);
    if (!scheme.isUndefined())
        info.insert(QStringLiteral("BrivelURLScheme"), scheme);
    if (!siteURL.isUndefined())
        info.insert(QStringLiteral("BrivelSiteURL"), siteURL);
    return info;
}

struct ConfigCase
{
    const char *name;
    QJsonObject info;
    bool configured;
};

TEST(AccountConfigReading, NeedsAUsableFunctionsURLAndScheme)
{
    const ConfigCase cases[] = {
        {"https", infoWith(QStringLiteral("https://account.example/functions/v1")), true},
        {"loopback_http", infoWith(QStringLiteral("http://127.0.0.1:54321/fn")), true},
        {"no_scheme", infoWith(QStringLiteral("account.example/functions/v1")), false},
        {"spaces", infoWith(QStringLiteral("   ")), false},
        {"empty", infoWith(QStringLiteral("")), false},
        {"missing", infoWith(QJsonValue::Undefined), false},
        {"not_a_string", infoWith(42), false},
        // The calls carry e-mails, codes and bearer tokens: never in the clear, never elsewhere.
        {"plain_http", infoWith(QStringLiteral("http://example.org")), false},
        {"other_scheme", infoWith(QStringLiteral("ftp://example.org/fn")), false},
        {"empty_url_scheme", infoWith(QStringLiteral("https://a.example"), QStringLiteral("")),
         false},
        {"missing_url_scheme", infoWith(QStringLiteral("https://a.example"), QJsonValue::Undefined),
         false},
        {"url_scheme_not_a_string", infoWith(QStringLiteral("https://a.example"), true), false},
    };
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(configOf(c.info).has_value(), c.configured);
    }
}

TEST(AccountConfigReading, KeepsTheValuesAsWrittenAndTheSiteURLOnlyWhenUsable)
{
    const std::optional<AccountConfig> config = configOf(
        infoWith(QStringLiteral("https://account.example/functions/v1"),
                 QStringLiteral("Brivel-App"), QStringLiteral("https://brivel.example/")));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->functionsURL, QUrl(QStringLiteral("https://account.example/functions/v1")));
    EXPECT_EQ(config->urlScheme, "Brivel-App");
    EXPECT_EQ(config->siteURL, QUrl(QStringLiteral("https://brivel.example/")));

    for (const QJsonValue &site : {QJsonValue(12345), QJsonValue(QStringLiteral("brivel.example")),
                                   QJsonValue(QJsonValue::Undefined)}) {
        const std::optional<AccountConfig> withoutSite = configOf(
            infoWith(QStringLiteral("https://a.example"), QStringLiteral("brivel"), site));
        ASSERT_TRUE(withoutSite);
        EXPECT_FALSE(withoutSite->siteURL);
    }
}

TEST(AccountConfigReading, TheEnvironmentOverridesTheBundle)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("BrivelFunctionsURL"),
                       QStringLiteral("https://other.example/fn"));
    const std::optional<AccountConfig> config = AccountConfig::fromBundle(
        BundleInfo(infoWith(QStringLiteral("http://example.org")), environment));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->functionsURL.host(), "other.example");
}

TEST(AccountConfigEquality, ComparesEveryFieldIncludingTheSiteURL)
{
    const AccountConfig a{QUrl(QStringLiteral("https://a.example/fn")), QStringLiteral("brivel"),
                          std::nullopt};
    AccountConfig b = a;
    EXPECT_EQ(a, b);
    b.siteURL = QUrl(QStringLiteral("https://brivel.example"));
    EXPECT_NE(a, b);
}

TEST(AccountAuthCallback, MatchesSchemeAndHostExactlyAsWritten)
{
    const AccountConfig config{QUrl(QStringLiteral("https://a.example/fn")),
                               QStringLiteral("brivel"), std::nullopt};
    const std::pair<const char *, bool> cases[] = {
        {"brivel://auth-callback?token_hash=abc", true},
        {"brivel://auth-callback/any/path?x=1#frag", true},
        {"brivel://auth-callback", true},
        {"brivel://AUTH-CALLBACK?token_hash=abc", false},
        {"Brivel://auth-callback?token_hash=abc", false},
        {"BRIVEL://auth-callback", false},
        {"other://auth-callback", false},
        {"brivel://auth-callback.example.org", false},
        {"brivel://auth%2Dcallback", false},
        {"brivel:auth-callback", false},
        {"brivel:///auth-callback", false},
        {"auth-callback", false},
        {"", false},
    };
    for (const auto &[url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(config.isAuthCallback(QString::fromUtf8(url)), expected);
    }
}

} // namespace

} // namespace brivel
