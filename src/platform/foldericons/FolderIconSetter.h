// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace brivel {

/// The custom icon a file manager shows for one folder. Its value is the file manager's own
/// record of that icon, kept as opaque bytes so that a value read earlier can be put back as it
/// was. No implementation ever deletes files inside the folder. Main thread.
class FolderIconSetter
{
public:
    virtual ~FolderIconSetter() = default;

    /// The folder's custom-icon value; std::nullopt when it has none or it cannot be read.
    virtual std::optional<QByteArray> read(const QString &folder) const = 0;
    /// Makes `image` the folder's custom icon. False when that failed.
    virtual bool set(const QString &folder, const QImage &image) = 0;
    /// Puts back a value `read` returned earlier. False when that failed.
    virtual bool restore(const QString &folder, const QByteArray &value) = 0;
    /// Removes the folder's custom icon. True when it has none afterwards.
    virtual bool clear(const QString &folder) = 0;
    /// Whether a file manager on this computer can show the icons set here now.
    virtual bool canShowIcons() const { return true; }
};

} // namespace brivel
