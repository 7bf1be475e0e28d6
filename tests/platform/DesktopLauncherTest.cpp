// SPDX-License-Identifier: MIT
#include "platform/workspace/DesktopLauncher.h"

#include "DesktopEntryFolders.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DesktopLauncherTest : public test::TestHomeTest
{
protected:
    void SetUp() override { test::DesktopEntryFolders::instance().apply(m_home); }

    QString launcher(const QString &name, const QByteArray &contents)
    {
        const QString path = m_home.home() + QStringLiteral("/Desktop/") + name;
        test::writeFile(path, contents);
        return path;
    }
};

TEST_F(DesktopLauncherTest, ReadsApplicationsAndLinksInTheUsersLanguageAndNothingElse)
{
    m_home.setEnv("LANGUAGE", QByteArray("de"));
    const QString tool = launcher(
        QStringLiteral("Caja.desktop"),
        "[Desktop "
        "Entry]\nType=Application\nName=Files\nName[de]=Dateien\nIcon=system-file-manager\n"
        "Exec=/no/such/program\n");
    const QString site = launcher(
        QStringLiteral("site.desktop"),
        "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n");
    EXPECT_EQ(DesktopLauncher::read(tool), (DesktopLauncher{DesktopLauncher::Kind::Application,
                                                            QStringLiteral("Dateien"),
                                                            QStringLiteral("system-file-manager"),
                                                            {}}))
        << "read although its program is not installed";
    EXPECT_EQ(DesktopLauncher::read(site),
              (DesktopLauncher{DesktopLauncher::Kind::Link,
                               QStringLiteral("Site"),
                               {},
                               QUrl(QStringLiteral("https://example.org/"))}));
    m_home.setEnv("LANGUAGE", QByteArray("fr"));
    EXPECT_EQ(DesktopLauncher::read(tool)->name, QStringLiteral("Files"));

    const QString folder = m_home.home() + QStringLiteral("/Desktop/folder.desktop");
    QDir().mkpath(folder);
    for (const QString &path :
         {launcher(QStringLiteral("dir.desktop"), "[Desktop Entry]\nType=Directory\nName=Dir\n"),
          launcher(QStringLiteral("nameless.desktop"),
                   "[Desktop Entry]\nType=Application\nExec=true\n"),
          launcher(QStringLiteral("nowhere.desktop"), "[Desktop Entry]\nType=Link\nName=Nowhere\n"),
          launcher(QStringLiteral("other.desktop"), "[Other Group]\nType=Application\nName=X\n"),
          launcher(QStringLiteral("notes.txt"), "[Desktop Entry]\nType=Application\nName=X\n"),
          launcher(QStringLiteral("garbage.desktop"), "\x01\x02 not a key file ["), folder,
          m_home.home() + QStringLiteral("/Desktop/missing.desktop")})
        EXPECT_EQ(DesktopLauncher::read(path), std::nullopt) << qPrintable(path);
}

TEST_F(DesktopLauncherTest, TrustedMeansExecutableOrInstalledAndMarkingMakesItExecutable)
{
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n";
    const QString path = launcher(QStringLiteral("tool.desktop"), entry);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                    | QFileDevice::ReadGroup);
    EXPECT_FALSE(DesktopLauncher::isTrusted(path));
    EXPECT_FALSE(DesktopLauncher::isTrusted(path + QStringLiteral(".gone")));

    ASSERT_TRUE(DesktopLauncher::markTrusted(path));
    EXPECT_TRUE(DesktopLauncher::isTrusted(path));
    EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                            | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser | QFileDevice::ExeUser
                                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup)
        << "executable where readable, no further";

    // A link is left as it is, its target not the user's to change; one to an installed entry
    // is trusted as the entry is.
    const QString foreign = launcher(QStringLiteral("foreign.desktop"), entry);
    const QString linkToForeign = m_home.home() + QStringLiteral("/Desktop/link.desktop");
    ASSERT_TRUE(QFile::link(foreign, linkToForeign));
    EXPECT_FALSE(DesktopLauncher::markTrusted(linkToForeign));
    EXPECT_FALSE(DesktopLauncher::isTrusted(foreign));
    const QString installed = test::DesktopEntryFolders::instance().recorderEntry();
    const QString linkToInstalled = m_home.home() + QStringLiteral("/Desktop/recorder.desktop");
    ASSERT_TRUE(QFile::link(installed, linkToInstalled));
    EXPECT_TRUE(DesktopLauncher::isTrusted(linkToInstalled));
}

} // namespace
} // namespace brivel
