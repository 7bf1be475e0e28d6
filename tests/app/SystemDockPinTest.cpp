// SPDX-License-Identifier: MIT
#include "dock/hostdock/SystemDockPin.h"
#include "platform/hostdesktop/HostDockLaunchers.h"
#include "support/FakeHostSettings.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kId = QStringLiteral("com.quillforge.brivel");

// Brivel's launcher in Plank's item files, in a home of the test's own; what Plank does with
// them is watched against the real Plank in the X display tests.
class SystemDockPinTest : public test::TestHomeTest
{
protected:
    QString launchers(const QString &dock = QStringLiteral("dock1")) const
    {
        return m_home.configHome() + QStringLiteral("/plank/%1/launchers").arg(dock);
    }
    // An installed entry whose file name is not the bundle identifier: a dock names it by its
    // own desktop-file id.
    QString writeEntry(const QString &folder, const QString &fileName = kId + ".desktop") const
    {
        QDir().mkpath(folder);
        QFile entry(folder + QLatin1Char('/') + fileName);
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Brivel\nExec=true\n");
        return entry.fileName();
    }
    void writeItem(const QString &dock, const QString &file, const QByteArray &text) const
    {
        QDir().mkpath(launchers(dock));
        QFile item(launchers(dock) + QLatin1Char('/') + file);
        EXPECT_TRUE(item.open(QIODevice::WriteOnly));
        item.write(text);
    }
    QByteArray item(const QString &file, const QString &dock = QStringLiteral("dock1")) const
    {
        QFile item(launchers(dock) + QLatin1Char('/') + file);
        return item.open(QIODevice::ReadOnly) ? item.readAll() : QByteArray();
    }
    QStringList items(const QString &dock = QStringLiteral("dock1")) const
    {
        return QDir(launchers(dock)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QByteArray launcherText(const QString &entry)
    {
        return "Launcher=" + QUrl::fromLocalFile(entry).toString(QUrl::FullyEncoded).toUtf8();
    }

    test::FakeHostSettings m_settings;
    const HostDesktopSession m_plank{{}, {}, {QStringLiteral("plank")}};
};

TEST_F(SystemDockPinTest, PinsOnceIntoTheDockThatRunsAndSaysWhatWasDone)
{
    const QString entry = writeEntry(m_home.root() + QStringLiteral("/Brivel Apps"),
                                     QStringLiteral("brivel-build.desktop"));
    // Nothing runs that keeps a list: nothing is written and the log says so.
    {
        HostDockLaunchers none(m_settings, HostDesktopSession{});
        test::LogCapture log;
        EXPECT_FALSE(SystemDockPin::pinInSystemDock(none, entry, kId));
        EXPECT_TRUE(log.contains(QStringLiteral("Found no dock list to pin Brivel in"),
                                 QStringLiteral("Dock")));
        EXPECT_FALSE(QFileInfo::exists(m_home.configHome() + QStringLiteral("/plank")));
    }

    HostDockLaunchers plank(m_settings, m_plank);
    writeItem(QStringLiteral("dock1"), QStringLiteral("web.dockitem"),
              "[PlankDockItemPreferences]\nLauncher=file:///usr/share/applications/web.desktop\n");
    {
        test::LogCapture log;
        EXPECT_TRUE(SystemDockPin::pinInSystemDock(plank, entry, kId));
        EXPECT_TRUE(log.contains(
            QStringLiteral("Pinned Brivel in the desktop's own dock: Plank's dock items")));
    }
    EXPECT_EQ(items(), (QStringList{QStringLiteral("brivel-build.dockitem"),
                                    QStringLiteral("web.dockitem")}));
    EXPECT_EQ(item(QStringLiteral("brivel-build.dockitem")),
              "[PlankDockItemPreferences]\n" + launcherText(entry) + '\n');
    EXPECT_TRUE(item(QStringLiteral("brivel-build.dockitem")).contains("Brivel%20Apps"));
    {
        test::LogCapture log;
        EXPECT_FALSE(SystemDockPin::pinInSystemDock(plank, entry, kId));
        EXPECT_TRUE(log.contains(QStringLiteral("Brivel is already pinned in Plank's dock items")));
    }
    EXPECT_EQ(items().size(), 2);
}

TEST_F(SystemDockPinTest, AWriteThatFailsIsReportedAsNotPinned)
{
    const QString entry = writeEntry(m_home.dataHome() + QStringLiteral("/applications"));
    // Where Plank's launchers folder should be, a file: no item can be written there.
    QDir().mkpath(QFileInfo(launchers()).path());
    QFile blocker(launchers());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    HostDockLaunchers plank(m_settings, m_plank);
    test::LogCapture log;
    EXPECT_FALSE(SystemDockPin::pinInSystemDock(plank, entry, kId));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not pin Brivel in Plank's dock items")));
    EXPECT_FALSE(log.contains(QStringLiteral("Pinned Brivel")));
}

TEST_F(SystemDockPinTest, AnItemOfAnotherAppUnderTheAppsNameIsLeftAlone)
{
    const QString entry = writeEntry(m_home.dataHome() + QStringLiteral("/applications"));
    const QByteArray others = "[PlankDockItemPreferences]\nLauncher=file:///opt/other.desktop\n";
    writeItem(QStringLiteral("dock1"), kId + ".dockitem", others);
    HostDockLaunchers plank(m_settings, m_plank);
    EXPECT_EQ(plank.pin(HostLauncher{entry, kId}), HostDockLaunchers::Change::Written);
    EXPECT_EQ(item(kId + ".dockitem"), others);
    EXPECT_EQ(item(kId + "-2.dockitem"),
              "[PlankDockItemPreferences]\n" + launcherText(entry) + '\n');
}

TEST_F(SystemDockPinTest, RepointsOnlyALauncherThatNamesTheAppAndKeepsItsOtherLines)
{
    const QString entry = writeEntry(m_home.dataHome() + QStringLiteral("/applications"));
    HostDockLaunchers plank(m_settings, m_plank);
    // The user took the launcher out: moving the entry does not bring it back.
    SystemDockPin::repointSystemDockTile(plank, entry, kId);
    EXPECT_TRUE(items().isEmpty());

    writeItem(QStringLiteral("dock1"), QStringLiteral("mine.dockitem"),
              "[PlankDockItemPreferences]\nLauncher=file:///usr/share/applications/" + kId.toUtf8()
                  + ".desktop\nPinned=true\n");
    {
        test::LogCapture log;
        SystemDockPin::repointSystemDockTile(plank, entry, kId);
        EXPECT_TRUE(log.contains(
            QStringLiteral("Pointed Brivel's launcher in Plank's dock items at its new place")));
    }
    EXPECT_EQ(item(QStringLiteral("mine.dockitem")),
              "[PlankDockItemPreferences]\n" + launcherText(entry) + "\nPinned=true\n");
    EXPECT_EQ(items(), QStringList{QStringLiteral("mine.dockitem")});
}

TEST_F(SystemDockPinTest, UninstallTakesTheAppOutOfEveryPlankDockAndKeepsTheRest)
{
    const QString entry = writeEntry(m_home.dataHome() + QStringLiteral("/applications"));
    const QByteArray web =
        "[PlankDockItemPreferences]\nLauncher=file:///usr/share/applications/web.desktop\n";
    writeItem(QStringLiteral("dock1"), QStringLiteral("web.dockitem"), web);
    writeItem(QStringLiteral("dock1"), kId + ".dockitem",
              "[PlankDockItemPreferences]\n" + launcherText(entry) + '\n');
    // In a second dock, by path alone, under a name of the user's choosing.
    writeItem(QStringLiteral("dock2"), QStringLiteral("b.dockitem"),
              "[PlankDockItemPreferences]\nLauncher=" + entry.toUtf8() + '\n');
    writeItem(QStringLiteral("dock2"), QStringLiteral("docklet.dockitem"),
              "[PlankDockItemPreferences]\nLauncher=docklet://trash\n");

    // Whatever runs now: the entry was pinned under another session's dock.
    HostDockLaunchers none(m_settings, HostDesktopSession{});
    {
        test::LogCapture log;
        SystemDockPin::removeFromSystemDock(none, entry, kId);
        EXPECT_TRUE(
            log.contains(QStringLiteral("Took Brivel's launcher out of the desktop's dock")));
    }
    EXPECT_EQ(items(), QStringList{QStringLiteral("web.dockitem")});
    EXPECT_EQ(item(QStringLiteral("web.dockitem")), web);
    EXPECT_EQ(items(QStringLiteral("dock2")), QStringList{QStringLiteral("docklet.dockitem")});
    EXPECT_EQ(none.remove(HostLauncher{entry, kId}), HostDockLaunchers::Change::Unchanged);
}

} // namespace
} // namespace brivel
