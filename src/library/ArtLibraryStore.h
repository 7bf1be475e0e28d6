// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class SerialWrites;

/// The art library's folder `root`: the index "index.json", every piece's file in "assets" and,
/// beside a wallpaper's file, its side manifest (`fileName` + ".manifest.json", a copy of the art
/// cache entry's "manifest.json"). A value: copies share the root's SerialWrites, which every
/// writer of the index holds around its load, change and save. Any thread; holds no state besides
/// its root and seams.
class ArtLibraryStore
{
public:
    /// The content of "index.json".
    struct Index
    {
        QList<LibraryItem> items; // library order: earlier pieces first
        /// Absolute path of every source file the importer examined → its fingerprint then.
        QMap<QString, QString> seen;
        /// False when an "index.json" is on disk that could neither be read nor moved aside:
        /// save() then refuses to replace it, so the only copy of the library is never lost.
        bool writable = true;

        friend bool operator==(const Index &, const Index &) = default;
    };

    /// Copies `source` into the new file `destination`, which exists and is empty. Throws Error.
    using CopyFile = std::function<void(const QString &source, const QString &destination)>;
    /// Moves one file to the Trash; throws Error when it cannot.
    using TrashFile = std::function<void(const QString &path)>;

    /// `writes` shared by every copy (a fresh one when none is given); `trashFile` defaults to the
    /// user's Trash through the real-system guard, which stops a hosted run; `copyFile` to a clone
    /// where the file system allows, else a plain copy.
    explicit ArtLibraryStore(QString root, std::shared_ptr<SerialWrites> writes = {},
                             TrashFile trashFile = {}, CopyFile copyFile = {});

    /// The largest piece the library takes in, copies or uploads: far above any painting or clip
    /// the app makes.
    static constexpr qint64 maximumPieceBytes = 512LL * 1024 * 1024;

    /// appSupportFolder() + "/library"; nothing is created.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    QString assetsFolder() const;
    QString indexPath() const;
    /// The lock of this root's index writers: hold it around a load, change and save.
    SerialWrites &writes() const { return *m_writes; }

    /// The piece's file; none when `fileName` is not one safe path component.
    std::optional<QString> fileURL(const QString &fileName) const;
    /// The piece's side manifest (`fileName` + ".manifest.json"); none for an unsafe name.
    std::optional<QString> manifestURL(const QString &fileName) const;

    /// Reads "index.json"; never fails. Missing: empty. A file that cannot be read or does not
    /// decode (not JSON, "items" or "seen" missing or mistyped, an item missing a required key,
    /// an unknown kind, a "createdAt" that is not a number) is moved aside as
    /// "index.corrupt.json" (logged) and the index is empty; when that move fails the empty index
    /// comes back not `writable`.
    Index load() const;
    /// Writes the index compact with sorted keys, atomically, creating "assets" (and `root`).
    /// Throws Error on failure, and for an index that is not `writable`.
    void save(const Index &index) const;
    /// Copies `source` into "assets" as `fileName` unless something of that name is there
    /// already (then it succeeds without touching it). The copy is made under a temporary name
    /// and renamed, so the name never holds a cut-short copy. Throws Error (also for an unsafe
    /// name).
    void copyAsset(const QString &source, const QString &fileName) const;
    /// Writes `bytes` into "assets" as `fileName` atomically, replacing it. Throws Error.
    void writeAsset(const QByteArray &bytes, const QString &fileName) const;
    /// Moves each item's file to the Trash, in order; a failure (a file already gone) is skipped.
    /// Side manifests stay.
    void trash(const QList<LibraryItem> &items) const;
    /// The sizes of the items' files added up, one by one; a file that cannot be measured
    /// counts 0.
    qint64 totalSize(const QList<LibraryItem> &items) const;

    /// Clones `source` into `destination` (FICLONE), else copies its bytes; flushed to disk.
    /// `source` must be a regular file, not a link, of at most maximumPieceBytes: it is opened
    /// without blocking, so a FIFO never hangs the copy. Throws Error.
    static void cloneOrCopyFile(const QString &source, const QString &destination);

private:
    QString m_root;
    std::shared_ptr<SerialWrites> m_writes;
    TrashFile m_trashFile;
    CopyFile m_copyFile;
};

} // namespace brivel
