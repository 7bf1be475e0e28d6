// SPDX-License-Identifier: MIT
#pragma once

#include "platform/foldericons/FolderIconSetter.h"

namespace brivel {

/// Folder icons through GIO's per-folder "metadata::custom-icon" attribute, which GNOME Files,
/// Nemo and Caja honour. `set` writes the image as a PNG into `iconFolder`, named by the SHA-256
/// of the folder path's bytes, and points the attribute at it; the value is the attribute's text.
/// Folder paths are in LocalPath's form; one holding a NUL is refused (reads as no icon).
///
/// Where GIO keeps no metadata (its metadata service does not run), no file manager can show an
/// icon: reads find none, setting and restoring fail, and clearing succeeds. Main thread.
class GioFolderIconSetter final : public FolderIconSetter
{
public:
    explicit GioFolderIconSetter(QString iconFolder);

    std::optional<QByteArray> read(const QString &folder) const override;
    bool set(const QString &folder, const QImage &image) override;
    bool restore(const QString &folder, const QByteArray &value) override;
    bool clear(const QString &folder) override;
    bool canShowIcons() const override;

    /// Where the PNG for `folder` is written.
    QString iconPath(const QString &folder) const;

private:
    bool write(const QString &folder, const std::optional<QByteArray> &value);

    QString m_iconFolder;
};

} // namespace brivel
