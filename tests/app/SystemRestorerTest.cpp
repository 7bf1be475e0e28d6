// SPDX-License-Identifier: MIT
#include "app/shell/SystemRestorer.h"

#include "app/AppComposition.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "app/takeover/CrashRestoreHelper.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "support/FakeHostSettings.h"
#include "desktop/layer/DesktopLayerController.h"
#include "foundation/Error.h"
#include "foundation/Preferences.h"
#include "onboarding/launch/LaunchSetup.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/trash/FreedesktopTrash.h"
#include "support/Await.h"
#include "support/FakeDesktopLayerDisplays.h"
#include "support/FakePrompter.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace brivel {
namespace {

using test::FakePrompter;

// Answers after a real suspension, as moving a bundle to the Trash does.
QCoro::Task<bool> answerLater(bool moved)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    co_return moved;
}

class SystemRestorerTest : public test::TestHomeTest
{
protected:
    SystemRestorer &restorer()
    {
        const auto step = [this](const char *name) {
            return [this, name] { m_calls.append(QString::fromLatin1(name)); };
        };
        SystemRestoreSteps restore{step("restoreAppleDock"), step("restoreFinderIcons"),
                                   step("hideDesktopLayer"), step("restoreFolderIcons"),
                                   [this] { return m_leftToRestore; }};
        UninstallSteps uninstall{step("removeLoginItem"),
                                 step("removeDockTile"),
                                 step("removeDesktopShortcut"),
                                 step("removeRestoreAgent"),
                                 [this] {
                                     m_calls.append(QStringLiteral("trashApp"));
                                     return answerLater(m_trashMoves);
                                 },
                                 step("quit")};
        m_restorer = std::make_unique<SystemRestorer>(restore, uninstall, m_prompter);
        return *m_restorer;
    }

    const QStringList m_restoreOrder{
        QStringLiteral("restoreAppleDock"), QStringLiteral("restoreFinderIcons"),
        QStringLiteral("restoreFolderIcons"), QStringLiteral("hideDesktopLayer")};
    const QStringList m_removals{QStringLiteral("removeLoginItem"),
                                 QStringLiteral("removeDockTile"),
                                 QStringLiteral("removeDesktopShortcut")};

    FakePrompter m_prompter;
    QStringList m_calls;
    bool m_leftToRestore = false;
    bool m_trashMoves = true;
    std::unique_ptr<SystemRestorer> m_restorer;
};

TEST_F(SystemRestorerTest, DecliningEitherConfirmationChangesNothing)
{
    m_prompter.confirms = false;
    test::LogCapture log;
    EXPECT_FALSE(restorer().confirmAndRestore());
    EXPECT_FALSE(test::await(restorer().uninstall()));
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    ASSERT_EQ(m_prompter.requests.size(), 2);
    EXPECT_EQ(m_prompter.requests[0].title, QStringLiteral("Restore this computer?"));
    EXPECT_EQ(m_prompter.requests[0].confirmTitle, QStringLiteral("Restore"));
    EXPECT_EQ(m_prompter.requests[1].title, QStringLiteral("Uninstall Brivel?"));
    EXPECT_EQ(m_prompter.requests[1].confirmTitle, QStringLiteral("Uninstall"));
    EXPECT_TRUE(m_prompter.requests[1].message.contains(
        QStringLiteral("the file manager\u2019s desktop icons")));
    EXPECT_FALSE(m_prompter.offeredDontAskAgain);
}

TEST_F(SystemRestorerTest, RestoreRunsTheFourStepsInOrderAndLogs)
{
    test::LogCapture log;
    EXPECT_TRUE(restorer().confirmAndRestore());
    EXPECT_EQ(m_calls, m_restoreOrder);
    EXPECT_TRUE(log.contains(QStringLiteral("Restored this computer"), QStringLiteral("App")));
    EXPECT_EQ(m_prompter.requests, QList<ConfirmationRequest>{SystemRestorer::restoreRequest()});
}

