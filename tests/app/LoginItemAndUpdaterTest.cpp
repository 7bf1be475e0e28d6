// SPDX-License-Identifier: MIT
#include "app/shell/AppUpdater.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "foundation/BundleInfo.h"
#include "foundation/Error.h"
#include "platform/autostart/AutostartEntry.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using Status = LoginItemControlling::Status;

const QString kAddFailed = QStringLiteral("Couldn't add Brivel to your login items.");
const QString kRemoveFailed = QStringLiteral("Couldn't remove Brivel from your login items.");

// A login item whose status after each call is scripted, and that can be told to fail.
class FakeLoginItem final : public LoginItemControlling
{
public:
    Status status() const override { return m_status; }
    void setEnabled(bool enabled) override
    {
        calls.append(enabled);
        if (statusAfter)
            m_status = *statusAfter;
        if (fails)
            throw Error(Error::Kind::FileSystem, QStringLiteral("denied"));
    }

    Status m_status = Status::NotRegistered;
    std::optional<Status> statusAfter;
    bool fails = false;
    QList<bool> calls;
};

struct Switch
{
    std::unique_ptr<LoginItemSettings> settings;
    FakeLoginItem *item;
};

Switch makeSwitch(Status initial)
{
    auto item = std::make_unique<FakeLoginItem>();
    item->m_status = initial;
    FakeLoginItem *raw = item.get();
    return {std::make_unique<LoginItemSettings>(std::move(item)), raw};
}

TEST(LoginItemSettingsTest, StartsFromTheStatusWithoutAMessage)
{
    const std::pair<Status, bool> cases[] = {{Status::NotRegistered, false},
                                             {Status::Enabled, true}};
    for (const auto &[status, enabled] : cases) {
        SCOPED_TRACE(static_cast<int>(status));
        const Switch s = makeSwitch(status);
        EXPECT_EQ(s.settings->isEnabled(), enabled);
        EXPECT_EQ(s.settings->message(), std::nullopt);
    }
}

