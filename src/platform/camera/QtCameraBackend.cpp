// SPDX-License-Identifier: MIT
#include "platform/camera/QtCameraBackend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

#include <utility>

namespace brivel {

namespace {

// Video devices are /dev/video* nodes. Without one there is no camera to ask Qt about, and
// loading its media backend only to hear that takes half a second and fills the log.
bool hasVideoDeviceNode()
{
    return !QDir(QStringLiteral("/dev"))
                .entryList({QStringLiteral("video*")}, QDir::System | QDir::Files)
                .isEmpty();
}

} // namespace

QtCameraBackend::~QtCameraBackend()
{
    tearDown();
}

std::optional<QString> QtCameraBackend::defaultDeviceNode() const
{
    if (!hasVideoDeviceNode())
        return std::nullopt;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return std::nullopt;
    return QString::fromUtf8(device.id());
}

bool QtCameraBackend::setUp()
{
    if (m_session)
        return true;
    if (!hasVideoDeviceNode())
        return false;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;

    m_session = new QMediaCaptureSession(this);
    m_camera = new QCamera(device, this);
    m_capture = new QImageCapture(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_capture);
    m_session->setVideoSink(m_sink);
    if (!m_camera->isAvailable() || !m_capture->isAvailable()) {
        tearDown();
        return false;
    }

    connect(m_capture, &QImageCapture::imageCaptured, this,
            [this](int requestId, const QImage &image) { Q_EMIT imageCaptured(requestId, image); });
    connect(m_capture, &QImageCapture::errorOccurred, this,
            [this](int requestId, QImageCapture::Error, const QString &) {
                Q_EMIT captureFailed(requestId);
            });
    connect(m_camera, &QCamera::errorOccurred, this,
            [this](QCamera::Error error, const QString &text) {
                if (error != QCamera::NoError)
                    Q_EMIT cameraFailed(text);
            });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraBackend::frameArrived);
    return true;
}

void QtCameraBackend::startRunning()
{
    if (m_camera)
        m_camera->start();
}

void QtCameraBackend::stopRunning()
{
    if (m_camera)
        m_camera->stop();
}

int QtCameraBackend::captureToBuffer()
{
    // Qt 6's capture() is the capture to memory: the photo arrives with imageCaptured.
    return m_capture ? m_capture->capture() : -1;
}

void QtCameraBackend::tearDown()
{
    // The session first, so the camera and outputs it names are never seen half-destroyed.
    delete std::exchange(m_session, nullptr);
    delete std::exchange(m_capture, nullptr);
    delete std::exchange(m_sink, nullptr);
    delete std::exchange(m_camera, nullptr);
}

} // namespace brivel
