// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieCaptureFlow.h"

#include "platform/camera/CameraCapturing.h"

namespace brivel {

namespace {

QString selfieCameraFailureText(const CameraError &error)
{
    return error.code() == CameraError::Code::NoCamera ? SelfieCaptureFlow::noCameraMessage()
                                                       : SelfieCaptureFlow::captureFailedMessage();
}

} // namespace

QString SelfieCaptureFlow::noCameraMessage()
{
    return QStringLiteral("Brivel couldn't find a camera on this computer.");
}

QString SelfieCaptureFlow::captureFailedMessage()
{
    return QStringLiteral("The photo didn't come through. Try again.");
}

QString SelfieCaptureFlow::saveFailedMessage()
{
    return QStringLiteral("The photo couldn't be saved. Try again.");
}

SelfieCaptureFlow::SelfieCaptureFlow(Step::Kind start, CameraCapturing *camera, Callbacks callbacks,
                                     QObject *parent)
    : QObject(parent)
    , m_step{start, {}}
    , m_camera(camera)
    , m_callbacks(std::move(callbacks))
{
    if (camera)
        camera->setParent(this);
}

SelfieCaptureFlow::~SelfieCaptureFlow()
{
    if (m_camera)
        m_camera->stop();
}

void SelfieCaptureFlow::setStep(const Step &step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged(m_step);
}

void SelfieCaptureFlow::setPhoto(const QImage &photo)
{
    // Images compare by pixels; a null and a non-null one always differ.
    if (m_photo.isNull() && photo.isNull())
        return;
    if (!m_photo.isNull() && !photo.isNull() && m_photo.cacheKey() == photo.cacheKey())
        return;
    m_photo = photo;
    Q_EMIT photoChanged();
}

void SelfieCaptureFlow::agree()
{
    if (m_callbacks.onConsent)
        m_callbacks.onConsent();
    m_consentedHere = true;
    setStep({Step::Kind::AskingCamera, {}});
    startCamera();
}

QCoro::Task<> SelfieCaptureFlow::startCamera()
{
    QPointer<SelfieCaptureFlow> self = this;
    bool allowed = false;
    if (m_callbacks.askCamera)
        allowed = co_await m_callbacks.askCamera(m_consentedHere);
    if (!self)
        co_return;
    if (!allowed || !m_camera) {
        setStep({Step::Kind::CameraOff, {}});
        co_return;
    }
    try {
        co_await m_camera->start();
    } catch (const CameraError &error) {
        if (self)
            setStep(Step::failed(selfieCameraFailureText(error)));
        co_return;
    }
    if (self)
        setStep({Step::Kind::Live, {}});
}

QCoro::Task<> SelfieCaptureFlow::takePhoto()
{
    QPointer<SelfieCaptureFlow> self = this;
    if (!m_camera)
        co_return;
    QImage photo;
    try {
        photo = co_await m_camera->capture();
    } catch (const CameraError &error) {
        if (self)
            setStep(Step::failed(selfieCameraFailureText(error)));
        co_return;
    }
    if (!self)
        co_return;
    if (photo.isNull()) {
        setStep(Step::failed(captureFailedMessage()));
        co_return;
    }
    setPhoto(photo);
    setStep({Step::Kind::Review, {}});
}

void SelfieCaptureFlow::retake()
{
    setPhoto(QImage());
    setStep({Step::Kind::Live, {}});
}

void SelfieCaptureFlow::usePhoto()
{
    if (m_photo.isNull())
        return;
    const bool saved = m_callbacks.onSave && m_callbacks.onSave(m_photo);
    if (!saved) {
        setStep(Step::failed(saveFailedMessage()));
        return;
    }
    if (m_camera)
        m_camera->stop();
    setPhoto(QImage());
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

void SelfieCaptureFlow::close()
{
    if (m_camera)
        m_camera->stop();
    setPhoto(QImage());
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

} // namespace brivel
