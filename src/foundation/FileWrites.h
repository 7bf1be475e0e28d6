// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace brivel {

/// Writes `bytes` to `path` whole through writeFileWhole (platform/files/AtomicFileWrite.h): a
/// reader sees the old file or the new one, never a half-written one, and a link at `path` is
/// replaced, never written through. Throws Error (FileSystem) naming the file when the write
/// fails; the target is then left as it was. The folder must exist. Any thread.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace brivel
