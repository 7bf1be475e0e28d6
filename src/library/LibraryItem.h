// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QString>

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

    /// The subject name with a capital first letter; else the world name for a wallpaper; else
    /// the first line of the wish or prompt; else a title by kind.
    QString displayTitle() const;
};

size_t qHash(const LibraryItem &item, size_t seed = 0) noexcept;

} // namespace brivel
