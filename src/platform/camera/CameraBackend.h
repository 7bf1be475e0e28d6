// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QVideoFrame>

#include <optional>

namespace brivel {

/// What `CameraCapture` needs of a camera device: finding it, opening it once, running it and
/// taking still photos. The system one drives Qt Multimedia; tests script a fake. Main thread.
class CameraBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The device node of the default camera, or nothing when there is no camera. Never opens
    /// the camera.
    virtual std::optional<QString> defaultDeviceNode() const = 0;
    /// Opens the default camera with a still-photo output and a preview; false (with nothing
    /// kept) when there is no camera or it cannot be used.
    virtual bool setUp() = 0;
    virtual void startRunning() = 0;
    virtual void stopRunning() = 0;
    /// Asks for one still photo; its request id, or -1 when the camera cannot take one now.
    virtual int captureToBuffer() = 0;

Q_SIGNALS:
    void imageCaptured(int requestId, const QImage &image);
    /// A photo request failed; id -1 when the failure concerns no particular request.
    void captureFailed(int requestId);
    /// The camera itself failed (unplugged, taken by another app, …).
    void cameraFailed(const QString &reason);
    /// A preview frame while running.
    void frameArrived(const QVideoFrame &frame);
};

} // namespace brivel
