// SPDX-License-Identifier: MIT
#include "platform/files/ExtendedAttributes.h"

#include "platform/files/LocalPath.h"

#include <cerrno>
#include <sys/xattr.h>

namespace brivel {

namespace {

// The path's bytes; a path with a NUL gets an empty one, which every call refuses (ENOENT) rather
// than act on a shorter path.
QByteArray attributeFilePath(const QString &path)
{
    return LocalPath::toNative(path).value_or(QByteArray());
}

} // namespace

qint64 extendedAttributeSize(const QString &path, const QString &name)
{
    const QByteArray file = attributeFilePath(path);
    const ssize_t size = ::getxattr(file.constData(), name.toUtf8().constData(), nullptr, 0);
    return size < 0 ? -1 : qint64(size);
}

std::optional<QByteArray> readExtendedAttribute(const QString &path, const QString &name)
{
    const qint64 size = extendedAttributeSize(path, name);
    if (size < 1)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    const ssize_t read = ::getxattr(attributeFilePath(path).constData(), name.toUtf8().constData(),
                                    bytes.data(), size_t(size));
    // The attribute may have changed between the two calls; a short or long read is not the
    // value that was there, so it counts as unreadable.
    if (read != size)
        return std::nullopt;
    return bytes;
}

bool writeExtendedAttribute(const QString &path, const QString &name, const QByteArray &bytes)
{
    return ::setxattr(attributeFilePath(path).constData(), name.toUtf8().constData(),
                      bytes.constData(), size_t(bytes.size()), 0)
           == 0;
}

bool removeExtendedAttribute(const QString &path, const QString &name)
{
    if (::removexattr(attributeFilePath(path).constData(), name.toUtf8().constData()) == 0)
        return true;
    return errno == ENODATA;
}

} // namespace brivel
