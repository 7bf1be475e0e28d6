// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieStore.h"

#include "foundation/Logging.h"
#include "platform/files/AtomicFileWrite.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace brivel {

namespace {

constexpr int kSelfieLongestSide = 1024;
constexpr int kSelfieJpegQuality = 86;
constexpr const char *kSelfieBackupAttribute = "user.xdg.robots.backup";

} // namespace

SelfieStore::SelfieStore(QString folder)
    : m_folder(std::move(folder))
{
}

QString SelfieStore::photoPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("photo.jpg"));
}

std::optional<QByteArray> SelfieStore::jpegData(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const int w = image.width();
    const int h = image.height();
    const double factor = std::min(double(kSelfieLongestSide) / std::max(w, h), 1.0);
    const QSize target(std::max(1, int(std::lround(w * factor))),
                       std::max(1, int(std::lround(h * factor))));

    QImage source = image;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    if (source.size() != target)
        source = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage opaque;
    if (source.hasAlphaChannel()) {
        // Transparent parts end up black, as when drawn into a context without alpha.
        opaque = QImage(target, QImage::Format_RGB888);
        opaque.fill(Qt::black);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, source);
    } else {
        opaque = source.convertToFormat(QImage::Format_RGB888);
    }
    opaque.setColorSpace(QColorSpace(QColorSpace::SRgb));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kSelfieJpegQuality);
    if (!writer.write(opaque) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QString> SelfieStore::save(const QImage &image) const
{
    const std::optional<QByteArray> jpeg = jpegData(image);
    if (!jpeg)
        return QStringLiteral("the photo could not be encoded");
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder could not be created");

    // The temporary file is made private and marked before a single byte of the face is in it,
    // so no other user can read it at any moment and a failure leaves no photo behind.
    AtomicFileWriteOptions privately;
    privately.permissions = S_IRUSR | S_IWUSR;
    privately.prepare = [](int fd, QString *) {
        if (::fsetxattr(fd, kSelfieBackupAttribute, "false", 5, 0) != 0) {
            // Some file systems refuse user attributes; the photo is still private to its owner.
            qCWarning(lcPutMeInIt).noquote()
                << "Zir Oz Ar Ur: the photo couldn't be excluded from backups:"
                << QString::fromLocal8Bit(std::strerror(errno));
        }
        return true;
    };
    QString reason;
    if (!writeFileWhole(photoPath(), *jpeg, &reason, privately))
        return reason;
    qCInfo(lcPutMeInIt) << "Zir Oz Ar Ur: photo saved";
    return std::nullopt;
}

bool SelfieStore::remove() const
{
    const QByteArray path = QFile::encodeName(photoPath());
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        qCWarning(lcPutMeInIt) << "Zir Oz Ar Ur: the photo couldn't be deleted";
        qCDebug(lcPutMeInIt).noquote() << "removing the photo failed:" << reason;
        return !QFileInfo::exists(photoPath());
    }
    qCInfo(lcPutMeInIt) << "Zir Oz Ar Ur: photo deleted";
    return true;
}

} // namespace brivel
