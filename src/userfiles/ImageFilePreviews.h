// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/PreviewFingerprint.h"

#include <QHash>
#include <QMap>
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
/// Pictures are kept at the size the desktop shows them (setShownSide), not at the size they are
/// made, and within a budget of bytes: past it, the pictures asked for least recently go and are
/// made again when asked for. Their fingerprints stay.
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
    /// How many bytes of pictures are kept by default.
    static constexpr qint64 defaultBudgetBytes = 64 * 1024 * 1024;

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

    /// The largest side in device pixels at which `view` draws previews; each desktop window
    /// tells its own, and it is forgotten when the view goes. Pictures made from then on are
    /// scaled down to fit the largest side any view tells (thumbnailSide while none does; never
    /// below 16); a larger side drops the pictures made smaller, so they are made again sharp.
    void setShownSide(const QObject *view, int devicePixels);
    int shownSide() const { return m_shownSide; }
    /// The bytes of pictures kept at most; lowering it drops pictures at once.
    void setBudgetBytes(qint64 bytes);
    /// The bytes the kept pictures hold.
    qint64 imageBytes() const { return m_imageBytes; }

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
    static std::optional<QImage> quickPreviewThumbnail(const QUrl &url);

Q_SIGNALS:
    void imagesChanged();
    void fingerprintsChanged();
    void missingChanged();

private:
    struct Made
    {
        std::optional<QImage> image;
        std::optional<PreviewFingerprint> fingerprint; // none for a drawn sheet
        int scaledToSide = 0;                          // 0: kept as made
    };
    void finishPreview(const QString &key, const QString &prefix, Made made);
    void removeImage(const QString &key);
    void touch(const QString &key);
    void keepWithinBudget();
    void updateShownSide();

    QHash<QString, QImage> m_images;
    // Per picture: the side it was scaled down to fit, when it was.
    QHash<QString, int> m_scaledSides;
    // Least recently asked for first.
    QMap<quint64, QString> m_byUse;
    QHash<QString, quint64> m_lastUse;
    quint64 m_useCount = 0;
    qint64 m_imageBytes = 0;
    qint64 m_budgetBytes = defaultBudgetBytes;
    QHash<const QObject *, int> m_viewSides;
    int m_shownSide = thumbnailSide;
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
