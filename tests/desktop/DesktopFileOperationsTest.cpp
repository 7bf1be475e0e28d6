// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFileOperations.h"

#include "desktop/items/DesktopDirectoryScanner.h"
#include "userfiles/FreeFileName.h"
#include "desktop/items/LocalDesktopResources.h"
#include "foundation/Error.h"
#include "platform/files/LocalPath.h"
#include "platform/trash/FreedesktopTrash.h"
#include "ScriptedFileManager.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

class DesktopFileOperationsTest : public test::TestHomeTest
{
protected:
    DesktopFileOperationsTest() { QDir().mkpath(desktop()); }

    QString desktop() const { return m_home.home() + QStringLiteral("/Desktop"); }
    QUrl onDesktop(const QString &name, const QByteArray &bytes = "x") const
    {
        const QString path = desktop() + QLatin1Char('/') + name;
        test::writeFile(path, bytes);
        return QUrl::fromLocalFile(path);
    }
    DesktopFileOperations operations(DesktopFileOperations::Trasher trasher = {}) const
    {
        return DesktopFileOperations(QUrl::fromLocalFile(desktop()), std::move(trasher), m_files);
    }
    static QString problemText(const std::variant<QString, FileNameProblem> &checked)
    {
        const auto *problem = std::get_if<FileNameProblem>(&checked);
        return problem ? problem->description()
                       : QStringLiteral("accepted: ") + std::get<QString>(checked);
    }

    std::shared_ptr<test::ScriptedFileManager> m_files =
        std::make_shared<test::ScriptedFileManager>();
};

TEST_F(DesktopFileOperationsTest, ValidateRefusesNamesInOrder)
{
    const QUrl item = onDesktop(QStringLiteral("item.txt"));
    onDesktop(QStringLiteral("Notes.txt"));
    const QString longest = QString(85, QChar(0x20AC)); // 3 bytes each: 255 bytes
    const QString unusable = QStringLiteral(
        "Names can\u2019t contain that character. Please choose another name.");
    const struct
    {
        QString proposed;
        QString want;
    } cases[] = {
        {QStringLiteral("  "), QStringLiteral("Please enter a name.")},
        {QStringLiteral("."), QStringLiteral("Please enter a name.")},
        {QStringLiteral(".."), QStringLiteral("Please enter a name.")},
        {QStringLiteral(":x"), QStringLiteral("Names can\u2019t contain a colon (:).")},
        {QStringLiteral(".a:b"), QStringLiteral("Names can\u2019t contain a colon (:).")},
        {QStringLiteral("a/b"), QStringLiteral("Names can\u2019t contain a slash (/).")},
        // The file system holds neither: a NUL would cut the name short in the system call.
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), unusable},
        {QStringLiteral("ab") + QChar(0xDC80) + QStringLiteral("cd"), unusable},
        {QStringLiteral("..x"),
         QStringLiteral("Names that begin with a dot are hidden. Please choose another name.")},
        {longest, QStringLiteral("accepted: ") + longest},
        {QString(128, QChar(0x00E9)),
         QStringLiteral("That name is too long. Please choose a shorter name.")},
        {QStringLiteral(" Notes.txt\n"),
         QStringLiteral(
             "The name \u201CNotes.txt\u201D is already taken. Please choose a different name.")},
        {QStringLiteral("  Notes  "), QStringLiteral("accepted: Notes")},
        {QStringLiteral("ITEM.txt"),
         QStringLiteral("accepted: ITEM.txt")}, // its own name in another case
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        EXPECT_EQ(problemText(operations().validate(c.proposed, item)), c.want);
    }
}

TEST_F(DesktopFileOperationsTest, RenameTrimsAndKeepsItsOwnNameUntouched)
{
    const QUrl item = onDesktop(QStringLiteral("draft.txt"), "draft");
    test::LogCapture log;
    EXPECT_EQ(std::get<QUrl>(operations().rename(item, QStringLiteral("draft.txt"))), item);
    EXPECT_TRUE(log.lines().isEmpty());

    const auto renamed = operations().rename(item, QStringLiteral("  Notes  "));
    ASSERT_TRUE(std::holds_alternative<QUrl>(renamed));
    EXPECT_EQ(std::get<QUrl>(renamed), QUrl::fromLocalFile(desktop() + QStringLiteral("/Notes")));
    EXPECT_EQ(test::readFile(desktop() + QStringLiteral("/Notes")), "draft");
    EXPECT_TRUE(log.contains(QStringLiteral("Renamed"), QStringLiteral("DesktopLayer")));
}

