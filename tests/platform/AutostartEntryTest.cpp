// SPDX-License-Identifier: MIT
#include "platform/autostart/AutostartEntry.h"

#include "support/TestFiles.h"
#include "support/HangGuard.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

const QString FileName = QStringLiteral("com.quillforge.brivel.restore.desktop");

class AutostartEntryTest : public test::TestHomeTest
{
protected:
    QString entryPath() const { return m_home.configHome() + "/autostart/" + FileName; }

    static AutostartEntry::Contents restoreAgent()
    {
        return {"Brivel Restore",
                "Gives the Dock and desktop settings back",
                "/usr/bin/brivel",
                {"--restore"},
                true};
    }
};

TEST_F(AutostartEntryTest, InstallWritesAnEnabledEntryThatHiddenOrDisabledTurnsOff)
{
    AutostartEntry entry(FileName);
    EXPECT_EQ(entry.path(), entryPath());
    EXPECT_FALSE(entry.isEnabled());
    ASSERT_TRUE(entry.install(restoreAgent())); // creates the folder
    EXPECT_EQ(readFile(entryPath()), "[Desktop Entry]\n"
                                     "Type=Application\n"
                                     "Name=Brivel Restore\n"
                                     "Comment=Gives the Dock and desktop settings back\n"
                                     "Exec=/usr/bin/brivel --restore\n"
                                     "NoDisplay=true\n"
                                     "X-GNOME-Autostart-enabled=true\n");
    EXPECT_TRUE(entry.isEnabled());

    const QByteArray installed = readFile(entryPath());
    for (const QByteArray &off :
         {QByteArray("Hidden=true\n"), QByteArray("X-GNOME-Autostart-enabled = false\n")}) {
        SCOPED_TRACE(off.toStdString());
        writeFile(entryPath(),
                  QByteArray(installed).replace("X-GNOME-Autostart-enabled=true\n", off));
        EXPECT_FALSE(entry.isEnabled());
    }
    // The same keys in another group do not count.
    writeFile(entryPath(), installed + "[Desktop Action Quit]\nHidden=true\n");
    EXPECT_TRUE(entry.isEnabled());
}

TEST_F(AutostartEntryTest, ExecQuotingRoundTripsAwkwardArguments)
{
    const QString program = "/opt/My Apps/brivel";
    const QStringList arguments = {"--restore", "100%",        "50% off",   "",
                                   "a\\b",      "say \"hi\"",  "$HOME",     "`x`",
                                   "tab\there", "line\nbreak", "plain=x;&|"};
    // Two levels: Exec quoting, then the key file's own backslash escaping.
    EXPECT_EQ(AutostartEntry::execLine(program, {"100%", "a\\b", "x y"}),
              R"("/opt/My Apps/brivel" 100%% "a\\\\b" "x y")");

    AutostartEntry entry(FileName);
    ASSERT_TRUE(entry.install({"Brivel", {}, program, arguments, true}));
    EXPECT_EQ(entry.execArguments(), QStringList{program} + arguments);
    EXPECT_FALSE(readFile(entryPath()).contains("Comment="));

    for (const char *malformed : {"", "   ", R"("unterminated)", R"("bad \q escape")"}) {
        SCOPED_TRACE(malformed);
        EXPECT_EQ(AutostartEntry::parseExecLine(malformed), std::nullopt);
    }
}

TEST_F(AutostartEntryTest, InstallingTheSameEntryAgainLeavesTheFileAlone)
{
    AutostartEntry entry(FileName);
    ASSERT_TRUE(entry.install(restoreAgent()));
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    {
        QFile file(entryPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(entry.install(restoreAgent()));
    EXPECT_EQ(QFileInfo(entryPath()).lastModified(), old);

    AutostartEntry::Contents changed = restoreAgent();
    changed.arguments.append("--quiet");
    ASSERT_TRUE(entry.install(changed));
    EXPECT_NE(QFileInfo(entryPath()).lastModified(), old);
    EXPECT_EQ(entry.execArguments(), (QStringList{"/usr/bin/brivel", "--restore", "--quiet"}));
}

TEST_F(AutostartEntryTest, AFifoInTheEntrysPlaceIsNeverWaitedOnAndIsReplaced)
{
    QDir().mkpath(m_home.configHome() + "/autostart");
    ASSERT_EQ(::mkfifo(QFile::encodeName(entryPath()).constData(), 0600), 0);
    const AutostartEntry entry(FileName);
    const auto read = test::withoutHanging(
        entryPath(), [&] { return std::pair(entry.isEnabled(), entry.execArguments()); });
    ASSERT_TRUE(read.has_value()) << "reading the entry waited on the FIFO";
    EXPECT_FALSE(read->first);
    EXPECT_FALSE(read->second.has_value());
    const auto installed = test::withoutHanging(
        entryPath(), [&] { return AutostartEntry(FileName).install(restoreAgent()); });
    ASSERT_TRUE(installed.has_value()) << "installing waited on the FIFO";
    EXPECT_TRUE(*installed);
    EXPECT_TRUE(entry.isEnabled());
}

TEST_F(AutostartEntryTest, RemoveSucceedsWhenTheEntryIsGone)
{
    AutostartEntry entry(FileName);
    EXPECT_TRUE(entry.remove()); // never there, not even the folder
    ASSERT_TRUE(entry.install(restoreAgent()));
    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(QFileInfo::exists(entryPath()));
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(entry.execArguments(), std::nullopt);
}

TEST_F(AutostartEntryTest, AnUnsafeFileNameFailsEverything)
{
    QDir().mkpath(m_home.configHome() + "/autostart");
    const QString outside = m_home.configHome() + "/outside.desktop";
    writeFile(outside, "[Desktop Entry]\nExec=/bin/true\n");
    for (const QString &name :
         {QString(), QString("."), QString(".."), QString("../outside.desktop"),
          QString("a\\b.desktop"), QString::fromUtf8("a\0b", 3)}) {
        SCOPED_TRACE(name.toStdString());
        AutostartEntry entry(name);
        EXPECT_TRUE(entry.path().isEmpty());
        EXPECT_FALSE(entry.install(restoreAgent()));
        EXPECT_FALSE(entry.remove());
        EXPECT_FALSE(entry.isEnabled());
        EXPECT_EQ(entry.execArguments(), std::nullopt);
    }
    EXPECT_TRUE(QDir(m_home.configHome() + "/autostart").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

} // namespace
} // namespace brivel
