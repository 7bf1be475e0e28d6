// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QImage;

namespace brivel {

/// The user's one Zir Oz Ar Ur photo: "photo.jpg" directly inside `folder` (the composition
/// passes "PutMeInIt" in the support folder), a JPEG of at most 1024 pixels on its longest side.
/// Nothing else is kept there and nothing is held in memory. Saving replaces the photo
/// atomically; the file is private to the owner (0600) and marked to be left out of backups
/// (xattr "user.xdg.robots.backup" = "false") before it takes the photo's name. Main thread.
class SelfieStore
{
public:
    explicit SelfieStore(QString folder);

    const QString &folder() const { return m_folder; }
    /// `folder`/"photo.jpg".
    QString photoPath() const;

    /// `image` scaled down (never up) so its longest side is at most 1024 pixels, sizes rounded
    /// half away from zero, without alpha, in sRGB, as JPEG of quality 86. None when the image is
    /// null or cannot be encoded.
    static std::optional<QByteArray> jpegData(const QImage &image);

    /// Stores `image` as the photo, replacing any earlier one. Returns none on success, else why
    /// it failed (for logs; this store logs nothing on failure). A failed save leaves the earlier
    /// photo, if any, as it was.
    std::optional<QString> save(const QImage &image) const;
    /// Removes the photo. A missing file is fine; any other failure is logged at error level and
    /// leaves the file. Returns whether no photo is left on disk.
    bool remove() const;

private:
    QString m_folder;
};

} // namespace brivel
