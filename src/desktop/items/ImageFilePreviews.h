// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/PreviewFingerprint.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <optional>

namespace brivel {

struct DesktopItem;

/// The thumbnails of desktop files, made once per file version and kept for the application's
/// life, with a 16 × 16 fingerprint of each. Keys are cacheKey(item): the file's assignment key,
/// "|" and its modification time, so a change of content makes a new key; the part up to "|" is
/// the file's prefix, and each file has at most one entry in `images`, `fingerprints` and
/// `missing` together. A key in `missing` is not tried again until it leaves that set.
///
/// Thumbnails are made on a thread pool of this object's own (at most four threads), so many
/// pictures never crowd out other background work; at most one request per key is in flight.
/// Main thread only; the thumbnailer runs on the pool.
class ImageFilePreviews final : public QObject
{
    Q_OBJECT
public:
    /// Makes one thumbnail of the file at a URL; none when it cannot. Runs on the pool, so it
    /// must be safe to call from any thread.
    using Thumbnailer = std::function<std::optional<QImage>(const QUrl &url)>;
    /// Marks keys as being painted, or no longer, for views that animate them.
    using KeyMarking = std::function<void(const QSet<QString> &keys)>;

    static constexpr int maxThumbnailThreads = 4;
    /// The largest side in pixels of a thumbnail the default thumbnailer makes.
    static constexpr int thumbnailSide = 384;

    explicit ImageFilePreviews(QObject *parent = nullptr);
    /// Waits for the thumbnails being made; their results are dropped.
    ~ImageFilePreviews() override;

    const QHash<QString, QImage> &images() const { return m_images; }
    const QHash<QString, PreviewFingerprint> &fingerprints() const { return m_fingerprints; }
    const QSet<QString> &missing() const { return m_missing; }
    /// Replaces `missing`; missingChanged only when the set differs.
    void setMissing(const QSet<QString> &missing);
    /// Keys whose thumbnail is being made; not observed.
    const QSet<QString> &pending() const { return m_pending; }

    void setThumbnailer(Thumbnailer thumbnailer);
    /// Who is told when a key's thumbnail starts and ends being made; both optional.
    void setPaintingMarks(KeyMarking startPainting, KeyMarking stopPainting);

    /// "<assignment key>|<seconds since 2001-01-01T00:00:00Z>", the seconds written as the
    /// shortest decimal that reads back as the same double, always with a digit after the point
    /// ("10.0", "10.25"); nothing after "|" when the item has no modification date.
    static QString cacheKey(const DesktopItem &item);
    /// The part of every key of the item's file up to and including "|".
    static QString keyPrefix(const DesktopItem &item);

    /// The item's cached thumbnail, or a null image while there is none; starts making one
    /// unless the key is missing. Safe while drawing: it changes only `pending` at once.
    QImage preview(const DesktopItem &item);
    /// Starts making the item's thumbnail under `key` unless one is being made for that key.
    void makePreview(const DesktopItem &item, const QString &key);

    /// The default thumbnailer, for regular files only: none for an empty file; a picture type
    /// decoded scaled to fit thumbnailSide; otherwise the freedesktop "large" thumbnail cached for
    /// the file when its "Thumb::MTime" is the file's modification time; otherwise, for a file
    /// that is neither a picture nor a movie, a page (DocumentPageThumbnail): its first lines
    /// when it is text, else a sheet marked with its type. Never
    /// opens a FIFO or device, never reads a file over the decode limits. Any thread.
    static std::optional<QImage> quickLookThumbnail(const QUrl &url);

Q_SIGNALS:
    void imagesChanged();
    void fingerprintsChanged();
    void missingChanged();

private:
    void finishPreview(const QString &key, const QString &prefix, std::optional<QImage> image);

    QHash<QString, QImage> m_images;
    QHash<QString, PreviewFingerprint> m_fingerprints;
    QSet<QString> m_missing;
    Thumbnailer m_thumbnailer;
    QSet<QString> m_pending;
    KeyMarking m_startPainting;
    KeyMarking m_stopPainting;
    // Last, so it is torn down first: no thumbnail outlives what it reports to.
    QThreadPool m_pool;
};

} // namespace brivel
