// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

namespace brivel {

/// Pictures this process has just written as PNG files, kept so that reading one back (a world
/// is shown, its lights made, right after its objects were painted) hands on the picture instead
/// of decoding the file again. A file is taken as written while its inode, size and modification
/// time are still the ones seen after the write; anything else is decoded as before. Only the
/// pictures of the last group written are kept (a group is a world: a new world's writes drop
/// the last one's), so it holds what the shown world already holds. Any thread.
class WrittenPictures
{
public:
    static WrittenPictures &shared();

    /// Writes `picture` to `path` as PNG, whole and atomically (writeFileAtomically), and keeps
    /// it for `group`. False when the picture could not be encoded (nothing written); throws
    /// Error as writeFileAtomically does.
    bool write(const QString &path, const QImage &picture, const QString &group);
    /// The picture at `path`: the one kept for it while the file is as written, else the file
    /// decoded (decodeImageFile); null when it is neither.
    QImage read(const QString &path);
    /// How many pictures are kept.
    qsizetype count() const;
    void clear();

private:
    struct Stamp
    {
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    struct Kept
    {
        Stamp stamp;
        QImage picture;
    };
    static std::optional<Stamp> stampOf(const QString &path);

    mutable QMutex m_mutex;
    QString m_group;
    QHash<QString, Kept> m_kept;
};

} // namespace brivel
