// SPDX-License-Identifier: MIT
#include "platform/camera/CameraCapture.h"

#include "platform/camera/CameraBackend.h"
#include "platform/camera/QtCameraBackend.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QVideoFrame>

#include <coroutine>
#include <utility>

#include <unistd.h>

// The camera logs with the capture window it serves; the platform layer cannot reach
// foundation's category of that name, so it declares its own.
Q_LOGGING_CATEGORY(lcCameraCapture, "com.quillforge.brivel.PutMeInIt", QtInfoMsg)

namespace brivel {

// Shared by the waiting capture and the camera, so the wait can end after the camera is gone.
struct CameraCapture::PendingPhoto
{
    int requestId = -1;
    bool finished = false;
    QImage photo; // null: no photo came back
    std::coroutine_handle<> waiter;
};

CameraCapture::CameraCapture(QObject *parent)
    : CameraCapture(new QtCameraBackend, parent)
{
}

CameraCapture::CameraCapture(CameraBackend *backend, QObject *parent)
    : CameraCapturing(parent)
    , m_backend(backend)
{
    backend->setParent(this);
    // Queued: a backend may answer from inside the call that asked, and the caller resumes
    // only once that call has returned.
    connect(backend, &CameraBackend::imageCaptured, this, &CameraCapture::onImageCaptured,
            Qt::QueuedConnection);
    connect(backend, &CameraBackend::captureFailed, this, &CameraCapture::onCaptureFailed,
            Qt::QueuedConnection);
    connect(backend, &CameraBackend::cameraFailed, this, &CameraCapture::onCameraFailed,
            Qt::QueuedConnection);
    connect(backend, &CameraBackend::frameArrived, this, [this](const QVideoFrame &frame) {
        if (!m_running)
            return;
        const QImage image = frame.toImage();
        if (!image.isNull())
            Q_EMIT frameArrived(image);
    });
}

CameraCapture::~CameraCapture()
{
    finishPending({});
}

CameraAuthorization CameraCapture::authorization() const
{
    const std::optional<QString> node = m_backend->defaultDeviceNode();
    if (!node)
        return CameraAuthorization::NotDetermined;
    // Linux grants the camera through the device node's permissions (the "video" group, or a
    // seat's access list), so that is the answer; opening the device would switch it on.
    const QByteArray path = QFile::encodeName(*node);
    return ::access(path.constData(), R_OK | W_OK) == 0 ? CameraAuthorization::Authorized
                                                        : CameraAuthorization::Denied;
}

QCoro::Task<bool> CameraCapture::requestAccess()
{
    // Nothing to prompt for: the permission is the device node's, which the user sets up.
    co_return authorization() == CameraAuthorization::Authorized;
}

QCoro::Task<> CameraCapture::start()
{
    if (!m_configured) {
        if (!m_backend->setUp()) {
            qCWarning(lcCameraCapture) << "No usable camera";
            throw CameraError(CameraError::Code::NoCamera);
        }
        m_configured = true;
    }
    if (!m_running) {
        m_running = true;
        m_backend->startRunning();
    }
    co_return;
}

QCoro::Task<QImage> CameraCapture::capture()
{
    // One photo at a time; the one under way carries on.
    if (m_pending)
        throw CameraError(CameraError::Code::CaptureFailed);
    const int requestId = m_running ? m_backend->captureToBuffer() : -1;
    if (requestId < 0) {
        qCCritical(lcCameraCapture) << "Zir Oz Ar Ur: the camera returned no photo";
        throw CameraError(CameraError::Code::CaptureFailed);
    }
    auto pending = std::make_shared<PendingPhoto>();
    pending->requestId = requestId;
    m_pending = pending;

    struct PhotoArrival
    {
        std::shared_ptr<PendingPhoto> pending;
        bool await_ready() const noexcept { return pending->finished; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { pending->waiter = waiter; }
        QImage await_resume() const { return pending->photo; }
    };
    // Only the shared record is touched from here on: the camera may be gone when this resumes.
    PhotoArrival arrival{pending};
    const QImage photo = co_await arrival;
    if (photo.isNull())
        throw CameraError(CameraError::Code::CaptureFailed);
    co_return photo;
}

void CameraCapture::stop()
{
    if (m_running) {
        m_running = false;
        m_backend->stopRunning();
    }
    finishPending({});
}

void CameraCapture::onImageCaptured(int requestId, const QImage &image)
{
    if (m_pending && m_pending->requestId == requestId)
        finishPending(image);
}

void CameraCapture::onCaptureFailed(int requestId)
{
    // A failure of no particular request (-1) still means the pending photo will not come.
    if (m_pending && (requestId < 0 || m_pending->requestId == requestId))
        finishPending({});
}

void CameraCapture::onCameraFailed(const QString &reason)
{
    qCWarning(lcCameraCapture) << "The camera failed:" << reason;
    finishPending({});
}

void CameraCapture::finishPending(const QImage &photo)
{
    const std::shared_ptr<PendingPhoto> pending = std::exchange(m_pending, nullptr);
    if (!pending)
        return;
    if (photo.isNull())
        qCCritical(lcCameraCapture) << "Zir Oz Ar Ur: the camera returned no photo";
    pending->photo = photo;
    pending->finished = true;
    QTimer::singleShot(0, [pending] {
        if (pending->waiter)
            pending->waiter.resume();
    });
}

} // namespace brivel
