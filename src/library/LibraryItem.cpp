// SPDX-License-Identifier: MIT
#include "library/LibraryItem.h"

namespace brivel {

namespace {

QString libraryCapitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString libraryKindTitle(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return QStringLiteral("Wallpaper");
    case LibraryItemKind::DockObject:
        return QStringLiteral("Dock object");
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("Folder picture");
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("Folder frame");
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("Widget frame");
    case LibraryItemKind::Badge:
        return QStringLiteral("Badge");
    case LibraryItemKind::TrashObject:
        return QStringLiteral("Trash");
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("Minimized windows");
    case LibraryItemKind::LivingLoop:
        return QStringLiteral("Living loop");
    }
    return {};
}

} // namespace

QString LibraryItem::displayTitle() const
{
    if (subjectName && !subjectName->trimmed().isEmpty())
        return libraryCapitalized(subjectName->trimmed());
    if (kind == LibraryItemKind::Wallpaper && !worldName.trimmed().isEmpty())
        return worldName.trimmed();
    // A wish or prompt may run to several lines; the first one names the piece well enough.
    for (const QString &text : {wish.value_or(QString()), prompt}) {
        const QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!line.isEmpty())
            return libraryCapitalized(line);
    }
    return libraryKindTitle(kind);
}

} // namespace brivel
