// SPDX-License-Identifier: MIT
#pragma once

#include "look/FolderFrameMaterial.h"
#include "folders/SceneVignetteRecord.h"
#include "look/SceneVignetteSet.h"
#include "folders/SceneVignetteSlicer.h"
#include "foundation/SerialWrites.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSet>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brivel {

class AppNotifications;
struct SceneFolderAssignments;

/// Every world's folder paintings, one folder per world under `root()`, named by its recipe id:
///   record.json        the world's Record (compact JSON)
///   vignette-<i>.png   painting i (decimal from 0), belonging to the record's subject i
///   sheet-<i>.png      painted sheet i, the model's bytes unchanged
///   frame-swatch.png   the painted swatch of the world's frame material
///   assignments.json   the world's SceneFolderAssignments
/// The recipe id may come from outside, so it must be 64 lowercase hex: readers treat any other
/// as a world with nothing stored, the record-changing writers (append, amend, seen folders) and
/// saveSheets do nothing, and the other writers throw before touching the disk.
/// A small value: copies share one SerialWrites (one per root, made by the composition root and
/// handed to every writer of the root), and every write runs under it from read to write, so
/// writes of one world never interleave and none loses another's change. Readers never lock:
/// every file is written atomically. Nothing is ever deleted. Any thread; "BrivelArtSaved" is
/// posted on the writing thread, only after a write that succeeded.
class SceneVignetteStore
{
public:
    using Record = SceneVignetteRecord;

    /// Side in pixels of a stored painting; a record without "pixels", or with fewer, holds
    /// paintings of an older size.
    static constexpr int pixels = SceneVignetteSlicer::storedPixels;
    /// Display side in points of a loaded painting or swatch.
    static constexpr int displayPoints = 128;

    /// A store on `root` writing under `writes` (never null); `notifications` (may be null; must
    /// outlive every copy) hears "BrivelArtSaved".
    SceneVignetteStore(const QString &root, std::shared_ptr<SerialWrites> writes,
                       AppNotifications *notifications = nullptr);

    /// appSupportFolder() + "/scene-folders"; nothing is created.
    static QString defaultRoot();

    const QString &root() const { return m_root; }
    SerialWrites &writes() const { return *m_writes; }
    const std::shared_ptr<SerialWrites> &sharedWrites() const { return m_writes; }
    /// The world's folder; none for an id that is not a recipe id. Nothing is created.
    std::optional<QString> worldFolder(const QString &recipeID) const;

    // Readers: never throw, never lock.
    /// The world's record; none when it is missing, unreadable or does not decode.
    std::optional<Record> record(const QString &recipeID) const;
    /// The world's "assignments.json"; none when it is missing, unreadable or does not decode.
    std::optional<SceneFolderAssignments> assignments(const QString &recipeID) const;
    /// The world's paintings that can be read, in index order, with its swatch and frame
    /// material; null without a record or when no painting can be read (even with a swatch).
    /// Pictures and swatch display at 128 × 128 points (their pixel ratio is side / 128).
    std::shared_ptr<const SceneVignetteSet> load(const QString &recipeID) const;

    // Writers: throw Error at the first failure; what was written before stays.
    /// Writes a new world: its folder, one file per painting (one that cannot be encoded is
    /// skipped and its index stays unused), then the record; posts "BrivelArtSaved".
    void save(const QList<QImage> &vignettes, const Record &record, const QString &recipeID) const;
    /// Writes each blob as "sheet-<i>.png" into an existing world folder; never fails (a failed
    /// write is skipped).
    void saveSheets(const QList<QByteArray> &sheets, const QString &recipeID) const;
    /// Adds paintings after the record's subjects, numbered on from them, then appends all
    /// `subjects` (those of skipped paintings too) and adds `costUSD`; posts "BrivelArtSaved".
    /// Does nothing without a readable record. A failed painting write leaves the record as it was.
    void appendVignettes(const QList<QImage> &vignettes, const QStringList &subjects,
                         double costUSD, const QString &recipeID) const;
    /// Sets the record's frame material; does nothing without a readable record. No notification.
    void amendRecord(const FolderFrameMaterial &frame, const QString &recipeID) const;
    /// Writes "frame-swatch.png" (nothing when it cannot be encoded), then posts "BrivelArtSaved".
    void saveFrameSwatch(const QImage &swatch, const QString &recipeID) const;
    /// Writes "assignments.json". No notification.
    void saveAssignments(const SceneFolderAssignments &assignments, const QString &recipeID) const;
    /// Adds `keys` to the record's "seenFolders" (kept sorted by code point of the normalised
    /// key); writes only when the record had none or the list grew. Does nothing without a
    /// readable record.
    void addSeenFolders(const QSet<QString> &keys, const QString &recipeID) const;

    /// "vignette-<index>.png".
    static QString vignetteFileName(qint64 index);

private:
    QString worldFolderOrThrow(const QString &recipeID) const;
    /// The JSON object in the world's file `fileName`; none for a bad id, a missing, oversized
    /// or irregular file, or anything but an object.
    std::optional<QJsonObject> readWorldObject(const QString &recipeID,
                                               const QString &fileName) const;
    void writeRecord(const Record &record, const QString &folder) const;
    void postArtSaved() const;

    QString m_root;
    std::shared_ptr<SerialWrites> m_writes;
    AppNotifications *m_notifications = nullptr;
};

} // namespace brivel
