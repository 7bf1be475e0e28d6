// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIconWriter.h"

#include "userfiles/DesktopItem.h"
#include "foundation/Clock.h"
#include "foundation/JsonFileStore.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/LocalPath.h"
#include "platform/foldericons/FolderIconSetter.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

const QString kFileManagerInfoAttribute = QStringLiteral("user.com.apple.FinderInfo");
const QString kResourceForkAttribute = QStringLiteral("user.com.apple.ResourceFork");
const QString kStampAttribute = QStringLiteral("user.com.quillforge.brivel.stampedIcon");

// Folders that are bundles to the user: their icon is the app's or library's own.
const QStringList kPackageExtensions{
    QStringLiteral("app"),          QStringLiteral("bundle"),   QStringLiteral("framework"),
    QStringLiteral("plugin"),       QStringLiteral("kext"),     QStringLiteral("photoslibrary"),
    QStringLiteral("musiclibrary"), QStringLiteral("xcodeproj")};

// The system's own folders (and those a disk from another system carries at its top), whose
// icons are never ours to change.
const QStringList kProtectedFolders{
    QStringLiteral("/System"),  QStringLiteral("/Library"), QStringLiteral("/Applications"),
    QStringLiteral("/usr"),     QStringLiteral("/bin"),     QStringLiteral("/sbin"),
    QStringLiteral("/private"), QStringLiteral("/opt"),     QStringLiteral("/cores"),
    QStringLiteral("/etc"),     QStringLiteral("/boot"),    QStringLiteral("/dev"),
    QStringLiteral("/proc"),    QStringLiteral("/sys"),     QStringLiteral("/run"),
    QStringLiteral("/var"),     QStringLiteral("/lib"),     QStringLiteral("/lib64"),
    QStringLiteral("/srv"),     QStringLiteral("/snap")};

QString iconFileIn(const QString &folder)
{
    return folder + QStringLiteral("/Icon\r");
}

bool hasPackageExtension(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && kPackageExtensions.contains(name.mid(dot + 1).toLower());
}

bool isUnderOrAt(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString standardizedFolderPath(const QString &path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path
                                                      : QDir::current().absoluteFilePath(path));
}

} // namespace

FileManagerFolderIconWriter::FolderChecks FileManagerFolderIconWriter::FolderChecks::system()
{
    // With the folder's own bytes: a name that is not UTF-8 must not be judged by its look-alike.
    return {// lstat: a symbolic link is never taken for the folder it points at.
            [](const QString &path) {
                const std::optional<struct stat> info = LocalFiles::linkStatus(path);
                return info && S_ISDIR(info->st_mode);
            },
            [](const QString &path) { return LocalFiles::isAccessible(path, W_OK); }};
}

FileManagerFolderIconWriter::FileManagerFolderIconWriter(FileManagerFolderIconLedger *ledger,
                                                         FolderIconSetter *setter, QString home,
                                                         QString backups, const Clock *clock,
                                                         FolderChecks checks)
    : m_ledger(ledger)
    , m_setter(setter)
    , m_home(QDir::cleanPath(std::move(home)))
    , m_backups(std::move(backups))
    , m_clock(clock)
    , m_checks(std::move(checks))
{
    Q_ASSERT(ledger && setter && clock);
}

QString FileManagerFolderIconWriter::defaultBackupsFolder()
{
    return appSupportFolder() + QStringLiteral("/finder-icons-backups");
}

std::optional<FileManagerFolderIconWriter::Refusal>
FileManagerFolderIconWriter::refusal(const QString &folder) const
{
    if (!m_checks.isFolder(folder))
        return Refusal::NotAFolder;
    if (hasPackageExtension(folder))
        return Refusal::Package;
    const QString path = standardizedFolderPath(folder);
    for (const QString &root : kProtectedFolders) {
        if (isUnderOrAt(path, root))
            return Refusal::ProtectedLocation;
    }
    // A plain text prefix on purpose: "Library Notes" beside "Library" is refused as well.
    if (path.startsWith(m_home + QStringLiteral("/Library")))
        return Refusal::ProtectedLocation;
    for (QString up = QFileInfo(path).path(); up != QLatin1String("/") && !up.isEmpty();
         up = QFileInfo(up).path()) {
        if (hasPackageExtension(up))
            return Refusal::InsidePackage;
        if (up == QLatin1String("."))
            break;
    }
    if (!m_checks.isWritable(path))
        return Refusal::NotWritable;
    return std::nullopt;
}

FileManagerFolderIconLedger::Entry
FileManagerFolderIconWriter::currentData(const QString &folder) const
{
    const QString iconFile = iconFileIn(folder);
    FileManagerFolderIconLedger::Entry data;
    data.fileManagerInfo = readExtendedAttribute(folder, kFileManagerInfoAttribute);
    data.resourceFork = readExtendedAttribute(iconFile, kResourceForkAttribute);
    data.iconFileFileManagerInfo = readExtendedAttribute(iconFile, kFileManagerInfoAttribute);
    data.customIcon = m_setter->read(folder);
    return data;
}