TEST_F(DesktopFileOperationsTest, ARenameNeverReplacesAnotherItem)
{
    // On a case-sensitive file system both names exist; the case-only rename skips the taken
    // check, so the move itself must refuse.
    QUrl lower = onDesktop(QStringLiteral("notes.txt"), "mine");
    onDesktop(QStringLiteral("Notes.txt"), "other");
    test::LogCapture log;
    EXPECT_EQ(
        operations().rename(lower, QStringLiteral("Notes.txt")),
        (std::variant<QUrl, FileNameProblem>(FileNameProblem::taken(QStringLiteral("Notes.txt")))));
    EXPECT_EQ(test::readFile(desktop() + QStringLiteral("/notes.txt")), "mine");
    EXPECT_EQ(test::readFile(desktop() + QStringLiteral("/Notes.txt")), "other");
    EXPECT_FALSE(log.contains(QStringLiteral("Rename failed")));

    // Where the file system lacks the no-replace flag, a look before the rename refuses too.
    m_files->lacksNoReplace = true;
    EXPECT_EQ(
        operations().rename(lower, QStringLiteral("Notes.txt")),
        (std::variant<QUrl, FileNameProblem>(FileNameProblem::taken(QStringLiteral("Notes.txt")))));
    EXPECT_EQ(test::readFile(desktop() + QStringLiteral("/Notes.txt")), "other");
    const auto moved = operations().rename(lower, QStringLiteral("moved.txt"));
    ASSERT_TRUE(std::holds_alternative<QUrl>(moved));
    lower = std::get<QUrl>(moved);
    EXPECT_EQ(test::readFile(lower.toLocalFile()), "mine");

    m_files->beforeMove = [](const QString &, const QString &) { return EROFS; };
    EXPECT_EQ(
        operations().rename(lower, QStringLiteral("Other")),
        (std::variant<QUrl, FileNameProblem>(FileNameProblem::taken(QStringLiteral("Other")))));
    EXPECT_TRUE(log.contains(QStringLiteral("Rename failed: "), QStringLiteral("DesktopLayer")));
    EXPECT_TRUE(QFile::exists(lower.toLocalFile()));
}

TEST_F(DesktopFileOperationsTest, NewFolderTakesTheFirstFreeUntitledName)
{
    QDir(desktop()).mkdir(QStringLiteral("untitled folder 2"));
    test::LogCapture log;
    EXPECT_EQ(operations().makeNewFolder().url,
              QUrl::fromLocalFile(desktop() + QStringLiteral("/untitled folder")));
    EXPECT_TRUE(log.contains(QStringLiteral("Created a new folder on the Desktop")));
    EXPECT_EQ(operations().makeNewFolder().url,
              QUrl::fromLocalFile(desktop() + QStringLiteral("/untitled folder 3")));
    EXPECT_TRUE(QFileInfo(desktop() + QStringLiteral("/untitled folder 3")).isDir());

    m_files->createDirectoryError = EACCES;
    const DesktopFileOperations::NewFolder refused = operations().makeNewFolder();
    EXPECT_EQ(refused.error, EACCES);
    EXPECT_TRUE(refused.url.isEmpty());
}

TEST_F(DesktopFileOperationsTest, NewFolderGivesUpWhenTheNameKeepsBeingTaken)
{
    m_files->createDirectoryError = EEXIST;
    EXPECT_EQ(operations().makeNewFolder().error, EEXIST);
}

