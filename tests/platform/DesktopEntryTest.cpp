// SPDX-License-Identifier: MIT
#include "platform/workspace/DesktopEntry.h"

#include "DesktopEntryFolders.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace brivel {
namespace {

using test::writeFile;

class DesktopEntryTest : public test::TestHomeTest
{
protected:
    void SetUp() override { folders.apply(m_home); }

    // A file outside the applications folders, in this test's own home.
    QString entryFile(const QString &name, const QByteArray &contents)
    {
        const QString path = m_home.home() + QLatin1Char('/') + name;
        writeFile(path, contents);
        return path;
    }

    const test::DesktopEntryFolders &folders = test::DesktopEntryFolders::instance();
};

TEST_F(DesktopEntryTest, ReadsAnEntryWithItsLocalizedNameIconAndTypes)
{
    const QString path = folders.applications() + QStringLiteral("/brivel-test-viewer.desktop");
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry,
              (DesktopEntry{path,
                            QStringLiteral("brivel-test-viewer"),
                            QStringLiteral("Test Viewer"),
                            QStringLiteral("folder"),
                            {QStringLiteral("text/plain"), QStringLiteral("inode/directory")},
                            {},
                            QStringLiteral("true")}));

    m_home.setEnv("LANGUAGE", QByteArray("de"));
    EXPECT_EQ(DesktopEntry::read(path)->name, QStringLiteral("Testbetrachter"));

    // An entry below a subfolder is known by its path with "-"; one elsewhere by its file name.
    EXPECT_EQ(DesktopEntry::read(folders.applications()
                                 + QStringLiteral("/vendor/brivel-test-nested.desktop"))
                  ->id,
              QStringLiteral("vendor-brivel-test-nested"));
    const QString outside = entryFile(QStringLiteral("Mine.desktop"),
                                      "[Desktop Entry]\nType=Application\nName=Mine\nExec=true\n"
                                      "Categories=GTK;Game; ;ArcadeGame;\n");
    const std::optional<DesktopEntry> mine = DesktopEntry::read(outside);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->id, QStringLiteral("Mine"));
    EXPECT_EQ(mine->categories, (QStringList{"GTK", "Game", "ArcadeGame"}));
    EXPECT_EQ(mine->path, outside);
    EXPECT_TRUE(mine->iconName.isEmpty());
}

TEST_F(DesktopEntryTest, ReadsNothingFromWhatIsNoApplicationEntry)
{
    const QString folderNamedLikeAnEntry = m_home.home() + QStringLiteral("/Folder.desktop");
    QDir().mkpath(folderNamedLikeAnEntry);
    const QString fifo = m_home.home() + QStringLiteral("/Pipe.desktop");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString valid = "[Desktop Entry]\nType=Application\nName=Valid\nExec=true\n";
    const struct
    {
        QString path;
        const char *why;
    } cases[] = {
        {folders.applications() + QStringLiteral("/brivel-test-link.desktop"), "Type=Link"},
        {folders.applications() + QStringLiteral("/brivel-test-nameless.desktop"), "no Name="},
        {entryFile(QStringLiteral("Missing.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Gone\nExec=/no/such/program\n"),
         "a program that is not installed"},
        {entryFile(QStringLiteral("Broken.desktop"), "not a key file at all\n"), "no key file"},
        {entryFile(QStringLiteral("Valid.txt"), valid.toUtf8()), "not named .desktop"},
        {m_home.home() + QStringLiteral("/Nothing.desktop"), "no file"},
        {folderNamedLikeAnEntry, "a folder"},
        {fifo, "a FIFO (must not hang)"},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(DesktopEntry::read(c.path)) << c.why;
}

TEST_F(DesktopEntryTest, ReadingNeverRunsTheEntrysCommand)
{
    const QString marker = m_home.root() + QStringLiteral("/ran");
    const QString path = entryFile(QStringLiteral("Shell.desktop"),
                                   "[Desktop Entry]\nType=Application\nName=Shell\n"
                                   "TryExec=sh\nExec=sh -c \"touch "
                                       + marker.toUtf8() + "\"; touch " + marker.toUtf8()
                                       + " $(touch " + marker.toUtf8() + ")\n");
    const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Shell"));
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(DesktopEntryTest, FindsInstalledEntriesByIdAndDefaultsByType)
{
    const QString viewerPath = folders.applications()
                               + QStringLiteral("/brivel-test-viewer.desktop");
    for (const QString &id :
         {QStringLiteral("brivel-test-viewer"), QStringLiteral("brivel-test-viewer.desktop")}) {
        const std::optional<DesktopEntry> found = DesktopEntry::find(id);
        ASSERT_TRUE(found) << id.toStdString();
        EXPECT_EQ(*found, DesktopEntry::read(viewerPath));
    }
    EXPECT_EQ(DesktopEntry::find(QStringLiteral("vendor-brivel-test-nested"))->name,
              QStringLiteral("Nested"));
    EXPECT_FALSE(DesktopEntry::find(QStringLiteral("brivel-test-absent")));
    EXPECT_FALSE(DesktopEntry::find(QStringLiteral("brivel-test-link")));
    EXPECT_FALSE(DesktopEntry::find(QString()));

    EXPECT_EQ(DesktopEntry::defaultFor(QStringLiteral("inode/directory"))->path, viewerPath);
    EXPECT_EQ(DesktopEntry::defaultFor(QStringLiteral("text/plain"))->id,
              QStringLiteral("brivel-test-viewer"));
    EXPECT_FALSE(DesktopEntry::defaultFor(QStringLiteral("application/x-brivel-test-nothing")));
    EXPECT_FALSE(DesktopEntry::defaultFor(QStringLiteral("application/x-brivel-test-link")));

    QStringList forText;
    for (const DesktopEntry &entry : DesktopEntry::allFor(QStringLiteral("text/plain")))
        forText.append(entry.id);
    EXPECT_TRUE(forText.contains(QStringLiteral("brivel-test-viewer")))
        << forText.join(u' ').toStdString();
    EXPECT_TRUE(
        DesktopEntry::allFor(QStringLiteral("application/x-brivel-test-nothing")).isEmpty());
}

TEST(DesktopEntry, IsEntryPathByName)
{
    EXPECT_TRUE(DesktopEntry::isEntryPath(
        QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop")));
    EXPECT_FALSE(DesktopEntry::isEntryPath(QStringLiteral("/Applications/Notes.app")));
    EXPECT_FALSE(DesktopEntry::isEntryPath(QStringLiteral("notes.desktop.txt")));
    EXPECT_FALSE(DesktopEntry::isEntryPath(QStringLiteral(".desktop")));
}

} // namespace
} // namespace brivel
