// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QString>

#include <functional>

namespace brivel {

class ArtLibraryKeeper;

/// Shows the versions of a piece of the current world and hands back the one picked. Main thread.
class LibraryVersionsShowing
{
public:
    virtual ~LibraryVersionsShowing() = default;

    /// Closes a versions panel still open and shows `versions` under `title`; an empty list says
    /// there are no other versions yet. A pick runs `onPick` with the version.
    virtual void show(const QString &title, const QList<LibraryItem> &versions,
                      const ArtLibraryKeeper &library,
                      std::function<void(const LibraryItem &)> onPick) = 0;
};

} // namespace brivel
