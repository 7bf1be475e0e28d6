// SPDX-License-Identifier: MIT
#include "library/ArtLibraryStore.h"

#include "foundation/SafePath.h"

namespace brivel {

QString ArtLibraryStore::assetsFolder() const
{
    return m_root + QStringLiteral("/assets");
}

std::optional<QString> ArtLibraryStore::fileURL(const QString &fileName) const
{
    return SafePath::childPath(assetsFolder(), fileName);
}

std::optional<QString> ArtLibraryStore::manifestURL(const QString &fileName) const
{
    // The file name is checked on its own first: a name that is unsafe by itself must not turn
    // safe by the suffix, nor the other way round.
    if (!SafePath::isSafeComponent(fileName))
        return std::nullopt;
    return SafePath::childPath(assetsFolder(), fileName + QStringLiteral(".manifest.json"));
}

} // namespace brivel