TEST_F(SystemRestorerTest, UninstallRunsEveryStepInOrderThenQuits)
{
    test::LogCapture log;
    EXPECT_TRUE(test::await(restorer().uninstall()));
    EXPECT_EQ(m_calls, (m_restoreOrder + m_removals
                        + QStringList{QStringLiteral("removeRestoreAgent"),
                                      QStringLiteral("trashApp"), QStringLiteral("quit")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Uninstalled Brivel"), QStringLiteral("App")));
    EXPECT_EQ(m_prompter.requests, QList<ConfirmationRequest>{SystemRestorer::uninstallRequest()});
}

TEST_F(SystemRestorerTest, AFailedTrashMoveIsToldAndTheAppStaysOpen)
{
    m_trashMoves = false;
    test::LogCapture log;
    EXPECT_FALSE(test::await(restorer().uninstall()));
    EXPECT_EQ(m_calls,
              (m_restoreOrder + m_removals
               + QStringList{QStringLiteral("removeRestoreAgent"), QStringLiteral("trashApp")}));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not move Brivel to the Trash")));
    EXPECT_FALSE(log.contains(QStringLiteral("Uninstalled Brivel")));
    ASSERT_EQ(m_prompter.requests.size(), 2);
    EXPECT_EQ(m_prompter.requests[1].title,
              QStringLiteral("Brivel couldn\u2019t move itself to the Trash"));
    EXPECT_EQ(m_prompter.requests[1].confirmTitle, QStringLiteral("OK"));
}

// Regression: a restore step that failed left its record, yet the uninstall removed the restore
// agent and trashed the app, leaving the system Dock hidden with nothing left to give it back.
TEST_F(SystemRestorerTest, ASettingLeftToRestoreKeepsTheAgentAndTheApp)
{
    m_leftToRestore = true;
    test::LogCapture log;
    EXPECT_TRUE(restorer().confirmAndRestore());
    EXPECT_FALSE(log.contains(QStringLiteral("Restored this computer")));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not restore everything")));

    m_calls.clear();
    m_prompter.requests.clear();
    EXPECT_FALSE(test::await(restorer().uninstall()));
    EXPECT_EQ(m_calls, m_restoreOrder + m_removals); // no agent removal, no trash, no quit
    EXPECT_EQ(m_prompter.requests,
              (QList<ConfirmationRequest>{SystemRestorer::uninstallRequest(),
                                          SystemRestorer::restoreIncompleteRequest()}));
    EXPECT_FALSE(log.contains(QStringLiteral("Uninstalled Brivel")));
}

// A login item that mirrors one on/off flag the test owns.
class SwitchLoginItem final : public LoginItemControlling
{
public:
    explicit SwitchLoginItem(bool *enabled)
        : m_enabled(enabled)
    {
    }
    Status status() const override { return *m_enabled ? Status::Enabled : Status::NotRegistered; }
    void setEnabled(bool enabled) override { *m_enabled = enabled; }

private:
    bool *m_enabled;
};

class FakeRestoreAgent final : public RestoreHelperService
{
public:
    Status status() const override { return enabled ? Status::Enabled : Status::NotRegistered; }
    void registerService() override { enabled = true; }
    void unregisterService() override { enabled = false; }

    bool enabled = true;
};

class RestorerCompositionTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<SystemRestorer> makeRestorer()
    {
        return AppComposition::makeRestorer(AppComposition::RestorerParts{
            .takeover = m_takeover,
            .defaults = m_defaults,
            .loginItem = m_loginItem,
            .restoreAgent = m_agent,
            .prompter = m_prompter,
            .bundlePath = m_bundlePath,
            .bundleIdentifier = QStringLiteral("com.quillforge.brivel"),
            .trash = m_trash,
            .quit = [this] { ++m_quits; },
            .desktopLayer = &m_desktopLayer,
            .launchSetup = &m_launchSetup,
        });
    }

    QVariant dockValue(const QString &key) const { return m_domains.copyValue(kDock, key); }

    const QString kDock = QStringLiteral("com.apple.dock");
    QString makeBundle()
    {
        QDir().mkpath(QFileInfo(m_bundlePath).path());
        QFile bundle(m_bundlePath);
        EXPECT_TRUE(bundle.open(QIODevice::WriteOnly));
        return m_bundlePath;
    }
    bool bundleTrashed() const
    {
        return !QFile::exists(m_bundlePath)
               && QFile::exists(m_home.dataHome()
                                + QStringLiteral("/Trash/files/com.quillforge.brivel.desktop"));
    }

    const QString m_bundlePath = m_home.root()
                                 + QStringLiteral("/apps/com.quillforge.brivel.desktop");

    FakePreferenceDomains m_domains;
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    // A desktop running Plank and xfdesktop, whose settings a test may make refuse writes.
    test::FakeHostSettings *m_hostSettings = nullptr;
    SystemTakeover m_takeover{m_defaults,
                              [this] {
                                  auto settings = test::FakeHostSettings::plankAndXfdesktop();
                                  m_hostSettings = settings.get();
                                  return settings;
                              }(),
                              test::FakeHostSettings::plankAndXfdesktopSession()};
    bool m_loginItemEnabled = true;
    LoginItemSettings m_loginItem{std::make_unique<SwitchLoginItem>(&m_loginItemEnabled)};
    FakeRestoreAgent m_agent;
    FakePrompter m_prompter;
    FreedesktopTrash m_trash{m_home.dataHome() + QStringLiteral("/Trash")};
    int m_quits = 0;
    test::FakeDesktopLayerDisplays m_displays;
    DesktopLayerController m_desktopLayer{m_displays, nullptr, nullptr, nullptr, m_defaults};
    // Not the user's Desktop, which a hosted run must never touch.
    const QString m_desktop = m_home.root() + QStringLiteral("/Desk");
    LaunchSetup m_launchSetup{
        &m_loginItem, &m_defaults, m_desktop, m_bundlePath,
        std::make_shared<FreedesktopTrash>(m_home.dataHome() + QStringLiteral("/Trash"))};
};

TEST_F(RestorerCompositionTest, UninstallGivesTheSystemBackAndRemovesWhatTheAppRegistered)
{
    ASSERT_TRUE(m_takeover.dock().hide());
    m_defaults.set(QStringLiteral("desktopLayer.userHiddenForWorld"), true);
    // Brivel's launcher in Plank's dock beside one of the user's.
    const QString launchers = m_home.configHome() + QStringLiteral("/plank/dock1/launchers");
    QDir().mkpath(launchers);
    const auto writeItem = [&launchers](const QString &name, const QString &entry) {
        QFile item(launchers + QLatin1Char('/') + name);
        EXPECT_TRUE(item.open(QIODevice::WriteOnly));
        item.write("[PlankDockItemPreferences]\nLauncher=file://" + entry.toUtf8() + '\n');
    };
    writeItem(QStringLiteral("com.quillforge.brivel.dockitem"), m_bundlePath);
    writeItem(QStringLiteral("firefox.dockitem"),
              QStringLiteral("/usr/share/applications/firefox.desktop"));

    makeBundle();
    QDir().mkpath(m_desktop);
    m_launchSetup.addDesktopShortcut(true);
    ASSERT_TRUE(m_launchSetup.findDesktopShortcut());
    m_desktopLayer.start(false);
    ASSERT_TRUE(m_desktopLayer.isLayerVisible());
    auto restorer = makeRestorer();
    EXPECT_TRUE(test::await(restorer->uninstall()));
    EXPECT_FALSE(m_launchSetup.hasDesktopShortcut());
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return !QFileInfo(m_desktop + QStringLiteral("/Brivel")).isSymLink(); }));
    EXPECT_FALSE(m_desktopLayer.isLayerVisible());
    EXPECT_FALSE(m_takeover.dock().isHiddenByBrivel());
    EXPECT_FALSE(dockValue(QStringLiteral("autohide")).isValid()); // the user never had one
    EXPECT_FALSE(CrashRestoreHelper::isRestoreAgentNeeded(m_defaults));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("desktopLayer.userHiddenForWorld")));
    EXPECT_EQ(m_defaults.object(QStringLiteral("desktopLayer.macRestored")), QVariant(true));
    EXPECT_FALSE(m_loginItemEnabled);
    EXPECT_EQ(QDir(launchers).entryList(QDir::Files),
              QStringList{QStringLiteral("firefox.dockitem")});
    EXPECT_TRUE(m_agent.enabled); // a hosted run leaves the restore agent alone
    EXPECT_TRUE(bundleTrashed());
    EXPECT_EQ(m_quits, 1);
}

