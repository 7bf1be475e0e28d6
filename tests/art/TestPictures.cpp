// SPDX-License-Identifier: MIT
#include "TestPictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QPainter>

namespace brivel::test {

QImage canvas(int width, int height, const QColor &color)
{
    QImage picture(width, height, QImage::Format_RGBA8888_Premultiplied);
    picture.setColorSpace(QColorSpace::SRgb);
    picture.fill(color);
    return picture;
}

void paintDisc(QImage &picture, QPointF centre, double radius, const QColor &color,
               bool antialiased)
{
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

void paintRect(QImage &picture, const QRect &rect, const QColor &color)
{
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, color);
}

Rgba pixelAt(const QImage &picture, int x, int y)
{
    const QImage bytes = picture.format() == QImage::Format_RGBA8888_Premultiplied
                             ? picture
                             : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const uchar *p = bytes.constScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

} // namespace brivel::test
