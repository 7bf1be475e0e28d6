// SPDX-License-Identifier: MIT
#include "foundation/PaintedImage.h"

#include <QList>
#include <QMutex>

namespace brivel {

struct PaintedImage::Data
{
    QImage image;
    qreal devicePixelRatio = 1.0;
    mutable QMutex mutex;
    std::optional<ObjectBounds> bounds;
    // A copy is either a plain bitmap or an image handle of its own (painting set).
    struct Copy
    {
        qint64 key = 0;
        QImage image;
        PaintedImage painting;
    };
    QList<Copy> copies; // oldest first

    Copy *find(qint64 key)
    {
        for (Copy &copy : copies) {
            if (copy.key == key)
                return &copy;
        }
        return nullptr;
    }
    void insert(Copy copy)
    {
        copies.append(std::move(copy));
        while (copies.size() > maximumCachedCopies)
            copies.removeFirst();
    }
};

PaintedImage::PaintedImage(const QImage &image, qreal devicePixelRatio)
{
    if (image.isNull())
        return;
    m_data = std::make_shared<Data>();
    m_data->image = image.format() == QImage::Format_RGBA8888_Premultiplied
                        ? image
                        : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    m_data->devicePixelRatio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    m_data->image.setDevicePixelRatio(m_data->devicePixelRatio);
}

QImage PaintedImage::image() const
{
    return m_data ? m_data->image : QImage();
}

qreal PaintedImage::devicePixelRatio() const
{
    return m_data ? m_data->devicePixelRatio : 1.0;
}

QSize PaintedImage::pixelSize() const
{
    return m_data ? m_data->image.size() : QSize();
}

QSizeF PaintedImage::size() const
{
    return m_data ? QSizeF(m_data->image.size()) / m_data->devicePixelRatio : QSizeF();
}

std::optional<ObjectBounds> PaintedImage::measuredBounds() const
{
    if (!m_data)
        return std::nullopt;
    QMutexLocker lock(&m_data->mutex);
    return m_data->bounds;
}

void PaintedImage::attachMeasuredBounds(const ObjectBounds &bounds) const
{
    if (!m_data)
        return;
    QMutexLocker lock(&m_data->mutex);
    m_data->bounds = bounds;
}

QImage PaintedImage::scaledCopy(const QSize &pixelSize) const
{
    if (!m_data || pixelSize.isEmpty())
        return QImage();
    if (pixelSize == m_data->image.size())
        return m_data->image;
    // Width and height packed into one key; sizes above 2^31 pixels do not occur.
    const qint64 key = (qint64(pixelSize.width()) << 32) | quint32(pixelSize.height());
    const QImage source = m_data->image;
    return cachedCopy(key, [source, pixelSize] {
        QImage scaled = source.scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(1.0);
        return scaled;
    });
}

QImage PaintedImage::cachedCopy(qint64 key, const std::function<QImage()> &make) const
{
    if (!m_data)
        return QImage();
    {
        QMutexLocker lock(&m_data->mutex);
        if (Data::Copy *copy = m_data->find(key))
            return copy->painting.isNull() ? copy->image : copy->painting.image();
    }
    // Made outside the lock: scaling can take a while and must not block other readers.
    const QImage made = make();
    QMutexLocker lock(&m_data->mutex);
    if (Data::Copy *copy = m_data->find(key))
        return copy->painting.isNull() ? copy->image : copy->painting.image();
    m_data->insert({key, made, PaintedImage()});
    return made;
}

PaintedImage PaintedImage::cachedPainting(qint64 key,
                                          const std::function<PaintedImage()> &make) const
{
    if (!m_data)
        return PaintedImage();
    const auto cached = [](Data::Copy &copy) {
        // A plain copy asked for as a painting becomes one in place, so later calls see the
        // same handle.
        if (copy.painting.isNull())
            copy.painting = PaintedImage(copy.image);
        return copy.painting;
    };
    {
        QMutexLocker lock(&m_data->mutex);
        if (Data::Copy *copy = m_data->find(key))
            return cached(*copy);
    }
    const PaintedImage made = make();
    // Caching the image inside itself would keep it alive forever.
    if (made.isNull() || made == *this)
        return made;
    QMutexLocker lock(&m_data->mutex);
    if (Data::Copy *copy = m_data->find(key))
        return cached(*copy);
    m_data->insert({key, QImage(), made});
    return made;
}

} // namespace brivel
