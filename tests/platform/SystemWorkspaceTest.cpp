// SPDX-License-Identifier: MIT
#include "platform/workspace/SystemWorkspace.h"

#include "DesktopEntryFolders.h"
#include "platform/files/LocalPath.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTest>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

class SystemWorkspaceTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        folders.apply(m_home);
        QFile::remove(folders.recordedArguments());
        // The offscreen platform names no icon folders; the machine's themes are found here.
        m_savedSearchPaths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
    }
    void TearDown() override { QIcon::setThemeSearchPaths(m_savedSearchPaths); }

    QByteArray waitForRecordedArguments()
    {
        if (!QTest::qWaitFor([&] { return QFile::exists(folders.recordedArguments()); }, 10000))
            return "<nothing recorded>";
        return readFile(folders.recordedArguments());
    }

    QString entryFile(const QString &name, const QByteArray &contents)
    {
        const QString path = m_home.home() + QLatin1Char('/') + name;
        writeFile(path, contents);
        return path;
    }

    static bool hasAdwaita()
    {
        return QFile::exists(QStringLiteral("/usr/share/icons/Adwaita/index.theme"));
    }

    const test::DesktopEntryFolders &folders = test::DesktopEntryFolders::instance();
    QStringList m_savedSearchPaths;
};

TEST_F(SystemWorkspaceTest, OpensAnEntryWithUrlsAsLiteralArgumentsWithoutAShell)
{
    SystemWorkspace workspace;
    const QString marker = m_home.root() + QStringLiteral("/ran");
    const QString spaced = folders.scratch() + QStringLiteral("/a folder/with spaces.txt");
    const QString hostile = folders.scratch() + QStringLiteral("/x;$(touch ") + marker
                            + QStringLiteral(")`touch ") + marker + QStringLiteral("`");
    EXPECT_EQ(workspace.openApplication(folders.recorderEntry(), {QUrl::fromLocalFile(spaced),
                                                                  QUrl::fromLocalFile(hostile)}),
              std::nullopt);
    EXPECT_EQ(waitForRecordedArguments(),
              (spaced + QLatin1Char('\n') + hostile + QLatin1Char('\n')).toUtf8());
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(SystemWorkspaceTest, OpeningWhatIsNoLaunchableEntryReportsWhy)
{
    SystemWorkspace workspace;
    const QString gone = entryFile(
        QStringLiteral("Gone.desktop"),
        "[Desktop Entry]\nType=Application\nName=Gone\nExec=/no/such/program\n");
    for (const QString &path :
         {m_home.home() + QStringLiteral("/Missing.desktop"), gone,
          folders.applications() + QStringLiteral("/brivel-test-link.desktop")}) {
        const std::optional<QString> error = workspace.openApplication(path);
        ASSERT_TRUE(error) << path.toStdString();
        EXPECT_FALSE(error->isEmpty());
    }
}

TEST_F(SystemWorkspaceTest, EntriesOutsideTheApplicationsFoldersAreNeverLaunched)
{
    SystemWorkspace workspace;
    // The recorder's own entry, copied out of the applications folders and linked back in.
    const QByteArray recorder = readFile(folders.recorderEntry());
    const QString foreign = entryFile(QStringLiteral("Foreign.desktop"), recorder);
    const QString link = folders.applications()
                         + QStringLiteral("/brivel-test-foreign-link.desktop");
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(foreign, link));
    const QString document = folders.scratch() + QStringLiteral("/dropped.txt");
    for (const QString &path : {foreign, link}) {
        const std::optional<QString> error = workspace.openApplication(
            path, {QUrl::fromLocalFile(document)});
        ASSERT_TRUE(error) << path.toStdString();
        EXPECT_FALSE(error->isEmpty());
    }
    QTest::qWait(300); // room for a launch to record, which must not come
    EXPECT_FALSE(QFile::exists(folders.recordedArguments()));
    QFile::remove(link);
    // The file manager's place stands for the installed folder handler, so it still opens.
    EXPECT_EQ(workspace.openApplication(Workspace::fileManagerBundlePath()), std::nullopt);
}

