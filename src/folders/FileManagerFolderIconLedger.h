// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace brivel {

/// What the folders whose file-manager icons this app changed looked like before the first
/// change, kept in "finder-icons.json" in the support folder: one JSON object, folder path →
/// {"finderInfo", "resourceFork", "iconFileFinderInfo", "customIcon"}, each the Base64 text of
/// the bytes, an absent one left out. A file that does not decode is moved aside as
/// "finder-icons.corrupt.json" (bytes unchanged) and the ledger starts empty. A file that is there
/// but could not be read (or moved aside) stays as it is and is never replaced: the ledger is
/// then not `isUsable` and refuses to save. Thread-safe: the
/// entries are guarded by a lock that is never held while the file is written.
class FileManagerFolderIconLedger
{
public:
    /// A folder's data from before its first stamp; each part absent when it did not exist or
    /// could not be read.
    struct Entry
    {
        std::optional<QByteArray> fileManagerInfo;         // the folder's own "…FinderInfo" xattr
        std::optional<QByteArray> resourceFork;            // of the folder's "Icon\r" file
        std::optional<QByteArray> iconFileFileManagerInfo; // "…FinderInfo" of the "Icon\r" file
        std::optional<QByteArray> customIcon;              // the file manager's custom-icon value

        friend bool operator==(const Entry &, const Entry &) = default;
        QJsonObject toJson() const;
        /// Strict: a value that is not Base64 text fails the whole entry.
        static std::optional<Entry> fromJson(const QJsonObject &json);
    };

    /// Reads `filePath` (see the class comment).
    explicit FileManagerFolderIconLedger(QString filePath);

    /// "finder-icons.json" in the app's support folder.
    static QString defaultPath();
    const QString &filePath() const { return m_filePath; }
    /// False when the file exists but could not be read nor set aside: it may be the only record
    /// of earlier icons, so nothing may be stamped over it.
    bool isUsable() const { return m_isUsable; }

    std::optional<Entry> entry(const QString &folder) const;
    /// Every recorded folder path, ascending.
    QStringList paths() const;
    void record(const QString &folder, const Entry &entry);
    void remove(const QString &folder);

    /// Writes a copy of the entries atomically. False (after a log line) when the file could not
    /// be written or the ledger is not usable; the entries in memory stay as they are.
    bool save();

    static QJsonObject encode(const QMap<QString, Entry> &entries);
    static std::optional<QMap<QString, Entry>> decode(const QJsonObject &json);

private:
    QString m_filePath;
    mutable std::mutex m_lock;
    QMap<QString, Entry> m_entries;
    bool m_isUsable = true;
};

} // namespace brivel
