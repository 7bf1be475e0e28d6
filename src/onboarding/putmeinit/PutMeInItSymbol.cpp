// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItSymbol.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace brivel {

QPixmap putMeInItSymbol(const QString &name, const QColor &color, int side, double devicePixelRatio)
{
    const int pixels = int(std::ceil(side * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(name)).render(&painter);
    // The drawings are black shapes: their coverage becomes the wanted colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace brivel
