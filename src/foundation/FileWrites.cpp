// SPDX-License-Identifier: MIT
#include "foundation/FileWrites.h"

#include "foundation/Error.h"
#include "platform/files/AtomicFileWrite.h"

#include <QFileInfo>

namespace brivel {

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!writeFileWhole(path, bytes, &reason))
        throw Error(
            Error::Kind::FileSystem,
            QStringLiteral("Could not write %1: %2").arg(QFileInfo(path).fileName(), reason));
}

} // namespace brivel