TEST_F(RestorerCompositionTest, TheRestoreAgentIsRemovedOnlyOutsideAHostedRun)
{
    auto restorer = makeRestorer();
    restorer->uninstallSteps().removeRestoreAgent();
    EXPECT_TRUE(m_agent.enabled);
    m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
    restorer->uninstallSteps().removeRestoreAgent();
    EXPECT_FALSE(m_agent.enabled);
}

TEST_F(RestorerCompositionTest, TrashAppAnswersWhetherTheBundleMoved)
{
    auto restorer = makeRestorer();
    makeBundle();
    EXPECT_TRUE(test::await(restorer->uninstallSteps().trashApp()));
    EXPECT_TRUE(bundleTrashed());
    // Gone already: the Trash cannot take it.
    EXPECT_FALSE(test::await(restorer->uninstallSteps().trashApp()));
}

// Regression: with the Dock's settings not written back, uninstalling used to drop the restore
// agent and trash the app anyway, leaving the Dock hidden with nothing left to give it back.
TEST_F(RestorerCompositionTest, ADockThatCannotBeRestoredKeepsTheAgentAndTheApp)
{
    m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt); // so the agent step would really run
    ASSERT_TRUE(m_takeover.dock().hide());
    for (const QString &setting : m_hostSettings->values.keys())
        m_hostSettings->refused.insert(setting);
    makeBundle();

    auto restorer = makeRestorer();
    EXPECT_FALSE(test::await(restorer->uninstall()));
    EXPECT_TRUE(m_takeover.dock().isHiddenByBrivel());
    EXPECT_TRUE(CrashRestoreHelper::isRestoreAgentNeeded(m_defaults));
    EXPECT_TRUE(m_agent.enabled);
    EXPECT_TRUE(QFile::exists(m_bundlePath));
    EXPECT_EQ(m_quits, 0);
    EXPECT_EQ(m_prompter.requests.last(), SystemRestorer::restoreIncompleteRequest());
}

} // namespace
} // namespace brivel
