// SPDX-License-Identifier: MIT
#include "onboarding/launch/LaunchSetup.h"

#include "LaunchTestFakes.h"

#include "onboarding/launch/LoginItemSettings.h"
#include "foundation/Preferences.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace brivel;
using brivel::test::LaunchFakeLoginItem;
using brivel::test::LaunchRecordingTrash;

namespace {

class LaunchSetupTest : public test::TestHomeTest
{
protected:
    LaunchSetupTest()
    {
        QDir().mkpath(desktop());
        QDir().mkpath(apps());
        QDir().mkpath(otherApps());
        QDir().mkpath(m_home.root() + QStringLiteral("/Downloads"));
        test::writeFile(installedApp(), "[Desktop Entry]\n");
        test::writeFile(otherInstalledApp(), "[Desktop Entry]\n");
        test::writeFile(downloadedApp(), "binary");
    }

    QString desktop() const { return m_home.root() + QStringLiteral("/Desk"); }
    QString apps() const { return m_home.root() + QStringLiteral("/apps"); }
    QString otherApps() const { return m_home.root() + QStringLiteral("/more-apps"); }
    QString installedApp() const
    {
        return apps() + QStringLiteral("/com.quillforge.brivel.desktop");
    }
    QString otherInstalledApp() const
    {
        return otherApps() + QStringLiteral("/com.quillforge.brivel.desktop");
    }
    QString downloadedApp() const { return m_home.root() + QStringLiteral("/Downloads/brivel"); }
    QString onDesktop(const QString &name) const { return desktop() + QLatin1Char('/') + name; }

    std::unique_ptr<LaunchSetup> makeSetup(const QString &appPath)
    {
        m_loginItem = std::make_unique<LoginItemSettings>(
            std::make_unique<LaunchFakeLoginItem>(&m_loginCalls, m_loginOn));
        return std::make_unique<LaunchSetup>(m_loginItem.get(), &m_defaults, desktop(), appPath,
                                             m_trash, QStringList{apps(), otherApps()});
    }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    QList<bool> m_loginCalls;
    bool m_loginOn = false;
    std::unique_ptr<LoginItemSettings> m_loginItem;
    std::shared_ptr<LaunchRecordingTrash> m_trash = std::make_shared<LaunchRecordingTrash>();
};

TEST_F(LaunchSetupTest, OpensAtLoginAtOnceParksTheShortcutUntilInstalledThenFollowsMoves)
{
    {
        auto downloaded = makeSetup(downloadedApp());
        EXPECT_FALSE(downloaded->runAtLaunch());
        EXPECT_FALSE(m_defaults.contains(QStringLiteral("launch.lastAppPath")));
        downloaded->applyWelcomeChoices(true, true);
        // Open at login starts the program that runs now; the shortcut waits for the installed
        // entry.
        EXPECT_FALSE(m_defaults.contains(QStringLiteral("launch.pendingOpenAtLogin")));
        EXPECT_EQ(m_defaults.object(QStringLiteral("launch.pendingDesktopShortcut")),
                  QVariant(true));
        EXPECT_EQ(m_defaults.object(QStringLiteral("launch.welcomed")), QVariant(true));
        EXPECT_EQ(m_loginCalls, QList<bool>{true});
        EXPECT_TRUE(
            QDir(desktop()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    }
    m_loginOn = true; // the entry the welcome wrote
    {
        auto installed = makeSetup(installedApp());
        EXPECT_FALSE(installed->runAtLaunch());
        EXPECT_EQ(m_loginCalls, QList<bool>{true});
        EXPECT_TRUE(m_loginItem->isEnabled());
        EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("Brivel"))).symLinkTarget(), installedApp());
        EXPECT_TRUE(installed->hasDesktopShortcut());
        EXPECT_FALSE(m_defaults.contains(QStringLiteral("launch.pendingOpenAtLogin")));
        EXPECT_FALSE(m_defaults.contains(QStringLiteral("launch.pendingDesktopShortcut")));
        EXPECT_EQ(m_defaults.string(QStringLiteral("launch.lastAppPath")), installedApp());
    }
    m_loginOn = true;
    {
        // Moved to another applications folder: the login item is registered for the new place,
        // and the shortcut (now pointing at the old place) is re-pointed.
        auto moved = makeSetup(otherInstalledApp());
        EXPECT_FALSE(moved->hasDesktopShortcut());
        EXPECT_TRUE(moved->runAtLaunch());
        EXPECT_EQ(m_loginCalls, (QList<bool>{true, true}));
        EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("Brivel"))).symLinkTarget(),
                  otherInstalledApp());
        EXPECT_TRUE(moved->hasDesktopShortcut());
    }
    m_defaults.set(QStringLiteral("launch.pendingOpenAtLogin"), false);
    {
        auto again = makeSetup(otherInstalledApp());
        EXPECT_FALSE(again->runAtLaunch());
        EXPECT_EQ(m_loginCalls, (QList<bool>{true, true, false}));
        EXPECT_FALSE(m_loginItem->isEnabled());
    }
}

TEST_F(LaunchSetupTest, AnsweringTheWelcomeInstalledAppliesBothChoicesAtOnce)
{
    m_loginOn = true;
    auto setup = makeSetup(installedApp());
    setup->applyWelcomeChoices(false, false);
    EXPECT_EQ(m_loginCalls, QList<bool>{false});
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("launch.pendingOpenAtLogin")));
    EXPECT_EQ(m_defaults.object(QStringLiteral("launch.welcomed")), QVariant(true));
    EXPECT_FALSE(setup->findDesktopShortcut());
}

