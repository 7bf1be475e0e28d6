// SPDX-License-Identifier: MIT
#pragma once

#include "platform/camera/CameraCapturing.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace brivel {

/// The capture window's state machine: consent, camera permission and start, the live camera,
/// the review of the photo taken, and a failure page. It never touches files or defaults: consent,
/// permission, saving and closing go through its callbacks. Owns its camera. `stepChanged` and
/// `photoChanged` are emitted only on a change. Main thread.
class SelfieCaptureFlow final : public QObject
{
    Q_OBJECT
public:
    struct Step
    {
        enum class Kind {
            Consent,
            AskingCamera,
            CameraOff,
            Live,
            Review,
            Failed
        };
        Kind kind = Kind::Consent;
        QString message; // the failure page's text; empty for the other pages

        static Step failed(const QString &message) { return {Kind::Failed, message}; }
        friend bool operator==(const Step &, const Step &) = default;
    };

    struct Callbacks
    {
        std::function<void()> onConsent;
        /// Given whether the camera was already explained in this window; answers whether the
        /// camera may be used.
        std::function<QCoro::Task<bool>(bool)> askCamera;
        std::function<bool(const QImage &)> onSave; // whether it was saved
        std::function<void()> onClose;
    };

    static QString noCameraMessage();
    static QString captureFailedMessage();
    static QString saveFailedMessage();

    /// Takes over `camera`.
    SelfieCaptureFlow(Step::Kind start, CameraCapturing *camera, Callbacks callbacks,
                      QObject *parent = nullptr);
    ~SelfieCaptureFlow() override;

    const Step &step() const { return m_step; }
    const QImage &photo() const { return m_photo; }
    CameraCapturing *camera() const { return m_camera; }
    bool consentedHere() const { return m_consentedHere; }

    /// "This Is Me — Continue": records consent and starts the camera.
    void agree();
    /// Obtains permission and starts the camera: to the camera-off page, a failure or live.
    QCoro::Task<> startCamera();
    /// Takes one photo: to review, or a failure.
    QCoro::Task<> takePhoto();
    /// Back from review to the running camera.
    void retake();
    /// Saves the reviewed photo and closes; a failed save shows its failure page.
    void usePhoto();
    /// Stops the camera and closes the window.
    void close();

Q_SIGNALS:
    void stepChanged(const brivel::SelfieCaptureFlow::Step &step);
    void photoChanged();

private:
    void setStep(const Step &step);
    void setPhoto(const QImage &photo);

    Step m_step;
    QImage m_photo;
    QPointer<CameraCapturing> m_camera;
    Callbacks m_callbacks;
    bool m_consentedHere = false;
};

} // namespace brivel
