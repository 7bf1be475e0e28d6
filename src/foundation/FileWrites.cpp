// SPDX-License-Identifier: MIT
#include "foundation/FileWrites.h"

#include "foundation/Error.h"

#include <QFileInfo>
#include <QSaveFile>

namespace brivel {

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes beside the target and renames over it on commit.
    // Workaround(Qt 6.4): commit() renames even when flushing its buffer failed (a full disk, a
    // file-size limit), leaving a cut-short file in place of a good one; flushing first catches it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Error(Error::Kind::FileSystem,
                    QStringLiteral("Could not write %1: %2").arg(QFileInfo(path).fileName(), reason));
    }
}

} // namespace brivel
