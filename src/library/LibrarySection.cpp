// SPDX-License-Identifier: MIT
#include "library/LibrarySection.h"

namespace brivel {

const QList<LibrarySection> &librarySections()
{
    static const QList<LibrarySection> sections{
        LibrarySection::All,         LibrarySection::Worlds,    LibrarySection::Wallpapers,
        LibrarySection::DockObjects, LibrarySection::Paintings, LibrarySection::Frames,
        LibrarySection::Favorites};
    return sections;
}

QString librarySectionRawValue(LibrarySection section)
{
    switch (section) {
    case LibrarySection::All:
        return QStringLiteral("all");
    case LibrarySection::Worlds:
        return QStringLiteral("worlds");
    case LibrarySection::Wallpapers:
        return QStringLiteral("wallpapers");
    case LibrarySection::DockObjects:
        return QStringLiteral("dockObjects");
    case LibrarySection::Paintings:
        return QStringLiteral("paintings");
    case LibrarySection::Frames:
        return QStringLiteral("frames");
    case LibrarySection::Favorites:
        return QStringLiteral("favorites");
    }
    return {};
}

QString librarySectionTitle(LibrarySection section)
{
    switch (section) {
    case LibrarySection::All:
        return QStringLiteral("All");
    case LibrarySection::Worlds:
        return QStringLiteral("Worlds");
    case LibrarySection::Wallpapers:
        return QStringLiteral("Wallpapers");
    case LibrarySection::DockObjects:
        return QStringLiteral("Dock Objects");
    case LibrarySection::Paintings:
        return QStringLiteral("Folder & File Paintings");
    case LibrarySection::Frames:
        return QStringLiteral("Frames & Shelves");
    case LibrarySection::Favorites:
        return QStringLiteral("Favorites");
    }
    return {};
}

QString librarySectionSymbol(LibrarySection section)
{
    switch (section) {
    case LibrarySection::All:
        return QStringLiteral("square.grid.2x2");
    case LibrarySection::Worlds:
        return QStringLiteral("globe.europe.africa");
    case LibrarySection::Wallpapers:
        return QStringLiteral("photo.artframe");
    case LibrarySection::DockObjects:
        return QStringLiteral("cube");
    case LibrarySection::Paintings:
        return QStringLiteral("folder");
    case LibrarySection::Frames:
        return QStringLiteral("rectangle.inset.filled");
    case LibrarySection::Favorites:
        return QStringLiteral("star");
    }
    return {};
}

bool librarySectionTakes(LibrarySection section, LibraryItemKind kind)
{
    switch (section) {
    case LibrarySection::All:
    case LibrarySection::Worlds:
    case LibrarySection::Favorites:
        return true;
    case LibrarySection::Wallpapers:
        return kind == LibraryItemKind::Wallpaper || kind == LibraryItemKind::LivingLoop;
    case LibrarySection::DockObjects:
        return kind == LibraryItemKind::DockObject || kind == LibraryItemKind::TrashObject
               || kind == LibraryItemKind::MinimizedObject || kind == LibraryItemKind::Badge;
    case LibrarySection::Paintings:
        return kind == LibraryItemKind::ScenePainting;
    case LibrarySection::Frames:
        return kind == LibraryItemKind::FrameSwatch || kind == LibraryItemKind::WidgetFrame;
    }
    return false;
}

} // namespace brivel
