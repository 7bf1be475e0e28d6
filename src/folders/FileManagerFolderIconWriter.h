// SPDX-License-Identifier: MIT
#pragma once

#include "folders/FileManagerFolderIconLedger.h"
#include "style/RecipeCoding.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace brivel {

class Clock;
class FolderIconSetter;
struct DesktopItem;

/// Gives real folders a painted file-manager icon and undoes it. It refuses folders it must not
/// touch, records each folder's data from before its first change in the ledger, marks every
/// folder it changed with the extended attribute "user.com.quillforge.brivel.stampedIcon" = "1",
/// puts the originals back on request, and writes a backup of what it is about to undo into
/// `backups` ("YYYY-MM-DDTHH-MM-SSZ.json", "-2", "-3", … when taken) before every restore of the
/// whole ledger or of stray stamps. Attribute bytes ("user.com.apple.FinderInfo" of the folder,
/// "user.com.apple.ResourceFork" and "user.com.apple.FinderInfo" of its "Icon\r" file) are copied,
/// never interpreted. Caller's thread (the main thread); ledger, setter and clock must outlive it.
class FileManagerFolderIconWriter
{
public:
    enum class Refusal {
        NotAFolder,
        Package,
        InsidePackage,
        ProtectedLocation,
        NotWritable
    };

    /// What the writer asks the file system about a folder; tests put fakes here.
    struct FolderChecks
    {
        /// The entry itself (not following a symbolic link) is a folder.
        std::function<bool(const QString &path)> isFolder;
        std::function<bool(const QString &path)> isWritable;
        static FolderChecks system();
    };

    struct ApplyResult
    {
        std::optional<Refusal> refusal; // set when the folder was refused
        bool applied = false;           // the icon was set and the folder stamped
    };

    FileManagerFolderIconWriter(FileManagerFolderIconLedger *ledger, FolderIconSetter *setter,
                                QString home, QString backups, const Clock *clock,
                                FolderChecks checks = FolderChecks::system());

    /// "finder-icons-backups" in the app's support folder.
    static QString defaultBackupsFolder();

    /// Why the folder must not get an icon; none when it may.
    std::optional<Refusal> refusal(const QString &folder) const;
    /// Gives the folder `image` as its icon. A refused folder is left untouched. The folder's
    /// earlier data is recorded first; when the ledger cannot be written the folder is skipped
    /// (info log) and nothing changes.
    ApplyResult apply(const QImage &image, const QString &folder);
    /// Puts the folder's recorded data back; a folder the ledger does not know is not touched.
    /// The entry is dropped only once the folder reads back as recorded (or is gone).
    void restore(const QString &folder);
    /// Backs up and restores every folder in the ledger; the paths, ascending (empty, and no
    /// backup written, when the ledger was empty).
    QStringList restoreAll();
    /// Writes one backup of the folders' current data and their ledger entries. A failure is
    /// logged ("Folder icon backup failed: …") and otherwise ignored.
    void backUp(const QStringList &folders);
    /// Clears the icons of stamped folders among `items` that the ledger does not know, after a
    /// backup.
    void clearStrayStamps(const QList<DesktopItem> &items);
    void stamp(const QString &folder);
    bool isStamped(const QString &folder) const;

    /// The folder's current data, read the way `apply` records it.
    FileManagerFolderIconLedger::Entry currentData(const QString &folder) const;

    const FileManagerFolderIconLedger &ledger() const { return *m_ledger; }

private:
    bool readsBackAs(const QString &folder, const FileManagerFolderIconLedger::Entry &entry) const;

    FileManagerFolderIconLedger *m_ledger;
    FolderIconSetter *m_setter;
    QString m_home;
    QString m_backups;
    const Clock *m_clock;
    FolderChecks m_checks;
};

template<>
struct EnumRawValues<FileManagerFolderIconWriter::Refusal>
{
    using R = FileManagerFolderIconWriter::Refusal;
    static constexpr std::array values{std::pair{R::NotAFolder, "notAFolder"},
                                       std::pair{R::Package, "package"},
                                       std::pair{R::InsidePackage, "insidePackage"},
                                       std::pair{R::ProtectedLocation, "protectedLocation"},
                                       std::pair{R::NotWritable, "notWritable"}};
};

} // namespace brivel
