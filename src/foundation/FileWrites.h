// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace brivel {

/// Writes `bytes` to `path` through a temporary file renamed over the target, so a reader sees
/// the old file or the new one, never a half-written one. Throws Error (FileSystem) naming the
/// file when the write fails; the target is then left as it was. Any thread.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace brivel
