// SPDX-License-Identifier: MIT
#include "foundation/FileWrites.h"

#include "foundation/Error.h"
#include "foundation/JsonFileStore.h"
#include "platform/files/AtomicFileWrite.h"
#include "platform/files/LocalPath.h"
#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace brivel {
namespace {

using test::readFile;
using test::writeFile;

/// Lowers the process's file-size limit while it lives, with SIGXFSZ ignored so that a write past
/// the limit fails with EFBIG instead of ending the process, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_before;
        lowered.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isActive() const { return m_active; }

private:
    rlimit m_before = {};
    void (*m_handler)(int) = SIG_DFL;
    bool m_active = false;
};

class FileWritesTest : public test::TestHomeTest
{
protected:
    void SetUp() override { QDir().mkpath(folder()); }
    QString folder() const { return m_home.root() + "/files"; }
    QString path(const QString &name) const { return folder() + "/" + name; }
    QStringList entries() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot);
    }
};

// Each way the app writes a whole file, answering whether it says it succeeded.
struct Writer
{
    const char *name;
    std::function<bool(const QString &path, const QByteArray &bytes)> write;
};

const Writer writers[] = {
    {"writeFileWhole",
     [](const QString &path, const QByteArray &bytes) { return writeFileWhole(path, bytes); }},
    {"writeFileAtomically",
     [](const QString &path, const QByteArray &bytes) {
         try {
             writeFileAtomically(path, bytes);
             return true;
         } catch (const Error &) {
             return false;
         }
     }},
    {"JsonFileStore",
     [](const QString &path, const QByteArray &bytes) {
         JsonFileStore store(path);
         return store.save(QJsonObject{{"text", QString::fromLatin1(bytes)}});
     }},
};

TEST_F(FileWritesTest, AWriteCutShortIsReportedAndLeavesTheOldFileWhole)
{
    // Regression (issue 76): a write stopped by the file-size limit (a full disk alike) was
    // renamed over a good store file and reported as written.
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString file = path(QString::fromLatin1(writer.name) + ".json");
        ASSERT_TRUE(writer.write(file, QByteArray(3000, 'a')));
        const QByteArray good = readFile(file);
        {
            const FileSizeLimit limit(100);
            ASSERT_TRUE(limit.isActive());
            EXPECT_FALSE(writer.write(file, QByteArray(3000, 'b')));
        }
        EXPECT_EQ(readFile(file), good);
    }
    // No temporary file is left behind by any of them.
    EXPECT_EQ(entries().size(), qsizetype(std::size(writers)));
}

TEST_F(FileWritesTest, ALinkInTheFilesPlaceIsReplacedNeverWrittenThrough)
{
    // Regression (issue 76): a planted link made a store's save overwrite a file outside it.
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString outside = path(QString::fromLatin1(writer.name) + ".outside");
        const QString file = path(QString::fromLatin1(writer.name) + ".json");
        writeFile(outside, "private");
        ASSERT_TRUE(QFile::link(outside, file));
        ASSERT_TRUE(writer.write(file, "fresh"));
        EXPECT_EQ(readFile(outside), "private");
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_TRUE(readFile(file).contains("fresh"));
    }
}

TEST_F(FileWritesTest, KeepsThePermissionsOfTheFileItReplacesOrTheOnesAskedFor)
{
    const QString kept = path("kept");
    writeFile(kept, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0640), 0);
    ASSERT_TRUE(writeFileWhole(kept, "new"));
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The mode asked for holds from the first byte on, and the preparation runs before it.
    const QString asked = path("asked");
    AtomicFileWriteOptions options;
    options.permissions = 0600;
    mode_t modeWhenPrepared = 0;
    off_t sizeWhenPrepared = -1;
    options.prepare = [&](int fd, QString *) {
        struct stat prepared = {};
        ::fstat(fd, &prepared);
        modeWhenPrepared = prepared.st_mode & 07777;
        sizeWhenPrepared = prepared.st_size;
        return true;
    };
    ASSERT_TRUE(writeFileWhole(asked, "secret", nullptr, options));
    EXPECT_EQ(modeWhenPrepared, 0600u);
    EXPECT_EQ(sizeWhenPrepared, 0);
    ASSERT_EQ(::stat(QFile::encodeName(asked).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A preparation that gives up leaves nothing behind.
    options.prepare = [](int, QString *error) {
        *error = "no";
        return false;
    };
    QString error;
    EXPECT_FALSE(writeFileWhole(path("refused"), "x", &error, options));
    EXPECT_EQ(error, "no");
    EXPECT_EQ(entries(), QStringList({"asked", "kept"}));
}

TEST_F(FileWritesTest, ANameAsLongAsAFileNameMayBeIsWrittenAndReplaced)
{
    // 255 bytes: the longest name a file can have, where the temporary name beside it must be
    // shorter than "." + the name + a suffix.
    for (const qsizetype length : {qsizetype(236), qsizetype(255)}) {
        SCOPED_TRACE(length);
        const QString name(length, QLatin1Char('n'));
        QString error;
        ASSERT_TRUE(writeFileWhole(path(name), "first", &error)) << qPrintable(error);
        ASSERT_TRUE(writeFileWhole(path(name), "second", &error)) << qPrintable(error);
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "second");
        EXPECT_EQ(entries(), QStringList{name}) << "no temporary file left beside it";
        file.remove();
    }
}

