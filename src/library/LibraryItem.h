// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// What a saved Library piece is.
enum class LibraryItemKind {
    Wallpaper,
    DockObject,
    ScenePainting,
    FrameSwatch,
    WidgetFrame,
    Badge,
    TrashObject,
    MinimizedObject,
    LivingLoop,
};

/// One piece kept in the art library: a painted file in the library's "assets" folder and what
/// it was painted for. The fields come from the library's own records, which a user may restore
/// from a backup: readers treat `world`, `subject` and `fileName` as outside input.
struct LibraryItem
{
    QString id; // lowercase hex SHA-256 of the piece's file
    LibraryItemKind kind = LibraryItemKind::Wallpaper;
    QString world;     // identifier of the world the piece was painted for
    QString worldName;
    /// For a wallpaper its art identifier; for a world's own folder picture "pool-" + its index.
    std::optional<QString> subject;
    std::optional<QString> subjectName;
    QString prompt;
    QString fileName; // the piece's file in the "assets" folder
    std::optional<QString> wish;

    friend bool operator==(const LibraryItem &, const LibraryItem &) = default;

    /// The subject name with a capital first letter; else the world name for a wallpaper; else
    /// the first line of the wish or prompt; else a title by kind.
    QString displayTitle() const;
};

} // namespace brivel