FileManagerFolderIconWriter::ApplyResult FileManagerFolderIconWriter::apply(const QImage &image,
                                                                            const QString &folder)
{
    if (const std::optional<Refusal> refused = refusal(folder))
        return {refused, false};
    if (!m_ledger->entry(folder)) {
        m_ledger->record(folder, currentData(folder));
        // Changing the icon before its original is safely on disk would lose the original for
        // good after a crash, so an unwritable ledger leaves the folder as it is.
        if (!m_ledger->save()) {
            m_ledger->remove(folder);
            qCInfo(lcDesktopLayer) << "Folder icon skipped: its earlier icon could not be recorded";
            return {};
        }
    }
    m_setter->set(folder, image);
    stamp(folder);
    return {std::nullopt, true};
}

void FileManagerFolderIconWriter::stamp(const QString &folder)
{
    writeExtendedAttribute(folder, kStampAttribute, QByteArrayLiteral("1"));
}

bool FileManagerFolderIconWriter::isStamped(const QString &folder) const
{
    return extendedAttributeSize(folder, kStampAttribute) >= 1;
}

void FileManagerFolderIconWriter::restore(const QString &folder)
{
    const std::optional<FileManagerFolderIconLedger::Entry> entry = m_ledger->entry(folder);
    if (!entry)
        return;
    if (entry->customIcon)
        m_setter->restore(folder, *entry->customIcon);
    else
        m_setter->clear(folder);
    removeExtendedAttribute(folder, kStampAttribute);
    if (entry->resourceFork) {
        // Our icons never delete "Icon\r", so it is made only when something else removed it.
        const QString iconFile = iconFileIn(folder);
        // O_EXCL: an "Icon\r" already there, or a link in its place, is left as it is.
        if (const std::optional<QByteArray> native = LocalPath::toNative(iconFile)) {
            const int made = ::open(native->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                    0666);
            if (made >= 0)
                ::close(made);
        }
        writeExtendedAttribute(iconFile, kResourceForkAttribute, *entry->resourceFork);
        if (entry->iconFileFileManagerInfo)
            writeExtendedAttribute(iconFile, kFileManagerInfoAttribute,
                                   *entry->iconFileFileManagerInfo);
    }
    if (entry->fileManagerInfo)
        writeExtendedAttribute(folder, kFileManagerInfoAttribute, *entry->fileManagerInfo);
    // The entry may be the only record of the folder's original icon: it goes only once the
    // folder really reads back as recorded, so a failed restore can be tried again.
    if (LocalFiles::status(folder) && !readsBackAs(folder, *entry)) {
        qCInfo(lcDesktopLayer) << "Folder icon not yet restored; its record is kept";
        return;
    }
    m_ledger->remove(folder);
    m_ledger->save();
}

bool FileManagerFolderIconWriter::readsBackAs(const QString &folder,
                                              const FileManagerFolderIconLedger::Entry &entry) const
{
    if (isStamped(folder) || m_setter->read(folder) != entry.customIcon)
        return false;
    const FileManagerFolderIconLedger::Entry now = currentData(folder);
    if (entry.fileManagerInfo && now.fileManagerInfo != entry.fileManagerInfo)
        return false;
    if (entry.resourceFork) {
        if (now.resourceFork != entry.resourceFork)
            return false;
        if (entry.iconFileFileManagerInfo
            && now.iconFileFileManagerInfo != entry.iconFileFileManagerInfo)
            return false;
    }
    return true;
}

QStringList FileManagerFolderIconWriter::restoreAll()
{
    const QStringList folders = m_ledger->paths();
    if (folders.isEmpty())
        return {};
    backUp(folders);
    for (const QString &folder : folders)
        restore(folder);
    return folders;
}

void FileManagerFolderIconWriter::backUp(const QStringList &folders)
{
    QJsonObject shown;
    QJsonObject originals;
    for (const QString &folder : folders) {
        shown.insert(folder, currentData(folder).toJson());
        if (const std::optional<FileManagerFolderIconLedger::Entry> entry = m_ledger->entry(folder))
            originals.insert(folder, entry->toJson());
    }
    QString error;
    if (!QDir().mkpath(m_backups)) {
        error = QStringLiteral("the backup folder could not be created");
    } else {
        // Named to the second; a second backup within the same second gets "-2", "-3", ….
        const QString stem = m_backups + QLatin1Char('/')
                             + m_clock->now().toUTC().toString(
                                 QStringLiteral("yyyy-MM-dd'T'HH-mm-ss'Z'"));
        QString path = stem + QStringLiteral(".json");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = stem + QStringLiteral("-%1.json").arg(n);
        JsonFileStore(path).save(
            QJsonObject{{QStringLiteral("shown"), shown}, {QStringLiteral("originals"), originals}},
            &error);
    }
    if (!error.isEmpty())
        qCCritical(lcDesktopLayer).noquote() << "Folder icon backup failed:" << error;
}

void FileManagerFolderIconWriter::clearStrayStamps(const QList<DesktopItem> &items)
{
    QStringList stray;
    for (const DesktopItem &item : items) {
        if (!item.isDirectory && !item.isPackage)
            continue;
        const QString folder = LocalPath::fromUrl(item.url);
        if (!m_ledger->entry(folder) && isStamped(folder))
            stray.append(folder);
    }
    if (stray.isEmpty())
        return;
    // The ledger that knew these folders was lost or reset: their painted icons are ours, and
    // only clearing them gives the user plain folders back.
    backUp(stray);
    for (const QString &folder : stray) {
        m_setter->clear(folder);
        removeExtendedAttribute(folder, kStampAttribute);
    }
}

} // namespace brivel