// A launcher the user keeps on the Desktop starts its own program, wherever it lies, never the
// handler some other program registered for launcher files.
TEST_F(SystemWorkspaceTest, ALauncherAnywhereStartsItsOwnProgramOrOpensItsLinkWithoutAShell)
{
    SystemWorkspace workspace;
    const QString marker = m_home.root() + QStringLiteral("/ran");
    const QString tool = entryFile(QStringLiteral("Tool.desktop"),
                                   "[Desktop Entry]\nType=Application\nName=Tool\nExec="
                                       + folders.recorder().toUtf8() + " \"one two\" ;touch "
                                       + marker.toUtf8() + "\n");
    EXPECT_EQ(workspace.openLauncher(tool), std::nullopt);
    EXPECT_EQ(waitForRecordedArguments(), "one two\n;touch\n" + marker.toUtf8() + '\n');
    EXPECT_FALSE(QFile::exists(marker));

    QFile::remove(folders.recordedArguments());
    const QString site = entryFile(QStringLiteral("Site.desktop"),
                                   "[Desktop Entry]\nType=Link\nName=Site\nURL=brivel-test:site\n");
    EXPECT_EQ(workspace.openLauncher(site), std::nullopt);
    EXPECT_EQ(waitForRecordedArguments(), "brivel-test:site\n");

    QFile::remove(folders.recordedArguments());
    const QString missing = entryFile(
        QStringLiteral("Missing.desktop"),
        "[Desktop Entry]\nType=Application\nName=Missing\nExec=/no/such/program\n");
    const QString directory = entryFile(QStringLiteral("Dir.desktop"),
                                        "[Desktop Entry]\nType=Directory\nName=Dir\n");
    EXPECT_EQ(workspace.openLauncher(missing),
              QStringLiteral("The program it starts is not installed."));
    EXPECT_EQ(workspace.openLauncher(directory),
              QStringLiteral("It is not a launcher this computer can start."));
    QTest::qWait(300); // room for a launch to record, which must not come
    EXPECT_FALSE(QFile::exists(folders.recordedArguments()));
}

TEST_F(SystemWorkspaceTest, OpensAUrlWithItsDefaultHandler)
{
    SystemWorkspace workspace;
    const QUrl url(QStringLiteral("brivel-test:open?with=a space;$(x)"));
    ASSERT_TRUE(workspace.openURL(url));
    EXPECT_EQ(waitForRecordedArguments(), url.toEncoded() + '\n');
    EXPECT_FALSE(workspace.openURL(QUrl(QStringLiteral("brivel-test-unhandled:x"))));
    const std::optional<QString> why = workspace.openURLExplained(
        QUrl(QStringLiteral("brivel-test-unhandled:x")));
    ASSERT_TRUE(why);
    EXPECT_FALSE(why->isEmpty());
}

