// SPDX-License-Identifier: MIT
#include "platform/foldericons/GioFolderIconSetter.h"

#include "platform/files/AtomicFileWrite.h"
#include "platform/files/LocalPath.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gio/gio.h>

namespace brivel {
namespace {

constexpr const char *kCustomIconAttribute = "metadata::custom-icon";

// GIO keeps "metadata::" attributes only through its metadata service; without it the namespace
// is not writable, every write fails and no file manager could show an icon.
bool gioKeepsMetadata(GFile *file)
{
    GFileAttributeInfoList *spaces = g_file_query_writable_namespaces(file, nullptr, nullptr);
    if (!spaces)
        return false;
    const bool keeps = g_file_attribute_info_list_lookup(spaces, "metadata") != nullptr;
    g_file_attribute_info_list_unref(spaces);
    return keeps;
}

} // namespace

GioFolderIconSetter::GioFolderIconSetter(QString iconFolder)
    : m_iconFolder(std::move(iconFolder))
{
}

QString GioFolderIconSetter::iconPath(const QString &folder) const
{
    // The digest of the path's bytes, which for a UTF-8 path are its UTF-8: a folder whose name is
    // not UTF-8 and its look-alike get icons of their own.
    const QByteArray bytes = LocalPath::toNative(folder).value_or(folder.toUtf8());
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return m_iconFolder + QLatin1Char('/') + QString::fromLatin1(digest.toHex())
           + QStringLiteral(".png");
}

std::optional<QByteArray> GioFolderIconSetter::read(const QString &folder) const
{
    const std::optional<QByteArray> native = LocalPath::toNative(folder);
    if (!native)
        return std::nullopt;
    GFile *file = g_file_new_for_path(native->constData());
    std::optional<QByteArray> value;
    if (gioKeepsMetadata(file)) {
        GFileInfo *info = g_file_query_info(file, kCustomIconAttribute, G_FILE_QUERY_INFO_NONE,
                                            nullptr, nullptr);
        if (info) {
            if (const char *text = g_file_info_get_attribute_string(info, kCustomIconAttribute))
                value = QByteArray(text);
            g_object_unref(info);
        }
    }
    g_object_unref(file);
    return value;
}

bool GioFolderIconSetter::set(const QString &folder, const QImage &image)
{
    const std::optional<QByteArray> native = LocalPath::toNative(folder);
    if (image.isNull() || !native)
        return false;
    // No picture is left behind where nothing could show it.
    GFile *file = g_file_new_for_path(native->constData());
    const bool keeps = gioKeepsMetadata(file);
    g_object_unref(file);
    if (!keeps || !QDir().mkpath(m_iconFolder))
        return false;
    const QString path = iconPath(folder);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")
        || !writeFileWhole(path, png))
        return false;
    return write(folder, QUrl::fromLocalFile(path).toEncoded());
}

bool GioFolderIconSetter::restore(const QString &folder, const QByteArray &value)
{
    return write(folder, value);
}

bool GioFolderIconSetter::clear(const QString &folder)
{
    return write(folder, std::nullopt);
}

bool GioFolderIconSetter::write(const QString &folder, const std::optional<QByteArray> &value)
{
    // A NUL would cut the path short in GIO and change another folder's icon.
    const std::optional<QByteArray> native = LocalPath::toNative(folder);
    if (!native)
        return false;
    GFile *file = g_file_new_for_path(native->constData());
    bool written = false;
    if (!gioKeepsMetadata(file)) {
        // Nothing can be shown, so a folder is as cleared as it can be; anything else failed.
        written = !value;
    } else if (value) {
        written = g_file_set_attribute_string(file, kCustomIconAttribute, value->constData(),
                                              G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    } else {
        // An attribute of type "invalid" is how GIO removes a metadata key.
        written = g_file_set_attribute(file, kCustomIconAttribute, G_FILE_ATTRIBUTE_TYPE_INVALID,
                                       nullptr, G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    }
    g_object_unref(file);
    return written;
}

bool GioFolderIconSetter::canShowIcons() const
{
    GFile *home = g_file_new_for_path(QFile::encodeName(QDir::homePath()).constData());
    const bool keeps = gioKeepsMetadata(home);
    g_object_unref(home);
    return keeps;
}

} // namespace brivel
