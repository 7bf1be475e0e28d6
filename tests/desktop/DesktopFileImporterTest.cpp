// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFileImporter.h"

#include "ScriptedFileManager.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace brivel {
namespace {

using ImportOutcome = DesktopImportOutcome;

class DesktopFileImporterTest : public test::TestHomeTest
{
protected:
    DesktopFileImporterTest()
    {
        QDir().mkpath(desktop());
        QDir().mkpath(downloads());
        QDir().mkpath(otherVolume());
        m_files->otherVolume = otherVolume();
    }

    QString desktop() const { return m_home.home() + QStringLiteral("/Desktop"); }
    QString downloads() const { return m_home.home() + QStringLiteral("/Downloads"); }
    QString otherVolume() const { return m_home.root() + QStringLiteral("/usb"); }
    QString onDesktop(const QString &name) const { return desktop() + QLatin1Char('/') + name; }
    static QUrl made(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        test::writeFile(path, bytes);
        return QUrl::fromLocalFile(path);
    }
    DesktopFileImporter importer() const
    {
        return DesktopFileImporter(QUrl::fromLocalFile(desktop()), m_files);
    }
    ImportOutcome import(const QUrl &url) const { return importer().importItem(url); }
    QUrl desktopUrl(const QString &name) const { return QUrl::fromLocalFile(onDesktop(name)); }

    std::shared_ptr<test::ScriptedFileManager> m_files =
        std::make_shared<test::ScriptedFileManager>();
};

TEST_F(DesktopFileImporterTest, TakenNamesGetTheNextFreeNumber)
{
    made(onDesktop(QStringLiteral("Report.pdf")));
    const QUrl first = made(downloads() + QStringLiteral("/Report.pdf"), "new");
    EXPECT_EQ(import(first),
              ImportOutcome::moved(first, desktopUrl(QStringLiteral("Report 2.pdf"))));
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("Report 2.pdf"))), "new");
    EXPECT_FALSE(QFile::exists(first.toLocalFile()));

    const QUrl second = made(downloads() + QStringLiteral("/Report.pdf"));
    EXPECT_EQ(import(second),
              ImportOutcome::moved(second, desktopUrl(QStringLiteral("Report 3.pdf"))));

    made(onDesktop(QStringLiteral("Report 4.pdf")));
    const QUrl fourth = made(downloads() + QStringLiteral("/Report 4.pdf"));
    EXPECT_EQ(import(fourth),
              ImportOutcome::moved(fourth, desktopUrl(QStringLiteral("Report 5.pdf"))));

    // A folder keeps its dots whole; a file's last dot starts its extension.
    QDir(desktop()).mkdir(QStringLiteral("Photos.2024"));
    QDir(downloads()).mkdir(QStringLiteral("Photos.2024"));
    const QUrl folder = QUrl::fromLocalFile(downloads() + QStringLiteral("/Photos.2024"));
    EXPECT_EQ(import(folder),
              ImportOutcome::moved(folder, desktopUrl(QStringLiteral("Photos.2024 2"))));
    const QUrl file = made(downloads() + QStringLiteral("/Photos.2024"));
    EXPECT_EQ(import(file),
              ImportOutcome::moved(file, desktopUrl(QStringLiteral("Photos 2.2024"))));
}

