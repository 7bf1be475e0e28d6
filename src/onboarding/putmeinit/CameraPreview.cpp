// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/CameraPreview.h"

#include "platform/camera/CameraCapturing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brivel {

CameraPreview::CameraPreview(bool showsFaceGuide, QWidget *parent)
    : QWidget(parent)
    , m_showsFaceGuide(showsFaceGuide)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CameraPreview::follow(CameraCapturing *camera)
{
    if (m_camera)
        disconnect(m_camera, nullptr, this, nullptr);
    m_camera = camera;
    if (camera)
        connect(camera, &CameraCapturing::frameArrived, this, &CameraPreview::setImage);
}

void CameraPreview::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void CameraPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.fillRect(bounds, QColor(20, 20, 20));

    if (!m_image.isNull()) {
        // Aspect fill: the larger scale covers the whole widget; the overflow is cropped evenly.
        const QSizeF source = m_image.size();
        const double scale = std::max(bounds.width() / source.width(),
                                      bounds.height() / source.height());
        const QSizeF drawn = source * scale;
        const QRectF target(bounds.center().x() - drawn.width() / 2,
                            bounds.center().y() - drawn.height() / 2, drawn.width(),
                            drawn.height());
        painter.save();
        // Mirrored about the widget's vertical centre line, so the user sees a mirror image.
        painter.translate(bounds.center().x() * 2, 0);
        painter.scale(-1, 1);
        painter.drawImage(target, m_image);
        painter.restore();
    }

    if (m_showsFaceGuide) {
        const QRectF guide = bounds.adjusted(guideInset, guideInset, -guideInset, -guideInset);
        if (guide.width() > 2 && guide.height() > 2) {
            // Drawn inside the guide's bounds: the 2 px pen is inset by half its width.
            painter.setPen(QPen(QColor(255, 255, 255, 178), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(guide.adjusted(1, 1, -1, -1));
        }
    }
}

} // namespace brivel