TEST(FreeFileNameRules, TrailingCopyNumberAndSplitting)
{
    const struct
    {
        QString name;
        QString stem;
        qint64 first;
    } numbers[] = {
        {QStringLiteral("Report 4"), QStringLiteral("Report"), 5},
        {QStringLiteral("Report 0"), QStringLiteral("Report"), 2},
        {QStringLiteral("Report 1"), QStringLiteral("Report"), 2},
        {QStringLiteral("Report"), QStringLiteral("Report"), 2},
        {QStringLiteral("Report 4a"), QStringLiteral("Report 4a"), 2},
        {QStringLiteral("Report "), QStringLiteral("Report "), 2},
        {QStringLiteral(" 7"), QStringLiteral(" 7"), 2},
        {QStringLiteral("Report \u0664"), QStringLiteral("Report \u0664"), 2},
        {QStringLiteral("Report 9223372036854775807"), QStringLiteral("Report 9223372036854775807"),
         2},
        {QStringLiteral("Report 9223372036854765806"), QStringLiteral("Report"),
         9223372036854765807},
        {QStringLiteral("Report 9223372036854765807"), QStringLiteral("Report 9223372036854765807"),
         2},
    };
    for (const auto &c : numbers) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(trailingCopyNumber(c.name), std::make_pair(c.stem, c.first));
    }
    using Split = std::pair<QString, QString>;
    EXPECT_EQ(splitNameAndExtension(QStringLiteral("archive.tar.gz"), true),
              Split(QStringLiteral("archive.tar"), QStringLiteral("gz")));
    EXPECT_EQ(splitNameAndExtension(QStringLiteral("Report.pdf"), true),
              Split(QStringLiteral("Report"), QStringLiteral("pdf")));
    EXPECT_EQ(splitNameAndExtension(QStringLiteral("Report"), true),
              Split(QStringLiteral("Report"), QString()));
    EXPECT_EQ(splitNameAndExtension(QStringLiteral(".hidden"), true),
              Split(QStringLiteral(".hidden"), QString()));
    EXPECT_EQ(splitNameAndExtension(QStringLiteral("Photos.2024"), false),
              Split(QStringLiteral("Photos.2024"), QString()));
}

TEST_F(DesktopFileOperationsTest, TrashGoesOnAfterAFailedItem)
{
    const QUrl a = onDesktop(QStringLiteral("a"));
    const QUrl b = onDesktop(QStringLiteral("b"));
    QList<QUrl> asked;
    test::LogCapture log;
    const auto moved = operations([&](const QUrl &item) {
                           asked.append(item);
                           if (item == a)
                               throw Error(Error::Kind::FileSystem, QStringLiteral("no room"));
                       }).trash({a, b});
    EXPECT_EQ(asked, (QList<QUrl>{a, b}));
    EXPECT_EQ(moved, QList<QUrl>{b});
    EXPECT_TRUE(log.contains(QStringLiteral("Could not move an item to the Trash: no room"),
                             QStringLiteral("DesktopLayer")));
    EXPECT_TRUE(log.contains(QStringLiteral("to the Trash")));
}

// The file's name as raw bytes, which need not be UTF-8.
void writeNamedFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readNamedFile(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return file.readAll();
}

TEST_F(DesktopFileOperationsTest, NamesThatAreNotUtf8StayItemsOfTheirOwn)
{
    // Beside each other: a name that is not UTF-8, a Latin-1 name, the UTF-8 name it reads as,
    // and the name a lossy decoding would turn both into.
    const QByteArray folder = QFile::encodeName(desktop()) + '/';
    const struct
    {
        QByteArray name;
        QString shown;
    } files[] = {
        {"bad\xff.txt", QStringLiteral("bad%FF.txt")},
        {"caf\xe9.txt", QStringLiteral("caf%E9.txt")},
        {"caf\xc3\xa9.txt", QStringLiteral("caf\u00e9.txt")},
        {"caf\xef\xbf\xbd.txt", QStringLiteral("caf\uFFFD.txt")},
    };
    for (const auto &file : files)
        writeNamedFile(folder + file.name, file.name);

    const DesktopScan scan = DesktopDirectoryScanner::scan(desktop(), LocalDesktopResources());
    QHash<QString, DesktopItem> byName;
    QSet<QUrl> urls;
    for (const DesktopItem &item : scan.items) {
        byName.insert(item.name, item);
        urls.insert(item.url);
        EXPECT_EQ(item.displayName, item.name);
    }
    ASSERT_EQ(scan.items.size(), 4);
    EXPECT_EQ(urls.size(), 4);
    for (const auto &file : files) {
        SCOPED_TRACE(file.shown.toStdString());
        ASSERT_TRUE(byName.contains(file.shown));
        EXPECT_EQ(LocalPath::toNative(LocalPath::fromUrl(byName.value(file.shown).url)),
                  folder + file.name);
    }

    // Renaming the Latin-1 one renames that file, and keeping its shown name changes nothing.
    const QUrl latin = byName.value(QStringLiteral("caf%E9.txt")).url;
    EXPECT_EQ(std::get<QUrl>(operations().rename(latin, QStringLiteral("caf%E9.txt"))), latin);
    const auto renamed = operations().rename(latin, QStringLiteral("renamed.txt"));
    ASSERT_TRUE(std::holds_alternative<QUrl>(renamed));
    EXPECT_EQ(readNamedFile(folder + "renamed.txt"), "caf\xe9.txt");
    EXPECT_EQ(readNamedFile(folder + "caf\xc3\xa9.txt"), "caf\xc3\xa9.txt");
    EXPECT_EQ(readNamedFile(folder + "caf\xef\xbf\xbd.txt"), "caf\xef\xbf\xbd.txt");

    // Trashing the one that is not UTF-8 trashes that one, as the app's own trasher does.
    FreedesktopTrash trash;
    const QUrl bad = byName.value(QStringLiteral("bad%FF.txt")).url;
    const auto trashed = operations([&trash](const QUrl &item) {
                             if (trash.moveToTrash(LocalPath::fromUrl(item)).isEmpty())
                                 throw Error(Error::Kind::FileSystem, QStringLiteral("not moved"));
                         }).trash({bad});
    EXPECT_EQ(trashed, QList<QUrl>{bad});
    EXPECT_EQ(readNamedFile(folder + "bad\xff.txt"), "<missing>");
    EXPECT_EQ(readNamedFile(QFile::encodeName(m_home.dataHome()) + "/Trash/files/bad\xff.txt"),
              "bad\xff.txt");
    EXPECT_EQ(readNamedFile(folder + "caf\xef\xbf\xbd.txt"), "caf\xef\xbf\xbd.txt");
}