// GLib knows only a fixed list of terminals: an app that asks for one opens in the terminal the
// system names, here a stand-in that records what it was asked to run.
TEST_F(SystemWorkspaceTest, AnAppThatAsksForATerminalOpensInTheSystemsTerminal)
{
    const QString bin = folders.scratch() + QStringLiteral("/terminal-bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    QFile::remove(bin + QStringLiteral("/x-terminal-emulator"));
    ASSERT_TRUE(QFile::link(folders.recorder(), bin + QStringLiteral("/x-terminal-emulator")));
    m_home.setEnv("PATH", (bin + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    SystemWorkspace workspace;
    const QUrl url(QStringLiteral("brivel-test-terminal:notes"));
    EXPECT_EQ(workspace.openURLExplained(url), std::nullopt);
    EXPECT_EQ(waitForRecordedArguments(),
              "-e\n" + folders.recorder().toUtf8() + '\n' + url.toEncoded() + '\n');
}

TEST_F(SystemWorkspaceTest, ProcessCallsAnswerFalseWithoutAWindowSystem)
{
    SystemWorkspace workspace;
    const qint32 pid = qint32(QCoreApplication::applicationPid());
    EXPECT_FALSE(workspace.activateProcess(pid));
    EXPECT_FALSE(workspace.hideProcess(pid));
    EXPECT_FALSE(workspace.quitProcess(pid));
    EXPECT_FALSE(workspace.iconForProcess(pid));
}

TEST_F(SystemWorkspaceTest, EveryFileGetsAnIconFromItsEntryTypeOrTheTheme)
{
    SystemWorkspace workspace;
    QImage picture(40, 20, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 10, 10));
    const QString pngPath = m_home.home() + QStringLiteral("/red.png");
    ASSERT_TRUE(picture.save(pngPath));
    const QString pictureEntry = entryFile(
        QStringLiteral("Picture.desktop"),
        "[Desktop Entry]\nType=Application\nName=Picture\nExec=true\nIcon=" + pngPath.toUtf8()
            + "\n");
    const QString themedEntry = entryFile(
        QStringLiteral("Themed.desktop"),
        "[Desktop Entry]\nType=Application\nName=Themed\nExec=true\nIcon=folder\n");
    const QString unknownIconEntry = entryFile(
        QStringLiteral("Unknown.desktop"),
        "[Desktop Entry]\nType=Application\nName=Unknown\nExec=true\n"
        "Icon=brivel-no-such-icon\n");
    const QString text = entryFile(QStringLiteral("notes.txt"), "hello\n");
    const QString folder = m_home.home() + QStringLiteral("/Folder");
    QDir().mkpath(folder);

    for (const QString &path : {pictureEntry, themedEntry, unknownIconEntry, text, folder,
                                m_home.home() + QStringLiteral("/nothing-here"), QString()}) {
        const QImage icon = workspace.iconForFile(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.size(), QSize(Workspace::iconPixels, Workspace::iconPixels));
        EXPECT_EQ(icon.format(), QImage::Format_RGBA8888_Premultiplied);
    }
    for (const QString &type :
         {QStringLiteral("inode/directory"), QStringLiteral("text/plain"),
          QStringLiteral("application/x-brivel-unknown"), QStringLiteral("nonsense")})
        EXPECT_FALSE(workspace.iconForContentType(type).isNull()) << type.toStdString();

    // The absolute picture is scaled to fit, centred: red in the middle, clear above and below.
    const QImage fromPng = workspace.iconForFile(pictureEntry);
    EXPECT_EQ(fromPng.pixelColor(128, 128), QColor(200, 10, 10));
    EXPECT_EQ(fromPng.pixelColor(128, 10).alpha(), 0);

    if (!hasAdwaita())
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    const std::optional<QImage> folderIcon = workspace.namedIcon(QStringLiteral("folder"));
    const std::optional<QImage> textIcon = workspace.namedIcon(QStringLiteral("text-x-generic"));
    const std::optional<QImage> appIcon = workspace.namedIcon(
        QStringLiteral("application-x-executable"));
    ASSERT_TRUE(folderIcon && textIcon && appIcon);
    EXPECT_FALSE(workspace.namedIcon(QStringLiteral("brivel-no-such-icon")));
    EXPECT_EQ(workspace.iconForFile(themedEntry), *folderIcon);
    EXPECT_EQ(workspace.iconForFile(folder), *folderIcon);
    EXPECT_EQ(workspace.iconForContentType(QStringLiteral("inode/directory")), *folderIcon);
    EXPECT_EQ(workspace.iconForFile(text), *textIcon); // text/plain's generic icon
    EXPECT_EQ(workspace.iconForFile(unknownIconEntry), *appIcon);
    // A folder whose name is not UTF-8 is a folder, whatever its look-alike is (here a text file).
    const QByteArray home = QFile::encodeName(m_home.home()) + '/';
    test::makeNativeFolder(home + "caf\xe9");
    test::writeNativeFile(home + "caf\xef\xbf\xbd", "hello\n");
    EXPECT_EQ(workspace.iconForFile(LocalPath::fromNative(home + "caf\xe9")), *folderIcon);
    EXPECT_EQ(workspace.iconForFile(LocalPath::fromNative(home + "caf\xef\xbf\xbd")), *textIcon);
    // The file manager's place of an imported Dock shows the folder handler's icon.
    EXPECT_EQ(workspace.iconForFile(Workspace::fileManagerBundlePath()), *folderIcon);
}

TEST_F(SystemWorkspaceTest, TheFileManagersPlaceShowsAFileManagerOrFolderIconWithoutAHandlersIcon)
{
    if (!hasAdwaita())
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    SystemWorkspace workspace;
    const std::optional<QImage> fileManager = workspace.namedIcon(
        QStringLiteral("system-file-manager"));
    const std::optional<QImage> folder = workspace.namedIcon(QStringLiteral("folder"));
    const std::optional<QImage> blankSheet = workspace.namedIcon(QStringLiteral("text-x-generic"));
    ASSERT_TRUE(fileManager && folder && blankSheet);
    DesktopEntry themed;
    themed.iconName = QStringLiteral("folder");
    DesktopEntry unresolved;
    unresolved.iconName = QStringLiteral("brivel-no-such-icon");
    const struct
    {
        const char *handler;
        std::optional<DesktopEntry> entry;
        QImage expected;
    } cases[] = {
        {"none installed", std::nullopt, *fileManager},
        {"an icon the theme lacks", unresolved, *fileManager},
        {"a themed icon", themed, *folder},
    };
    for (const auto &c : cases) {
        const QImage icon = SystemWorkspace::fileManagerIcon(c.entry);
        EXPECT_EQ(icon, c.expected) << c.handler;
        EXPECT_NE(icon, *blankSheet) << c.handler;
    }
}

} // namespace
} // namespace brivel
