// SPDX-License-Identifier: MIT
#include "library/ArtLibraryImporter.h"

#include <QCryptographicHash>
#include <QFile>

namespace brivel {

std::optional<QString> ArtLibraryImporter::fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Streamed: a piece may be a large picture or a clip.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace brivel
