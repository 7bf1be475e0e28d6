// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

namespace brivel {

class Thumbnailing;

/// An in-memory cache of Library pieces' small pictures, keyed by library id and bounded to the
/// 600 stored most recently. Views ask while they are built and get an answer at once: the
/// cached picture, or nothing while it is made; `imagesChanged` tells them to redraw when a
/// picture is stored or evicted. Starting and ending requests signal nothing. Nothing is written
/// to disk. GUI thread only.
class LibraryThumbnails final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 600;

    /// `thumbnailer` must outlive this cache.
    explicit LibraryThumbnails(Thumbnailing &thumbnailer, QObject *parent = nullptr);

    /// The cached picture of `item`; otherwise starts making it from `filePath` (the piece's
    /// asset file), unless that is already under way, and answers nothing. A background piece is
    /// asked at most 560 × 280 points, any other at 280 × 280, both at scale 2.
    std::optional<QImage> image(const LibraryItem &item, const QString &filePath);

    /// Ends the request for `id`: stores `image` as the newest picture, evicting the oldest
    /// stored when the cache then holds more than 600. A null image (a failed request) only ends
    /// the request, so the next ask starts a new one.
    void store(const QString &id, const QImage &image);

    const QHash<QString, QImage> &images() const { return m_images; }
    /// The ids of `images`, oldest stored first.
    const QStringList &order() const { return m_order; }
    /// The ids whose picture is being made.
    const QSet<QString> &pending() const { return m_pending; }

Q_SIGNALS:
    void imagesChanged();

private:
    Thumbnailing &m_thumbnailer;
    QHash<QString, QImage> m_images;
    QStringList m_order;
    QSet<QString> m_pending;
};

} // namespace brivel