TEST(LocalPathForms, EveryNameRoundTripsThroughItsPathAndUrl)
{
    const QByteArray names[] = {
        "plain.txt",     "caf\xc3\xa9.txt",   "caf\xe9.txt",           "bad\xff\xfe.txt",
        "50%41 off.txt", "two\nlines #?.txt", "\xed\xb2\x80surrogate", "\xc3"};
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray native = "/home/u/Desktop/" + name;
        const QString path = LocalPath::fromNative(native);
        EXPECT_EQ(LocalPath::toNative(path), native);
        const QUrl url = LocalPath::toUrl(path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(LocalPath::fromUrl(url), path);
        EXPECT_EQ(LocalPath::fromUrl(QUrl::fromEncoded(url.toEncoded())), path);
        // Where Qt's own form is exact it is the one used, so URLs made either way compare equal.
        if (QByteArrayView(native).isValidUtf8()) {
            EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromUtf8(native)));
        }
    }
    EXPECT_EQ(LocalPath::readable(LocalPath::fromNative("caf\xe9.txt")),
              QStringLiteral("caf%E9.txt"));
    EXPECT_EQ(LocalPath::toNative(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")),
              std::nullopt);
    EXPECT_EQ(
        LocalPath::toNative(LocalPath::fromUrl(QUrl(QStringLiteral("file:///tmp/report%00.tmp")))),
        std::nullopt);
    // A file manager may name this computer as the URL's host.
    EXPECT_EQ(LocalPath::fromUrl(QUrl(QStringLiteral("file://localhost/tmp/caf%E9.txt"))),
              LocalPath::fromNative("/tmp/caf\xe9.txt"));
    EXPECT_EQ(LocalPath::fromUrl(QUrl(QStringLiteral("file://LocalHost/tmp/a.txt"))),
              QStringLiteral("/tmp/a.txt"));
}

TEST_F(DesktopFileOperationsTest, ItemsToTrashKeepsDirectChildrenAndAsksAboveTen)
{
    QDir(desktop()).mkdir(QStringLiteral("sub"));
    QList<QUrl> items;
    for (int i = 0; i < 10; ++i)
        items.append(QUrl::fromLocalFile(desktop() + QStringLiteral("/f%1").arg(i)));
    items.append(QUrl::fromLocalFile(desktop() + QStringLiteral("/sub/inner")));
    items.append(QUrl::fromLocalFile(m_home.home() + QStringLiteral("/elsewhere")));
    const QUrl folder = QUrl::fromLocalFile(desktop());

    const DesktopFileOperations::ItemsToTrash ten = DesktopFileOperations::itemsToTrash(items,
                                                                                        folder);
    EXPECT_EQ(ten.urls, items.mid(0, 10));
    EXPECT_FALSE(ten.asksFirst);

    items.append(QUrl::fromLocalFile(desktop() + QStringLiteral("/sub/../f10")));
    const DesktopFileOperations::ItemsToTrash eleven = DesktopFileOperations::itemsToTrash(items,
                                                                                           folder);
    EXPECT_EQ(eleven.urls.size(), 11);
    EXPECT_TRUE(eleven.asksFirst);
}

} // namespace
} // namespace brivel
