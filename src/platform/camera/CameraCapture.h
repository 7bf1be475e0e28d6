// SPDX-License-Identifier: MIT
#pragma once

#include "platform/camera/CameraCapturing.h"

#include <memory>

namespace brivel {

class CameraBackend;

/// The system camera for Zir Oz Ar Ur: the default video input, opened at the first `start`
/// and then only started and stopped; one still photo at a time; preview frames while running.
///
/// Access follows the device node's file permissions, the only camera access Linux has: no
/// camera is not determined, a node this user may read and write is authorized, any other is
/// denied. Asking for access prompts nothing and never switches the camera on. A camera failure
/// or `stop` while a photo is pending ends that capture without a photo. Main thread.
class CameraCapture final : public CameraCapturing
{
    Q_OBJECT
public:
    /// Over the Qt Multimedia camera.
    explicit CameraCapture(QObject *parent = nullptr);
    /// Over `backend`, which it takes over.
    explicit CameraCapture(CameraBackend *backend, QObject *parent = nullptr);
    ~CameraCapture() override;

    CameraAuthorization authorization() const override;
    QCoro::Task<bool> requestAccess() override;
    QCoro::Task<> start() override;
    QCoro::Task<QImage> capture() override;
    void stop() override;

private:
    struct PendingPhoto;

    void onImageCaptured(int requestId, const QImage &image);
    void onCaptureFailed(int requestId);
    void onCameraFailed(const QString &reason);
    /// Ends the pending capture (if any) with `photo`, null for none, on a later turn of the
    /// event loop: the waiting caller may stop or delete this camera as it resumes.
    void finishPending(const QImage &photo);

    CameraBackend *m_backend;
    bool m_configured = false;
    bool m_running = false;
    std::shared_ptr<PendingPhoto> m_pending;
};

} // namespace brivel