TEST(LoginItemSettingsTest, SetsStateAndMessageFromWhatTheServiceReports)
{
    const struct
    {
        const char *name;
        Status before;
        bool enable;
        Status after;
        bool fails;
        bool wantEnabled;
        std::optional<QString> wantMessage;
    } cases[] = {
        {"enable", Status::NotRegistered, true, Status::Enabled, false, true, std::nullopt},
        {"disable", Status::Enabled, false, Status::NotRegistered, false, false, std::nullopt},
        {"enable fails", Status::NotRegistered, true, Status::NotRegistered, true, false,
         kAddFailed},
        {"disable fails", Status::Enabled, false, Status::Enabled, true, true, kRemoveFailed},
        {"enable fails halfway", Status::NotRegistered, true, Status::Enabled, true, true,
         kAddFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Switch s = makeSwitch(c.before);
        s.item->statusAfter = c.after;
        s.item->fails = c.fails;
        QSignalSpy enabledSpy(s.settings.get(), &LoginItemSettings::isEnabledChanged);
        QSignalSpy messageSpy(s.settings.get(), &LoginItemSettings::messageChanged);

        s.settings->setEnabled(c.enable);
        EXPECT_EQ(s.item->calls, QList<bool>{c.enable});
        EXPECT_EQ(s.settings->isEnabled(), c.wantEnabled);
        EXPECT_EQ(s.settings->message(), c.wantMessage);
        const bool changed = c.wantEnabled != LoginItemSettings::isEnabledStatus(c.before);
        EXPECT_EQ(enabledSpy.count(), changed ? 1 : 0);
        EXPECT_EQ(messageSpy.count(), c.wantMessage ? 1 : 0);
    }
}

TEST(LoginItemSettingsTest, ASuccessClearsAnEarlierMessageAndRefreshFollowsTheService)
{
    Switch s = makeSwitch(Status::NotRegistered);
    s.item->fails = true;
    s.settings->setEnabled(true);
    ASSERT_EQ(s.settings->message(), kAddFailed);

    QSignalSpy messageSpy(s.settings.get(), &LoginItemSettings::messageChanged);
    s.settings->setEnabled(true); // the same failure again: nothing to publish
    EXPECT_EQ(messageSpy.count(), 0);

    s.item->fails = false;
    s.item->statusAfter = Status::NotRegistered;
    s.settings->setEnabled(false);
    EXPECT_EQ(s.settings->message(), std::nullopt);
    EXPECT_EQ(messageSpy.count(), 1);

    QSignalSpy enabledSpy(s.settings.get(), &LoginItemSettings::isEnabledChanged);
    s.item->m_status = Status::Enabled; // changed elsewhere
    s.settings->refresh();
    s.settings->refresh();
    EXPECT_TRUE(s.settings->isEnabled());
    EXPECT_EQ(enabledSpy.count(), 1);
}

class MainAppLoginItemTest : public test::TestHomeTest
{};

TEST_F(MainAppLoginItemTest, IsAnAutostartEntryRunningThisExecutable)
{
    const QString executable = m_home.root() + QStringLiteral("/bin/my brivel");
    MainAppLoginItem item(executable);
    AutostartEntry entry(MainAppLoginItem::entryFileName());
    EXPECT_EQ(entry.path(),
              m_home.configHome() + QStringLiteral("/autostart/com.quillforge.brivel.desktop"));
    EXPECT_EQ(item.status(), Status::NotRegistered);

    test::LogCapture capture;
    item.setEnabled(true);
    EXPECT_EQ(item.status(), Status::Enabled);
    EXPECT_EQ(entry.execArguments(),
              (QStringList{executable, QStringLiteral("--launched-as-login-item")}));
    EXPECT_TRUE(capture.contains(QStringLiteral("Open at Login on"), QStringLiteral("App")));

    item.setEnabled(false);
    EXPECT_EQ(item.status(), Status::NotRegistered);
    EXPECT_FALSE(QFile::exists(entry.path()));
    EXPECT_TRUE(capture.contains(QStringLiteral("Open at Login off"), QStringLiteral("App")));
}

TEST_F(MainAppLoginItemTest, AFailedRegistrationReachesTheSwitchAsItsMessage)
{
    // A file where the autostart folder should be: the entry cannot be written.
    QDir().mkpath(m_home.configHome());
    QFile blocker(AutostartEntry::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto item = std::make_unique<MainAppLoginItem>(QStringLiteral("/usr/bin/brivel"));
    EXPECT_THROW(item->setEnabled(true), Error);
    test::LogCapture capture;
    LoginItemSettings settings(std::move(item));
    settings.setEnabled(true);
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_EQ(settings.message(), kAddFailed);
    EXPECT_FALSE(capture.contains(QStringLiteral("Open at Login on")));
}

BundleInfo bundle(const QJsonObject &values)
{
    return BundleInfo(values, QProcessEnvironment());
}

const QString kKey = QStringLiteral("nGv0m0cYJ8mRzWcVtVbqVY6k4Hq5oYzU2bq0FhQe7gI=");

TEST(AppUpdaterTest, NeedsAnExactlyHttpsFeedAndAKey)
{
    const QString feed = QStringLiteral("SUFeedURL");
    const QString key = QStringLiteral("SUPublicEDKey");
    const struct
    {
        const char *name;
        QJsonObject values;
        bool configured;
    } cases[] = {
        {"https feed and key", {{feed, "https://up.example.com/feed.xml"}, {key, kKey}}, true},
        {"http feed", {{feed, "http://up.example.com/feed.xml"}, {key, kKey}}, false},
        {"HTTPS in capitals", {{feed, "HTTPS://up.example.com/feed.xml"}, {key, kKey}}, false},
        {"Https mixed case", {{feed, "Https://up.example.com/feed.xml"}, {key, kKey}}, false},
        {"empty key", {{feed, "https://up.example.com/feed.xml"}, {key, ""}}, false},
        {"missing key", {{feed, "https://up.example.com/feed.xml"}}, false},
        {"key not a text", {{feed, "https://up.example.com/feed.xml"}, {key, 1}}, false},
        {"feed not a URL", {{feed, "https://bad host/feed.xml"}, {key, kKey}}, false},
        {"feed text not a URL", {{feed, "updates, please"}, {key, kKey}}, false},
        {"feed not a text", {{feed, 443}, {key, kKey}}, false},
        {"no feed", {{key, kKey}}, false},
        {"nothing", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppUpdater::updatesConfigured(bundle(c.values)), c.configured);
    }

    const QProcessEnvironment noEnvironment;
    QProcessEnvironment overridden;
    overridden.insert(feed, QStringLiteral("http://downgraded.example.com/appcast.xml"));
    const QJsonObject configured{{feed, "https://updates.example.com/appcast.xml"}, {key, kKey}};
    EXPECT_FALSE(AppUpdater::updatesConfigured(BundleInfo(configured, overridden)));
    EXPECT_EQ(AppUpdater::configuration(BundleInfo(configured, noEnvironment)),
              (UpdateConfiguration{QUrl(QStringLiteral("https://updates.example.com/appcast.xml")),
                                   kKey}));
}

class FakeUpdater final : public UpdaterControlling
{
public:
    explicit FakeUpdater(int *checks)
        : m_checks(checks)
    {
    }
    void checkForUpdates() override { ++*m_checks; }

private:
    int *m_checks;
};

TEST(AppUpdaterTest, HasAControllerOnlyWhenConfiguredAndOneCanBeMade)
{
    const QJsonObject configured{{"SUFeedURL", "https://updates.example.com/appcast.xml"},
                                 {"SUPublicEDKey", kKey}};
    const QJsonObject insecure{{"SUFeedURL", "http://updates.example.com/appcast.xml"},
                               {"SUPublicEDKey", kKey}};
    int made = 0;
    int checks = 0;
    const AppUpdater::ControllerFactory factory =
        [&made, &checks](const UpdateConfiguration &configuration) {
            ++made;
            EXPECT_EQ(configuration.publicEdKey, kKey);
            return std::make_unique<FakeUpdater>(&checks);
        };
    const QString off = QStringLiteral("Updates: off for this build");

    for (const auto &[name, values, withFactory] : {std::tuple{"not configured", insecure, true},
                                                    std::tuple{"no updater", configured, false}}) {
        SCOPED_TRACE(name);
        test::LogCapture capture;
        AppUpdater updater(bundle(values), withFactory ? factory : nullptr);
        EXPECT_FALSE(updater.hasController());
        updater.checkForUpdates(); // nothing to ask, nothing happens
        EXPECT_EQ(capture.lines().count(), 1);
        EXPECT_TRUE(capture.contains(off, QStringLiteral("App")));
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(checks, 0);

    test::LogCapture capture;
    AppUpdater updater(bundle(configured), factory);
    ASSERT_TRUE(updater.hasController());
    updater.checkForUpdates();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(capture.contains(off));
}

} // namespace
} // namespace brivel