TEST_F(DesktopFileImporterTest, AnotherVolumeIsCopiedAndLinksBringTheirTarget)
{
    const QUrl remote = made(otherVolume() + QStringLiteral("/photo.jpg"), "pixels");
    EXPECT_FALSE(importer().sameVolume(remote, QUrl::fromLocalFile(desktop())));
    EXPECT_EQ(import(remote),
              ImportOutcome::copied(remote, desktopUrl(QStringLiteral("photo.jpg"))));
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("photo.jpg"))), "pixels");
    EXPECT_TRUE(QFile::exists(remote.toLocalFile()));

    // A folder copy keeps inner links as links.
    made(otherVolume() + QStringLiteral("/album/a.txt"), "a");
    QFile::link(QStringLiteral("a.txt"), otherVolume() + QStringLiteral("/album/link"));
    const QUrl album = QUrl::fromLocalFile(otherVolume() + QStringLiteral("/album"));
    EXPECT_EQ(import(album), ImportOutcome::copied(album, desktopUrl(QStringLiteral("album"))));
    EXPECT_EQ(QFileInfo(onDesktop(QStringLiteral("album/link"))).symLinkTarget(),
              onDesktop(QStringLiteral("album/a.txt")));

    // Volumes that look the same but that the kernel keeps apart: the move becomes a copy.
    m_files->beforeMove = [](const QString &, const QString &) { return EXDEV; };
    const QUrl bound = made(downloads() + QStringLiteral("/bound.txt"), "b");
    EXPECT_EQ(import(bound), ImportOutcome::copied(bound, desktopUrl(QStringLiteral("bound.txt"))));
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("bound.txt"))), "b");
    m_files->beforeMove = nullptr;

    const QString target = made(downloads() + QStringLiteral("/target.txt"), "t").toLocalFile();
    const QUrl link = QUrl::fromLocalFile(m_home.home() + QStringLiteral("/shortcut"));
    QFile::link(target, link.toLocalFile());
    EXPECT_EQ(import(link), ImportOutcome::moved(link, desktopUrl(QStringLiteral("target.txt"))));
    EXPECT_EQ(test::readFile(onDesktop(QStringLiteral("target.txt"))), "t");
}

TEST_F(DesktopFileImporterTest, RefusesWhatIsOnOrAboveTheDesktopInOrder)
{
    const QUrl already = made(onDesktop(QStringLiteral("here.txt")), "same");
    const QUrl home = QUrl::fromLocalFile(m_home.home());
    const QUrl desktopFolder = QUrl::fromLocalFile(desktop());
    const QUrl missing = QUrl::fromLocalFile(downloads() + QStringLiteral("/gone.txt"));
    const QUrl fine = made(downloads() + QStringLiteral("/fine.txt"));
    test::LogCapture log;
    const QList<ImportOutcome> outcomes = importer().importAll(
        {already, home, missing, desktopFolder, fine});
    ASSERT_EQ(outcomes.size(), 5);
    EXPECT_EQ(outcomes[0],
              ImportOutcome::skipped(ImportOutcome::Kind::SkippedAlreadyOnDesktop, already));
    EXPECT_EQ(outcomes[1],
              ImportOutcome::skipped(ImportOutcome::Kind::SkippedContainsDesktop, home));
    EXPECT_EQ(outcomes[2].kind, ImportOutcome::Kind::Failed);
    EXPECT_EQ(outcomes[3],
              ImportOutcome::skipped(ImportOutcome::Kind::SkippedContainsDesktop, desktopFolder));
    EXPECT_EQ(outcomes[4], ImportOutcome::moved(fine, desktopUrl(QStringLiteral("fine.txt"))));
    EXPECT_EQ(test::readFile(already.toLocalFile()), "same");
    EXPECT_TRUE(log.contains(QStringLiteral("Refused to import a folder that contains the Desktop"),
                             QStringLiteral("DesktopLayer")));
    EXPECT_TRUE(log.contains(QStringLiteral("Could not bring")));
}

