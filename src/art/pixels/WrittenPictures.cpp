// SPDX-License-Identifier: MIT
#include "art/pixels/WrittenPictures.h"

#include "art/pixels/PngData.h"
#include "foundation/FileWrites.h"
#include "platform/files/ImageDecoding.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>

#include <sys/stat.h>

namespace brivel {

WrittenPictures &WrittenPictures::shared()
{
    static WrittenPictures pictures;
    return pictures;
}

bool WrittenPictures::write(const QString &path, const QImage &picture, const QString &group)
{
    const QString key = QDir::cleanPath(path);
    const std::optional<QByteArray> png = pngData(picture);
    if (!png)
        return false;
    writeFileAtomically(path, *png);
    const std::optional<Stamp> stamp = stampOf(path);
    QMutexLocker lock(&m_mutex);
    if (group != m_group) {
        m_kept.clear();
        m_group = group;
    }
    if (stamp)
        m_kept.insert(key, Kept{*stamp, picture});
    else
        m_kept.remove(key);
    return true;
}

QImage WrittenPictures::read(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto kept = m_kept.constFind(QDir::cleanPath(path));
        if (kept != m_kept.constEnd()) {
            const Kept found = *kept;
            lock.unlock();
            if (stampOf(path) == std::optional(found.stamp))
                return found.picture;
        }
    }
    return decodeImageFile(path);
}

qsizetype WrittenPictures::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_kept.size();
}

void WrittenPictures::clear()
{
    QMutexLocker lock(&m_mutex);
    m_kept.clear();
    m_group.clear();
}

std::optional<WrittenPictures::Stamp> WrittenPictures::stampOf(const QString &path)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Stamp{quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

} // namespace brivel
