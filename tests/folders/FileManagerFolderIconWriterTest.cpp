// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIconWriter.h"

#include "userfiles/DesktopItem.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/LocalPath.h"
#include "platform/foldericons/FakeFolderIconSetter.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace brivel {
namespace {

using Refusal = FileManagerFolderIconWriter::Refusal;

const QString kWriterFileManagerInfo = QStringLiteral("user.com.apple.FinderInfo");
const QString kWriterResourceFork = QStringLiteral("user.com.apple.ResourceFork");
const QString kWriterStamp = QStringLiteral("user.com.quillforge.brivel.stampedIcon");

QJsonObject writerJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class FileManagerFolderIconWriterTest : public test::TestHomeTest
{
protected:
    FileManagerFolderIconWriterTest() { QDir().mkpath(m_desktop); }

    QString ledgerPath() const { return m_support + QStringLiteral("/finder-icons.json"); }
    QString backups() const { return m_support + QStringLiteral("/finder-icons-backups"); }

    FileManagerFolderIconLedger &ledger()
    {
        if (!m_ledger)
            m_ledger = std::make_unique<FileManagerFolderIconLedger>(ledgerPath());
        return *m_ledger;
    }

    FileManagerFolderIconWriter writer(FileManagerFolderIconWriter::FolderChecks checks =
                                           FileManagerFolderIconWriter::FolderChecks::system())
    {
        return FileManagerFolderIconWriter(&ledger(), &m_setter, m_home.home(), backups(), &m_clock,
                                           std::move(checks));
    }

    QString makeFolder(const QString &name) const
    {
        const QString path = m_desktop + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    /// Skips the test where the file system refuses user extended attributes.
    bool userAttributesWork() const
    {
        const QString probe = makeFolder(QStringLiteral(".probe"));
        return writeExtendedAttribute(probe, QStringLiteral("user.probe"), "1");
    }

    static DesktopItem folderItem(const QString &path)
    {
        DesktopItem item;
        item.url = QUrl::fromLocalFile(path);
        item.name = QFileInfo(path).fileName();
        item.isDirectory = true;
        return item;
    }

    QString m_support = m_home.dataHome() + QStringLiteral("/Brivel");
    QString m_desktop = m_home.home() + QStringLiteral("/Desktop");
    std::unique_ptr<FileManagerFolderIconLedger> m_ledger;
    FakeFolderIconSetter m_setter;
    test::FakeClock m_clock;
    QImage m_icon{256, 256, QImage::Format_RGBA8888_Premultiplied};
};

TEST_F(FileManagerFolderIconWriterTest, ApplyingTwiceThenRestoringBringsBackTheStateBeforeTheFirst)
{
    if (!userAttributesWork())
        GTEST_SKIP() << "user extended attributes are refused here";
    const QString custom = makeFolder(QStringLiteral("Custom"));
    const QString iconFile = custom + QStringLiteral("/Icon\r");
    QFile(iconFile).open(QIODevice::WriteOnly);
    writeExtendedAttribute(custom, kWriterFileManagerInfo, QByteArray("\x00\x01info", 6));
    writeExtendedAttribute(iconFile, kWriterResourceFork, "fork bytes");
    writeExtendedAttribute(iconFile, kWriterFileManagerInfo, "icon info");
    m_setter.values.insert(custom, "file:///earlier.png");
    const QString plain = makeFolder(QStringLiteral("Plain"));

    FileManagerFolderIconWriter icons = writer();
    EXPECT_TRUE(icons.apply(m_icon, custom).applied);
    EXPECT_TRUE(icons.isStamped(custom));
    EXPECT_EQ(readExtendedAttribute(custom, kWriterStamp), QByteArray("1"));
    // What the file manager might change in between is not what the ledger keeps.
    writeExtendedAttribute(custom, kWriterFileManagerInfo, "changed");
    EXPECT_TRUE(icons.apply(m_icon, custom).applied);
    EXPECT_TRUE(icons.apply(m_icon, plain).applied);
    EXPECT_EQ(m_setter.values.value(custom), QByteArray("image:2"));

    // The ledger holds Base64 of the first state; nothing recorded is an empty object.
    const QJsonObject file = writerJsonFile(ledgerPath());
    EXPECT_EQ(file.value(custom).toObject(),
              (QJsonObject{
                  {QStringLiteral("finderInfo"), QStringLiteral("AAFpbmZv")},
                  {QStringLiteral("resourceFork"), QStringLiteral("Zm9yayBieXRlcw==")},
                  {QStringLiteral("iconFileFinderInfo"), QStringLiteral("aWNvbiBpbmZv")},
                  {QStringLiteral("customIcon"), QStringLiteral("ZmlsZTovLy9lYXJsaWVyLnBuZw==")}}));
    EXPECT_EQ(file.value(plain).toObject(), QJsonObject());

    QFile::remove(iconFile); // someone removed it meanwhile: it comes back
    icons.restore(custom);
    icons.restore(plain);
    EXPECT_EQ(readExtendedAttribute(custom, kWriterFileManagerInfo), QByteArray("\x00\x01info", 6));
    EXPECT_EQ(readExtendedAttribute(iconFile, kWriterResourceFork), QByteArray("fork bytes"));
    EXPECT_EQ(readExtendedAttribute(iconFile, kWriterFileManagerInfo), QByteArray("icon info"));
    EXPECT_EQ(m_setter.values.value(custom), QByteArray("file:///earlier.png"));
    EXPECT_FALSE(icons.isStamped(custom) || icons.isStamped(plain));
    EXPECT_FALSE(m_setter.values.contains(plain));
    EXPECT_FALSE(QFile::exists(plain + QStringLiteral("/Icon\r")));
    EXPECT_TRUE(icons.ledger().paths().isEmpty());
    EXPECT_EQ(writerJsonFile(ledgerPath()), QJsonObject());

    // A folder the ledger does not know keeps everything, even a stamp.
    const QString unknown = makeFolder(QStringLiteral("Unknown"));
    icons.stamp(unknown);
    m_setter.calls.clear();
    icons.restore(unknown);
    EXPECT_TRUE(icons.isStamped(unknown));
    EXPECT_TRUE(m_setter.calls.isEmpty());
}

TEST_F(FileManagerFolderIconWriterTest, RefusesFoldersItMustNotTouch)
{
    const QString home = m_home.home();
    const FileManagerFolderIconWriter icons = writer(
        {[](const QString &path) { return !path.endsWith(QStringLiteral("/link")); },
         [](const QString &path) { return !path.endsWith(QStringLiteral("/read-only")); }});
    const struct
    {
        QString path;
        std::optional<Refusal> want;
    } cases[] = {
        {QStringLiteral("/Applications"), Refusal::ProtectedLocation},
        {QStringLiteral("/Applications/Tools"), Refusal::ProtectedLocation},
        {QStringLiteral("/Applications Foo"), std::nullopt},
        {QStringLiteral("/usr/../etc/foo"), Refusal::ProtectedLocation},
        {QStringLiteral("/etc/foo"), Refusal::ProtectedLocation},
        {QStringLiteral("/variety"), std::nullopt},
        {home + QStringLiteral("/Library"), Refusal::ProtectedLocation},
        {home + QStringLiteral("/Library Notes"), Refusal::ProtectedLocation},
        {home + QStringLiteral("/Desktop/x.photoslibrary"), Refusal::Package},
        {home + QStringLiteral("/Desktop/Tool.APP"), Refusal::Package},
        {home + QStringLiteral("/Desktop/x.photoslibrary/y"), Refusal::InsidePackage},
        {home + QStringLiteral("/Desktop/a.bundle/b/c"), Refusal::InsidePackage},
        {home + QStringLiteral("/Desktop/link"), Refusal::NotAFolder},
        {home + QStringLiteral("/Desktop/read-only"), Refusal::NotWritable},
        {home + QStringLiteral("/Desktop/Work"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(icons.refusal(c.path), c.want);
    }
}

TEST_F(FileManagerFolderIconWriterTest, ALinkOrAFileIsNotAFolderAndIsLeftUntouched)
{
    const QString target = makeFolder(QStringLiteral("Target"));
    const QString link = m_desktop + QStringLiteral("/Link");
    ASSERT_TRUE(QFile::link(target, link));
    const QString file = m_desktop + QStringLiteral("/notes.txt");
    QFile(file).open(QIODevice::WriteOnly);

    FileManagerFolderIconWriter icons = writer();
    EXPECT_EQ(icons.apply(m_icon, link).refusal, Refusal::NotAFolder);
    EXPECT_EQ(icons.refusal(file), Refusal::NotAFolder);
    EXPECT_EQ(icons.refusal(target), std::nullopt);
    EXPECT_TRUE(m_setter.calls.isEmpty());
    EXPECT_TRUE(icons.ledger().paths().isEmpty());
    EXPECT_FALSE(QFile::exists(ledgerPath()));
}

TEST_F(FileManagerFolderIconWriterTest, AFolderWhoseNameIsNotUtf8IsChangedAndRestoredByItsOwnPath)
{
    if (!userAttributesWork())
        GTEST_SKIP() << "user extended attributes are refused here";
    // "caf\xe9" beside the folder a lossy decoding of its name would change instead.
    const QByteArray desktop = QFile::encodeName(m_desktop) + '/';
    test::makeNativeFolder(desktop + "caf\xe9");
    test::makeNativeFolder(desktop + "caf\xef\xbf\xbd");
    const QString folder = LocalPath::fromNative(desktop + "caf\xe9");
    const QString lookAlike = LocalPath::fromNative(desktop + "caf\xef\xbf\xbd");
    const QString iconFile = folder + QStringLiteral("/Icon\r");
    test::writeNativeFile(*LocalPath::toNative(iconFile), {});
    ASSERT_TRUE(writeExtendedAttribute(iconFile, kWriterResourceFork, "fork bytes"));

    FileManagerFolderIconWriter icons = writer();
    ASSERT_TRUE(icons.apply(m_icon, folder).applied);
    EXPECT_EQ(m_setter.calls, QStringList{QStringLiteral("set ") + folder});
    EXPECT_TRUE(icons.isStamped(folder));
    EXPECT_FALSE(icons.isStamped(lookAlike));
    EXPECT_EQ(FileManagerFolderIconLedger(ledgerPath()).paths(), QStringList{folder})
        << "saved and read back";

    // Its "Icon\r", removed meanwhile, comes back in this folder and nowhere else.
    ASSERT_EQ(::unlink(LocalPath::toNative(iconFile)->constData()), 0);
    icons.restore(folder);
    EXPECT_EQ(readExtendedAttribute(iconFile, kWriterResourceFork), QByteArray("fork bytes"));
    EXPECT_EQ(test::readNativeFile(desktop + "caf\xef\xbf\xbd/Icon\r"), "<unreadable>");
    EXPECT_FALSE(icons.isStamped(folder));
    EXPECT_TRUE(icons.ledger().paths().isEmpty());

    // Cut short at its NUL, this path would name the Desktop itself.
    EXPECT_EQ(icons.refusal(m_desktop + QChar(0) + QStringLiteral("/x")), Refusal::NotAFolder);
}

TEST_F(FileManagerFolderIconWriterTest, ACorruptLedgerIsMovedAsideBeforeAnythingReplacesIt)
{
    QDir().mkpath(m_support);
    const QByteArray corrupt = "{\"/a\": {\"finderInfo\": 7}";
    QFile file(ledgerPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(corrupt);
    file.close();

    EXPECT_TRUE(ledger().paths().isEmpty());
    QFile aside(m_support + QStringLiteral("/finder-icons.corrupt.json"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), corrupt);
    EXPECT_FALSE(QFile::exists(ledgerPath()));

    // A value that is no Base64 text is as corrupt as bad JSON.
    m_ledger.reset();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"/a\": {\"resourceFork\": \"**\"}}");
    file.close();
    EXPECT_TRUE(ledger().paths().isEmpty());
    EXPECT_TRUE(QFile::exists(m_support + QStringLiteral("/finder-icons.corrupt-2.json")));
}

TEST_F(FileManagerFolderIconWriterTest, ALedgerThatCannotBeReadIsNeverReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    QDir().mkpath(m_support);
    QFile file(ledgerPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"/a\": {\"customIcon\": \"YQ==\"}}");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions()));

    EXPECT_FALSE(ledger().isUsable());
    ledger().record(QStringLiteral("/b"), FileManagerFolderIconLedger::Entry{});
    EXPECT_FALSE(ledger().save());

    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    FileManagerFolderIconLedger again(ledgerPath());
    EXPECT_TRUE(again.isUsable());
    EXPECT_EQ(again.paths(), QStringList{QStringLiteral("/a")});
}

TEST_F(FileManagerFolderIconWriterTest,
       StrayStampsAreBackedUpAndClearedAndAnEmptyLedgerRestoresNothing)
{
    if (!userAttributesWork())
        GTEST_SKIP() << "user extended attributes are refused here";
    FileManagerFolderIconWriter icons = writer();
    EXPECT_TRUE(icons.restoreAll().isEmpty());
    EXPECT_FALSE(QFile::exists(backups()));

    const QString stray = makeFolder(QStringLiteral("Stray"));
    const QString known = makeFolder(QStringLiteral("Known"));
    const QString plain = makeFolder(QStringLiteral("Plain"));
    icons.stamp(stray);
    m_setter.values.insert(stray, "image:lost");
    ASSERT_TRUE(icons.apply(m_icon, known).applied);
    m_setter.calls.clear();

    m_clock.set(QDateTime(QDate(2026, 5, 4), QTime(9, 15, 30), Qt::UTC));
    DesktopItem file = folderItem(m_desktop + QStringLiteral("/notes.txt"));
    file.isDirectory = false;
    icons.clearStrayStamps({folderItem(stray), folderItem(known), folderItem(plain), file});
    EXPECT_EQ(m_setter.calls, QStringList{QStringLiteral("clear ") + stray});
    EXPECT_FALSE(icons.isStamped(stray));
    EXPECT_TRUE(icons.isStamped(known));

    const QJsonObject backup = writerJsonFile(backups()
                                              + QStringLiteral("/2026-05-04T09-15-30Z.json"));
    EXPECT_EQ(backup.value(QStringLiteral("shown")).toObject().value(stray).toObject(),
              (QJsonObject{{QStringLiteral("customIcon"), QStringLiteral("aW1hZ2U6bG9zdA==")}}));
    EXPECT_EQ(backup.value(QStringLiteral("originals")).toObject(), QJsonObject());

    // A whole restore in the same second backs up under the next free name.
    EXPECT_EQ(icons.restoreAll(), QStringList{known});
    const QJsonObject second = writerJsonFile(backups()
                                              + QStringLiteral("/2026-05-04T09-15-30Z-2.json"));
    EXPECT_EQ(second.value(QStringLiteral("originals")).toObject().keys(), QStringList{known});
    EXPECT_EQ(second.value(QStringLiteral("shown")).toObject().value(known).toObject(),
              (QJsonObject{{QStringLiteral("customIcon"), QStringLiteral("aW1hZ2U6MQ==")}}));
}

TEST_F(FileManagerFolderIconWriterTest, ABackupThatCannotBeWrittenIsLoggedAndTheRestoreGoesOn)
{
    const QString folder = makeFolder(QStringLiteral("Work"));
    FileManagerFolderIconWriter icons = writer();
    ASSERT_TRUE(icons.apply(m_icon, folder).applied);
    QFile(backups()).open(QIODevice::WriteOnly); // a file where the folder should be

    test::LogCapture log;
    EXPECT_EQ(icons.restoreAll(), QStringList{folder});
    EXPECT_TRUE(
        log.contains(QStringLiteral("Folder icon backup failed:"), QStringLiteral("DesktopLayer")));
    EXPECT_FALSE(m_setter.values.contains(folder));
    EXPECT_TRUE(icons.ledger().paths().isEmpty());
}

TEST_F(FileManagerFolderIconWriterTest, AnUnwritableLedgerLeavesTheFolderUntouched)
{
    const QString folder = makeFolder(QStringLiteral("Work"));
    const bool attributes = userAttributesWork();
    if (attributes)
        writeExtendedAttribute(folder, kWriterFileManagerInfo, "before");
    FileManagerFolderIconWriter icons = writer();
    QDir().mkpath(ledgerPath()); // a folder in the ledger file's place: every save fails
    test::LogCapture log;
    const FileManagerFolderIconWriter::ApplyResult result = icons.apply(m_icon, folder);
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(result.refusal, std::nullopt);
    EXPECT_TRUE(m_setter.calls.isEmpty());
    EXPECT_FALSE(icons.isStamped(folder));
    EXPECT_TRUE(icons.ledger().paths().isEmpty());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Folder icon skipped: its earlier icon could not be recorded"),
                     QStringLiteral("DesktopLayer")));
    if (attributes) {
        EXPECT_EQ(readExtendedAttribute(folder, kWriterFileManagerInfo), QByteArray("before"));
    }
}

TEST_F(FileManagerFolderIconWriterTest, ARestoreThatDidNotTakeKeepsTheRecord)
{
    const QString folder = makeFolder(QStringLiteral("Work"));
    m_setter.values.insert(folder, "file:///mine.png");
    FileManagerFolderIconWriter icons = writer();
    ASSERT_TRUE(icons.apply(m_icon, folder).applied);

    m_setter.fails = true;
    icons.restore(folder);
    EXPECT_EQ(icons.ledger().paths(), QStringList{folder});
    EXPECT_TRUE(writerJsonFile(ledgerPath()).contains(folder));

    m_setter.fails = false;
    icons.restore(folder);
    EXPECT_EQ(m_setter.values.value(folder), QByteArray("file:///mine.png"));
    EXPECT_TRUE(icons.ledger().paths().isEmpty());

    // A folder that is gone takes its record with it.
    ASSERT_TRUE(icons.apply(m_icon, folder).applied);
    QDir(folder).removeRecursively();
    m_setter.fails = true;
    icons.restore(folder);
    EXPECT_TRUE(icons.ledger().paths().isEmpty());
}

} // namespace
} // namespace brivel
