// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace brivel {

class CameraCapturing;

/// A picture of the user as in a mirror: the camera's latest frame (or a still photo) flipped
/// horizontally, filling the widget with its aspect kept and cropped, clipped to a rounded
/// rectangle of radius 14. With the face guide on, a white ellipse outline (2 px, 70 % opacity)
/// inset 70 from every edge. Main thread.
class CameraPreview final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cornerRadius = 14;
    static constexpr int guideInset = 70;

    explicit CameraPreview(bool showsFaceGuide, QWidget *parent = nullptr);

    /// Follows `camera`'s frames (held weakly).
    void follow(CameraCapturing *camera);
    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showsFaceGuide;
    QImage m_image;
    QPointer<CameraCapturing> m_camera;
};

} // namespace brivel