TEST_F(FileWritesTest, AWriteThatMustNotReplaceLeavesWhatIsThere)
{
    const QString file = path("taken");
    writeFile(file, "first");
    AtomicFileWriteOptions options;
    options.replaceExisting = false;
    QString error;
    EXPECT_FALSE(writeFileWhole(file, "second", &error, options));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(file), "first");
    EXPECT_TRUE(writeFileWhole(path("free"), "second", nullptr, options));
    EXPECT_EQ(entries(), QStringList({"free", "taken"}));
}

TEST_F(FileWritesTest, APathIsWrittenByItsExactBytesAndANulIsRefused)
{
    QString error;
    EXPECT_FALSE(writeFileWhole(path("cut") + QChar(0) + QStringLiteral("short"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(entries().isEmpty()) << "nothing was written under a shorter name";

    // A name that is not UTF-8 (Latin-1 "café") travels as the app's paths carry it.
    const QByteArray latin1 = "caf\xe9.json";
    const QString name = LocalPath::fromNative(latin1);
    ASSERT_TRUE(writeFileWhole(path(name), "latin"));
    const QByteArray folder = *LocalPath::toNative(path(QString()));
    FILE *raw = std::fopen((folder + latin1).constData(), "rb");
    ASSERT_NE(raw, nullptr) << "the file is not under its exact bytes";
    char bytes[8] = {};
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, raw), 5u);
    std::fclose(raw);
    EXPECT_EQ(QByteArray(bytes, 5), "latin");
    std::remove((folder + latin1).constData()); // Qt's clean-up of the folder cannot name it
}

TEST_F(FileWritesTest, FoldersAreMadeOnlyInsideTheRootAndNeverThroughALink)
{
    const QString root = path("store");
    const QString outside = path("outside");
    QDir().mkpath(root + "/real");
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, root + "/linked"));
    writeFile(root + "/plain", "x");
    const struct
    {
        const char *name;
        QString folder;
        bool made;
    } cases[] = {
        {"theRootItself", root, true},
        {"newNestedFolders", root + "/a/b/c", true},
        {"anExistingFolder", root + "/real", true},
        {"aLinkedFolder", root + "/linked", false},
        {"belowALinkedFolder", root + "/linked/deeper", false},
        {"belowAFile", root + "/plain/deeper", false},
        {"outsideTheRoot", root + "/../outside", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(makeFolderWithin(root, c.folder, &error), c.made);
        EXPECT_EQ(error.isEmpty(), c.made);
    }
    EXPECT_TRUE(QFileInfo(root + "/a/b/c").isDir());
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(FileWritesTest, ACopyAsideNeverBlocksOnAFifoNorReadsADevice)
{
    // Regression (issue 76): the copy kept before replacing an unusable file opened a FIFO and
    // waited for ever, and read a link to /dev/zero without end.
    const QString fifo = path("fifo.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path("zero.json");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString &file : {fifo, zero}) {
        SCOPED_TRACE(qPrintable(file));
        const auto copied = test::withoutHanging(
            fifo, [&file] { return JsonFileStore::copyAsideCorruptFile(file); });
        ASSERT_TRUE(copied.has_value()) << "the copy blocked";
        EXPECT_FALSE(copied->has_value());
    }
    EXPECT_EQ(entries(), QStringList({"fifo.json", "zero.json"}));
}

} // namespace
} // namespace brivel
