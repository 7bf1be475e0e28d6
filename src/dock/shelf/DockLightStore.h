// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockLight.h"
#include "style/RecipeCoding.h"
#include "symbols/AppSymbolStore.h"

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace brivel {

/// A world's Dock lights on disk, inside the app-symbol store's world folder:
///   {root}/{world}/lights/lights.json        the records, one per object key
///   {root}/{world}/lights/{N}-unlit.png      the object with its light off
///   {root}/{world}/lights/{N}-lit.png        the object with its light on
///   {root}/{world}/lights/{N}-emission.png   what the lit picture adds to the unlit one
/// where N is the key's image file name without ".png" (24 hex digits). The world must be a
/// recipe id and a plan entry's file one safe ".png" name: readers treat anything else as
/// missing, `save` throws. Saves of one root are serialised by the app-symbol root's
/// SerialWrites; readers never lock, as every file is replaced atomically. A small value; any
/// thread.
class DockLightStore
{
public:
    enum class Status {
        Paired,
        Rejected
    };

    /// One light of one object. `noise`, `quality` and `measure` are absent for a rejected pair.
    struct Record
    {
        DockLight light;
        Status status = Status::Rejected;
        QString source; // identity of the object the pair was made from; empty when unplanned
        double overlap = 0;
        std::optional<double> noise;
        std::optional<QString> quality; // "low", "medium" or "high"
        double costUSD = 0;
        QDateTime createdAt; // kept to whole seconds on disk
        std::optional<int> measure;

        friend bool operator==(const Record &, const Record &) = default;

        /// The record's JSON object; absent optionals are left out, the date is ISO 8601 UTC with
        /// whole seconds and "Z".
        QJsonObject toJson() const;
        /// Throws DecodingError naming the field under `path` when a required key is missing or
        /// of the wrong type, or the status is neither "paired" nor "rejected".
        static Record fromJson(const QJsonValue &json, const QString &path = {});
    };

    /// The three pictures; `lit` alone may be missing when read back.
    struct Images
    {
        QImage unlit;
        std::optional<QImage> lit;
        QImage emission;
    };

    /// The content of a `lights.json` as far as it could be read: the records that decode, and
    /// whether anything was lost on the way (no JSON object, or a record that does not decode).
    struct Index
    {
        QMap<QString, Record> records;
        bool damaged = false;
    };

    /// Decodes `lights.json` record by record: a record that does not decode is skipped and the
    /// others are kept. Bytes that hold no JSON object (empty ones too) give no records. Both are
    /// damage, logged in one line naming `path`. A missing file is the caller's empty index.
    static Index decodeIndex(const QByteArray &bytes, const QString &path = {});
    /// The largest index read; a larger one counts as damaged.
    static constexpr qint64 maxIndexBytes = 4 * 1024 * 1024;
    /// The compact form with sorted keys at every level.
    static QByteArray encodeIndex(const QMap<QString, Record> &records);

    explicit DockLightStore(AppSymbolStore symbols);

    const AppSymbolStore &symbols() const { return m_symbols; }

    /// Writes the given pictures (unlit, lit, emission; one that cannot be encoded is skipped),
    /// then, under the root's lock, stores `record` under `key` in the world's `lights.json`.
    /// A file that was damaged is first copied aside as "lights.corrupt.json" (or "-2", ...);
    /// when that fails nothing is replaced. Throws Error on an unsafe world, a folder, picture
    /// or index that cannot be written, or a damaged index that cannot be set aside. True when
    /// every given picture was written.
    bool save(const Record &record, const std::optional<Images> &images, const QString &key,
              const QString &world) const;
    /// The stored pictures of `key`; none when the unlit or the emission picture cannot be read.
    std::optional<Images> images(const QString &key, const QString &world) const;
    /// The identities of the object the world's plan lists under `key` now: its described form
    /// and, when its picture can be read, its picture form (the picture file's SHA-256 in hex).
    /// Empty when there is no such entry or the world or file name is unsafe.
    QSet<QString> sources(const QString &key, const QString &world) const;
    /// The pixel size of the picture of the planned object under `key`, read from its file's
    /// header; none when unplanned, unsafe or unreadable.
    std::optional<QSize> objectPixelSize(const QString &key, const QString &world) const;
    /// The described-form identity of the planned object under `key`; none when unplanned.
    std::optional<QString> objectSource(const QString &key, const QString &world) const;
    /// "object:" + the lower-case hex SHA-256 of `object` + "\n" + `description` in UTF-8.
    static QString objectIdentity(const QString &object, const QString &description);

    /// {root}/{world}/lights; none for a world that is no recipe id.
    std::optional<QString> lightsFolder(const QString &world) const;
    /// The 24-hex-digit stem of the key's light pictures.
    static QString pictureStem(const QString &key);

private:
    std::optional<AppSymbolStore::Entry> plannedEntry(const QString &key,
                                                      const QString &world) const;
    /// {root}/{world}/apps/{entry's file}; the file name must have been checked.
    QString objectPicturePath(const AppSymbolStore::Entry &entry, const QString &world) const;

    AppSymbolStore m_symbols;
};

template<>
struct EnumRawValues<DockLightStore::Status>
{
    static constexpr std::array values{std::pair{DockLightStore::Status::Paired, "paired"},
                                       std::pair{DockLightStore::Status::Rejected, "rejected"}};
};

} // namespace brivel
