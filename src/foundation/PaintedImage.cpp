// SPDX-License-Identifier: MIT
#include "foundation/PaintedImage.h"

#include <QList>
#include <QMutex>
#include <QPair>

namespace brivel {

struct PaintedImage::Data
{
    QImage image;
    qreal devicePixelRatio = 1.0;
    mutable QMutex mutex;
    std::optional<ObjectBounds> bounds;
    QList<QPair<qint64, QImage>> copies; // oldest first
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
        for (const auto &[cachedKey, copy] : std::as_const(m_data->copies)) {
            if (cachedKey == key)
                return copy;
        }
    }
    // Made outside the lock: scaling can take a while and must not block other readers.
    const QImage made = make();
    QMutexLocker lock(&m_data->mutex);
    for (const auto &[cachedKey, copy] : std::as_const(m_data->copies)) {
        if (cachedKey == key)
            return copy;
    }
    m_data->copies.append({key, made});
    while (m_data->copies.size() > maximumCachedCopies)
        m_data->copies.removeFirst();
    return made;
}

} // namespace brivel
