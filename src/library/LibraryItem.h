// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// What a saved Library piece is. The declaration order is the order of `libraryItemKinds()`.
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

/// Every kind, in declaration order.
const QList<LibraryItemKind> &libraryItemKinds();
/// The kind's stored form: "wallpaper", "dockObject", "scenePainting", "frameSwatch",
/// "widgetFrame", "badge", "trashObject", "minimizedObject", "livingLoop".
QString libraryItemKindRawValue(LibraryItemKind kind);
/// The kind whose stored form is exactly `raw`; none for any other text.
std::optional<LibraryItemKind> libraryItemKindFromRawValue(const QString &raw);
/// The kind as people read it beside a piece: "Wallpaper", "Dock object", "Folder & file
/// painting", "Frame", "Widget frame", "Badge", "Trash", "Minimized windows", "Living loop".
QString libraryItemKindLabel(LibraryItemKind kind);

/// One piece kept in the art library: a painted file in the library's "assets" folder and what
/// it was painted for. The fields come from the library's own records, which a user may restore
/// from a backup: readers treat `world`, `subject` and `fileName` as outside input.
/// Equality and hashing use every field.
struct LibraryItem
{
    QString id; // lowercase hex SHA-256 of the piece's file
    LibraryItemKind kind = LibraryItemKind::Wallpaper;
    QString world;     // recipe identifier of the world the piece was painted for; empty: unknown
    QString worldName; // empty: unknown
    /// For a wallpaper its art identifier; for a Dock object the app's key; for a world's own
    /// folder picture "pool-" + its index; "brivel.trash", "brivel.trash.full" or
    /// "brivel.minimized" for the Trash and minimized-windows objects.
    std::optional<QString> subject;
    std::optional<QString> subjectName;
    QString prompt; // empty when not known
    std::optional<QString> model;
    QDateTime createdAt; // UTC; stored as seconds since 2001-01-01 00:00:00 UTC
    std::optional<double> costUSD;
    bool isFavorite = false;
    QString fileName; // the piece's file in the "assets" folder
    std::optional<QString> wish;

    friend bool operator==(const LibraryItem &, const LibraryItem &) = default;

    /// The kind's stored form, "|", `world`, "|", `subject` (empty when absent): the versions of
    /// one piece of one world share it, e.g. "dockObject|ab12|com.apple.Safari", "badge|ab12|".
    QString slotKey() const;

    /// The index's form: keys sorted, "createdAt" a number (seconds since 2001-01-01 UTC), the
    /// optional fields only when present.
    QJsonObject toJson() const;
    /// None when a required key is missing or of the wrong type, the kind is unknown or
    /// "createdAt" is not a number. Unknown keys are ignored; an optional key that is null reads
    /// as absent.
    static std::optional<LibraryItem> fromJson(const QJsonObject &object);

    /// Seconds since 2001-01-01 00:00:00 UTC, with fraction, and back (millisecond precision).
    static double referenceSeconds(const QDateTime &time);
    static QDateTime fromReferenceSeconds(double seconds);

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

size_t qHash(const LibraryItem &item, size_t seed = 0) noexcept;

} // namespace brivel
