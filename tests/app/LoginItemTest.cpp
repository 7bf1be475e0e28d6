// SPDX-License-Identifier: MIT
#include "onboarding/launch/LoginItemSettings.h"
#include "foundation/Error.h"
#include "platform/autostart/AutostartEntry.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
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

} // namespace
} // namespace brivel