TEST_F(DesktopFileImporterTest, AFailedCopyLeavesNothingBehind)
{
    made(otherVolume() + QStringLiteral("/big/one.bin"), QByteArray(1000, 'a'));
    made(otherVolume() + QStringLiteral("/big/two.bin"), QByteArray(1000, 'b'));
    made(otherVolume() + QStringLiteral("/big/sub/three.bin"), QByteArray(1000, 'c'));
    // A read-only folder copied before the failure must still be emptied (as any user but root).
    made(otherVolume() + QStringLiteral("/big/a-locked/file"));
    QFile::setPermissions(otherVolume() + QStringLiteral("/big/a-locked"),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_files->writesBeforeFullDisk = 3;
    const QUrl big = QUrl::fromLocalFile(otherVolume() + QStringLiteral("/big"));
    const ImportOutcome outcome = import(big);
    EXPECT_EQ(outcome, ImportOutcome::failed(big, qt_error_string(ENOSPC)));
    EXPECT_TRUE(QDir(desktop()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot));

    m_files->writesBeforeFullDisk = 0;
    const QUrl single = made(otherVolume() + QStringLiteral("/single.bin"));
    EXPECT_EQ(import(single).kind, ImportOutcome::Kind::Failed);
    EXPECT_FALSE(QFileInfo::exists(onDesktop(QStringLiteral("single.bin"))));
    QFile::setPermissions(otherVolume() + QStringLiteral("/big/a-locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(DesktopFileImporterTest, TheCleanUpNeverFollowsALinkSwappedIn)
{
    made(otherVolume() + QStringLiteral("/box/a/x.txt"));
    made(otherVolume() + QStringLiteral("/box/b.bin"));
    const QString keep = made(m_home.home() + QStringLiteral("/keep/x.txt"), "keep").toLocalFile();
    // While the copy fails, its folder "a" is swapped for a link to a folder of the user's.
    m_files->writesBeforeFullDisk = 1;
    m_files->onFullDisk = [&] {
        ASSERT_TRUE(QDir().rename(onDesktop(QStringLiteral("box/a")),
                                  onDesktop(QStringLiteral("box/a-moved"))));
        ASSERT_TRUE(QFile::link(m_home.home() + QStringLiteral("/keep"),
                                onDesktop(QStringLiteral("box/a"))));
    };
    const QUrl box = QUrl::fromLocalFile(otherVolume() + QStringLiteral("/box"));
    EXPECT_EQ(import(box), ImportOutcome::failed(box, qt_error_string(ENOSPC)));
    EXPECT_EQ(test::readFile(keep), "keep");
    EXPECT_TRUE(QFileInfo::exists(onDesktop(QStringLiteral("box/a-moved/x.txt"))));
}

TEST_F(DesktopFileImporterTest, CopiesKeepTheirTimesAndModes)
{
    made(otherVolume() + QStringLiteral("/dated/a.txt"));
    made(otherVolume() + QStringLiteral("/dated/shared.txt"));
    made(otherVolume() + QStringLiteral("/dated/tool"));
    // Modes the umask would change: group-writable, and executable by all.
    struct UmaskScope
    {
        mode_t before = ::umask(077);
        ~UmaskScope() { ::umask(before); }
    } strictUmask;
    ASSERT_EQ(
        ::chmod(QFile::encodeName(otherVolume() + QStringLiteral("/dated/shared.txt")).constData(),
                0664),
        0);
    ASSERT_EQ(
        ::chmod(QFile::encodeName(otherVolume() + QStringLiteral("/dated/tool")).constData(), 0777),
        0);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("a.txt"), otherVolume() + QStringLiteral("/dated/link")));
    const struct timespec old[2] = {{978307200, 500}, {978310800, 250}}; // 2001
    for (const char *name : {"/dated/a.txt", "/dated/link", "/dated"})
        ASSERT_EQ(::utimensat(AT_FDCWD,
                              QFile::encodeName(otherVolume() + QLatin1String(name)).constData(),
                              old, AT_SYMLINK_NOFOLLOW),
                  0);
    const QUrl dated = QUrl::fromLocalFile(otherVolume() + QStringLiteral("/dated"));
    EXPECT_EQ(import(dated), ImportOutcome::copied(dated, desktopUrl(QStringLiteral("dated"))));
    for (const char *name : {"/dated/a.txt", "/dated/link", "/dated"}) {
        SCOPED_TRACE(name);
        struct stat copy;
        ASSERT_EQ(::lstat(QFile::encodeName(desktop() + QLatin1String(name)).constData(), &copy),
                  0);
        EXPECT_EQ(copy.st_mtim.tv_sec, old[1].tv_sec);
        EXPECT_EQ(copy.st_mtim.tv_nsec, old[1].tv_nsec);
        EXPECT_EQ(copy.st_atim.tv_sec, old[0].tv_sec);
    }
    for (const auto &[name, mode] :
         {std::pair{"/dated/shared.txt", 0664}, std::pair{"/dated/tool", 0777}}) {
        SCOPED_TRACE(name);
        struct stat copy;
        ASSERT_EQ(::lstat(QFile::encodeName(desktop() + QLatin1String(name)).constData(), &copy),
                  0);
        EXPECT_EQ(int(copy.st_mode & 07777), mode);
    }
}

TEST_F(DesktopFileImporterTest, ASourceThatDoesNotResolveExactlyIsRefused)
{
    // A NUL encoded in the URL would cut the path short at "report" or "photo".
    const QString sameVolume = made(downloads() + QStringLiteral("/report")).toLocalFile();
    const QString otherOne = made(otherVolume() + QStringLiteral("/photo")).toLocalFile();
    for (const QString &path : {sameVolume, otherOne}) {
        SCOPED_TRACE(path.toStdString());
        const QUrl url = QUrl::fromEncoded(QUrl::fromLocalFile(path).toEncoded() + "%00.tmp");
        ASSERT_TRUE(url.isLocalFile());
        EXPECT_EQ(import(url),
                  ImportOutcome::failed(url, QStringLiteral("The item couldn\u2019t be found")));
        EXPECT_TRUE(QFileInfo::exists(path));
    }
    EXPECT_TRUE(QDir(desktop()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot));
}

TEST_F(DesktopFileImporterTest, AFifoIsNeverOpened)
{
    const QString fifo = otherVolume() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QUrl url = QUrl::fromLocalFile(fifo);
    const std::optional<ImportOutcome> dropped = test::withoutHanging(fifo,
                                                                      [&] { return import(url); });
    ASSERT_TRUE(dropped.has_value()) << "the copy waited on the FIFO";
    EXPECT_EQ(*dropped,
              ImportOutcome::failed(
                  url, QStringLiteral("This kind of item can\u2019t be brought to the Desktop")));

    // Inside a folder it is left out, the rest copied.
    made(otherVolume() + QStringLiteral("/box/kept.txt"));
    const QString inner = otherVolume() + QStringLiteral("/box/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(inner).constData(), 0600), 0);
    const QUrl box = QUrl::fromLocalFile(otherVolume() + QStringLiteral("/box"));
    const std::optional<ImportOutcome> folder = test::withoutHanging(inner,
                                                                     [&] { return import(box); });
    ASSERT_TRUE(folder.has_value()) << "the copy waited on the FIFO";
    EXPECT_EQ(*folder, ImportOutcome::copied(box, desktopUrl(QStringLiteral("box"))));
    EXPECT_TRUE(QFileInfo::exists(onDesktop(QStringLiteral("box/kept.txt"))));
    EXPECT_FALSE(QFileInfo(onDesktop(QStringLiteral("box/pipe"))).exists());
}

TEST_F(DesktopFileImporterTest, ANameTakenThreeTimesRunningIsGivenUp)
{
    int races = 0;
    m_files->beforeMove = [&](const QString &, const QString &to) {
        ++races;
        test::writeFile(to, "someone else's");
        return 0;
    };
    const QUrl report = made(downloads() + QStringLiteral("/Report.pdf"), "mine");
    EXPECT_EQ(import(report), ImportOutcome::failed(
                                  report, QStringLiteral("The name kept changing on the Desktop")));
    EXPECT_EQ(races, 3);
    EXPECT_EQ(test::readFile(report.toLocalFile()), "mine");
    for (const QString &name : {QStringLiteral("Report.pdf"), QStringLiteral("Report 2.pdf"),
                                QStringLiteral("Report 3.pdf")})
        EXPECT_EQ(test::readFile(onDesktop(name)), "someone else's") << name.toStdString();
}

} // namespace
} // namespace brivel
