// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/ForegroundSegmenting.h"

#include <QImage>
#include <QList>

#include <atomic>
#include <memory>

namespace brivel::test {

/// A segmenter that answers every picture with the same scripted masks and counts how often it
/// was asked. Thread-safe, like the real one.
class FakeSegmenter final : public ForegroundSegmenting
{
public:
    explicit FakeSegmenter(QList<FloatMask> masks = {})
        : m_masks(std::move(masks))
    {
    }

    static std::shared_ptr<FakeSegmenter> make(QList<FloatMask> masks = {})
    {
        return std::make_shared<FakeSegmenter>(std::move(masks));
    }

    QList<FloatMask> instanceMasks(const RGBABitmap &) const override
    {
        ++m_calls;
        return m_masks;
    }

    int calls() const { return m_calls; }

    /// A mask of `shape`'s size whose values are its alpha (0…1): paint the instance with the
    /// test pictures' tools on a transparent canvas.
    static FloatMask maskOf(const QImage &shape)
    {
        const QImage bytes = shape.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        FloatMask mask{bytes.width(), bytes.height(), {}};
        mask.values.reserve(std::size_t(bytes.width()) * bytes.height());
        for (int y = 0; y < bytes.height(); ++y) {
            const uchar *row = bytes.constScanLine(y);
            for (int x = 0; x < bytes.width(); ++x)
                mask.values.push_back(row[x * 4 + 3] / 255.0f);
        }
        return mask;
    }

private:
    QList<FloatMask> m_masks;
    mutable std::atomic<int> m_calls{0};
};

} // namespace brivel::test
