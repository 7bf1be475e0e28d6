// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

/// A painted picture as the app passes it around: a shared handle to one bitmap (kept in
/// Format_RGBA8888_Premultiplied), its device pixel ratio, an optional measurement of the object
/// it shows, and a small cache of derived copies. Copies of the handle share all of it; identity
/// is the handle, so two separately loaded equal bitmaps are different images. Thread-safe.
class PaintedImage
{
    struct Data;

public:
    PaintedImage() = default; // the null image
    explicit PaintedImage(const QImage &image, qreal devicePixelRatio = 1.0);

    bool isNull() const { return !m_data; }
    /// The bitmap; a null QImage for the null image.
    QImage image() const;
    qreal devicePixelRatio() const;
    QSize pixelSize() const;
    /// Size in device-independent pixels (pixel size / ratio).
    QSizeF size() const;

    std::optional<ObjectBounds> measuredBounds() const;
    /// Keeps `bounds` with this image, for every holder of the handle. Ignored on the null image.
    void attachMeasuredBounds(const ObjectBounds &bounds) const;

    /// A smooth copy scaled to `pixelSize` (aspect ratio ignored), cached.
    QImage scaledCopy(const QSize &pixelSize) const;
    /// A derived copy under `key`, made once by `make` and cached. The cache keeps the five most
    /// recently made copies; a hit does not refresh a copy's place.
    QImage cachedCopy(qint64 key, const std::function<QImage()> &make) const;
    /// As `cachedCopy`, for copies that are images of their own: every call for `key` returns the
    /// same handle while it is cached. Shares the one cache (and its limit) with `cachedCopy`.
    /// A null result of `make`, or this image itself, is returned but not cached.
    PaintedImage cachedPainting(qint64 key, const std::function<PaintedImage()> &make) const;

    /// A stable number naming the handle, for hash maps keyed by image (0 for the null image).
    quintptr identity() const { return reinterpret_cast<quintptr>(m_data.get()); }

    friend bool operator==(const PaintedImage &a, const PaintedImage &b)
    {
        return a.m_data == b.m_data;
    }

    /// A reference that does not keep the image alive, for tables keyed by image identity.
    class WeakRef
    {
    public:
        WeakRef() = default;
        /// True once every handle of the image is gone.
        bool expired() const { return m_data.expired(); }

    private:
        friend class PaintedImage;
        std::weak_ptr<Data> m_data;
    };
    WeakRef weakRef() const
    {
        WeakRef ref;
        ref.m_data = m_data;
        return ref;
    }

    static constexpr int maximumCachedCopies = 5;

private:
    std::shared_ptr<Data> m_data;
};

} // namespace brivel
