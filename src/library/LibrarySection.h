// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QList>
#include <QString>

namespace brivel {

/// The Library window's sidebar sections, in sidebar order.
enum class LibrarySection {
    All,
    Worlds,
    Wallpapers,
    DockObjects,
    Paintings,
    Frames,
    Favorites
};

/// Every section, in sidebar order.
const QList<LibrarySection> &librarySections();
/// The section's raw value: its name ("all", "worlds", "wallpapers", "dockObjects", "paintings",
/// "frames", "favorites").
QString librarySectionRawValue(LibrarySection section);
/// The sidebar's title, also the heading of the section's one group: "All", "Worlds",
/// "Wallpapers", "Dock Objects", "Folder & File Paintings", "Frames & Shelves", "Favorites".
QString librarySectionTitle(LibrarySection section);
/// The symbol name shown beside the title ("square.grid.2x2", "globe.europe.africa", …).
QString librarySectionSymbol(LibrarySection section);
/// Whether the section shows pieces of `kind` (Favorites also asks for `isFavorite`).
bool librarySectionTakes(LibrarySection section, LibraryItemKind kind);

} // namespace brivel
