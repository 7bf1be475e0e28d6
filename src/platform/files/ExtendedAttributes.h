// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brivel {

/// Extended attributes of a file or folder, following symbolic links. Names are passed as they
/// stand ("user.…" for the ones a user may set). The bytes are never interpreted. Any thread.

/// The attribute's size in bytes; -1 when it is absent or cannot be read.
qint64 extendedAttributeSize(const QString &path, const QString &name);
/// The attribute's bytes; std::nullopt when it is absent, empty or cannot be read whole.
std::optional<QByteArray> readExtendedAttribute(const QString &path, const QString &name);
/// Sets the attribute to `bytes`. False when the file system refused.
bool writeExtendedAttribute(const QString &path, const QString &name, const QByteArray &bytes);
/// Removes the attribute. True when it is gone afterwards (also when there was none).
bool removeExtendedAttribute(const QString &path, const QString &name);

} // namespace brivel