TEST_F(LaunchSetupTest, AnyLinkToTheAppIsTheShortcutAndOffTrashesOnlyTheFirst)
{
    ASSERT_TRUE(QFile::link(installedApp(), onDesktop(QStringLiteral("My App"))));
    ASSERT_TRUE(QFile::link(installedApp(), onDesktop(QStringLiteral("Zed"))));
    auto setup = makeSetup(installedApp());
    EXPECT_TRUE(setup->hasDesktopShortcut());
    setup->addDesktopShortcut(true);
    EXPECT_FALSE(QFileInfo(onDesktop(QStringLiteral("Brivel"))).isSymLink());

    QSignalSpy changed(setup.get(), &LaunchSetup::hasDesktopShortcutChanged);
    setup->addDesktopShortcut(false);
    EXPECT_EQ(m_trash->trashed, QStringList{QStringLiteral("My App")});
    EXPECT_FALSE(setup->hasDesktopShortcut());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QFileInfo(onDesktop(QStringLiteral("Zed"))).isSymLink());
}

TEST_F(LaunchSetupTest, TheAppsOwnFileOnTheDesktopIsNeverItsShortcut)
{
    const QString app = onDesktop(QStringLiteral("brivel"));
    test::writeFile(app, "binary");
    auto setup = makeSetup(app);
    EXPECT_FALSE(setup->hasDesktopShortcut());
    EXPECT_FALSE(setup->findDesktopShortcut());
    setup->addDesktopShortcut(false);
    EXPECT_TRUE(m_trash->trashed.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(app));
}

TEST_F(LaunchSetupTest, AFileNamedBrivelIsKeptAndTheAddFailsVisibly)
{
    test::writeFile(onDesktop(QStringLiteral("Brivel")), "mine");
    auto setup = makeSetup(installedApp());
    EXPECT_FALSE(setup->hasDesktopShortcut());
    test::LogCapture capture;
    QSignalSpy messages(setup.get(), &LaunchSetup::messageChanged);
    setup->addDesktopShortcut(true);
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("Brivel"))), QByteArray("mine"));
    EXPECT_EQ(setup->message(), QStringLiteral("Couldn't add the shortcut to your desktop."));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(setup->hasDesktopShortcut());
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Desktop shortcut failed: "), QStringLiteral("App")));
    EXPECT_FALSE(capture.contains(m_home.root()));

    // A repair passes it over as well.
    setup->repairDesktopShortcut();
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("Brivel"))), QByteArray("mine"));
}

TEST_F(LaunchSetupTest, RepairRepointsAStaleOrDanglingBrivelLinkOnly)
{
    ASSERT_TRUE(QFile::link(otherInstalledApp(), onDesktop(QStringLiteral("Brivel"))));
    ASSERT_TRUE(QFile::link(otherInstalledApp(), onDesktop(QStringLiteral("Other"))));
    auto setup = makeSetup(installedApp());
    setup->repairDesktopShortcut();
    EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("Brivel"))).symLinkTarget(), installedApp());
    EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("Other"))).symLinkTarget(), otherInstalledApp());
    EXPECT_TRUE(setup->hasDesktopShortcut());
    EXPECT_EQ(QDir(desktop()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                        | QDir::System),
              (QStringList{QStringLiteral("Brivel"), QStringLiteral("Other")}));

    QFile::remove(onDesktop(QStringLiteral("Brivel")));
    ASSERT_TRUE(
        QFile::link(m_home.root() + QStringLiteral("/gone"), onDesktop(QStringLiteral("Brivel"))));
    setup->addDesktopShortcut(true);
    EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("Brivel"))).symLinkTarget(), installedApp());
    EXPECT_EQ(setup->message(), std::nullopt);
}

TEST_F(LaunchSetupTest, AnApplicationsFolderIsAPathNotATextPrefix)
{
    struct Case
    {
        const char *name;
        QString appPath;
        bool installed;
    };
    const Case cases[] = {
        {"in the first folder", installedApp(), true},
        {"in the second folder", otherInstalledApp(), true},
        {"deeper inside", apps() + QStringLiteral("/brivel/com.quillforge.brivel.desktop"), true},
        {"dotted into the folder", m_home.root() + QStringLiteral("/Downloads/../apps/x.desktop"),
         true},
        {"a sibling whose name starts the same", apps() + QStringLiteral("-old/x.desktop"), false},
        {"dotted out of the folder", apps() + QStringLiteral("/../Downloads/brivel"), false},
        {"downloaded", downloadedApp(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeSetup(c.appPath)->isInApplicationsFolder(), c.installed);
    }
}

TEST(LaunchSetupArgumentsTest, ReadsTheLaunchWishAndTheLoginItemStart)
{
    const QString key = QStringLiteral("-BrivelLaunchWish");
    EXPECT_EQ(LaunchSetup::launchWish(
                  {QStringLiteral("brivel"), key, QStringLiteral("  a cozy cabin \n")}),
              QStringLiteral("a cozy cabin"));
    EXPECT_EQ(LaunchSetup::launchWish({QStringLiteral("brivel"), key, QStringLiteral("   ")}),
              std::nullopt);
    EXPECT_EQ(LaunchSetup::launchWish({QStringLiteral("brivel"), key}), std::nullopt);
    EXPECT_EQ(LaunchSetup::launchWish({QStringLiteral("brivel")}), std::nullopt);

    EXPECT_TRUE(LaunchSetup::launchedAsLoginItem(
        {QStringLiteral("brivel"), QStringLiteral("--launched-as-login-item")}));
    EXPECT_FALSE(LaunchSetup::launchedAsLoginItem({QStringLiteral("brivel")}));
}

} // namespace
