// SPDX-License-Identifier: MIT
#pragma once

#include "platform/camera/CameraBackend.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

namespace brivel {

/// The default video input through Qt Multimedia: one camera, a still-photo capture to memory
/// and a video sink for the preview, joined in one capture session. Main thread.
class QtCameraBackend final : public CameraBackend
{
    Q_OBJECT
public:
    using CameraBackend::CameraBackend;
    ~QtCameraBackend() override;

    std::optional<QString> defaultDeviceNode() const override;
    bool setUp() override;
    void startRunning() override;
    void stopRunning() override;
    int captureToBuffer() override;

private:
    void tearDown();

    QMediaCaptureSession *m_session = nullptr;
    QCamera *m_camera = nullptr;
    QImageCapture *m_capture = nullptr;
    QVideoSink *m_sink = nullptr;
};

} // namespace brivel
