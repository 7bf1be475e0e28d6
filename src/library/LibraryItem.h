// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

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

    /// Wallpapers and living loops: pieces that fill the whole screen.
    bool isBackground() const;
    /// The piece's short human title, the first rule that gives one: the subject name's
    /// `shortName` (name separators) capitalised; a wallpaper's non-empty world name as it stands;
    /// the `promptTitle` of the prompt; the `kindTitle`.
    QString displayTitle() const;
    /// The line under the title: for a background piece its `wishTitle`, else "Wallpaper" or
    /// "Living loop" when the world has a name; for any other piece the world name. Without a
    /// world name: "From an earlier world".
    QString caption() const;
    /// The last-resort title: the world's name (or "From an earlier world") with the kind's
    /// words, e.g. "Object of Tide", "Full trash of Tide" for a subject ending in ".full".
    QString kindTitle() const;
    /// The wish trimmed and capitalised; one longer than 60 characters (grapheme clusters) keeps
    /// the words of its first 60 but the last and ends in "…". None without a non-blank wish.
    std::optional<QString> wishTitle() const;

    /// `text` trimmed and cut before the first case-insensitive occurrence of each separator in
    /// turn (one at the very start is not a cut), then stripped of white space and punctuation at
    /// both ends. None when nothing is left.
    static std::optional<QString> shortName(const QString &text, const QStringList &separators);
    /// A title from a painting prompt: the first ". "-sentence, with a leading "Label: " dropped,
    /// that is not empty and names no art word ("style", "watercolor", …), cut at the sentence
    /// separators, without a leading article, at most seven words, capitalised. None when the
    /// first such sentence leaves nothing (later ones are not tried) or none qualifies.
    static std::optional<QString> promptTitle(const QString &prompt);
};

} // namespace brivel
