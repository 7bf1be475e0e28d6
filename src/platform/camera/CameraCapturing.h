// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <stdexcept>

namespace brivel {

/// Whether the app may use the camera.
enum class CameraAuthorization {
    NotDetermined,
    Restricted,
    Denied,
    Authorized
};

/// Why the camera could not start or deliver a photo.
class CameraError : public std::runtime_error
{
public:
    enum class Code {
        NoCamera,
        CaptureFailed
    };

    explicit CameraError(Code code);
    Code code() const { return m_code; }

private:
    Code m_code;
};

/// One camera session: asks for access, starts and stops the video, delivers preview frames and
/// takes one still photo at a time. Main thread.
class CameraCapturing : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual CameraAuthorization authorization() const = 0;
    /// Asks the system for camera access; answers false at once when access was denied or is
    /// restricted.
    virtual QCoro::Task<bool> requestAccess() = 0;
    /// Starts the video; throws CameraError (NoCamera, CaptureFailed). Starting a running
    /// session does nothing.
    virtual QCoro::Task<> start() = 0;
    /// One photo as the camera took it (not mirrored); throws CameraError.
    virtual QCoro::Task<QImage> capture() = 0;
    /// Stops the video; nothing when stopped.
    virtual void stop() = 0;

Q_SIGNALS:
    /// A preview frame while running, as the camera sees it (not mirrored).
    void frameArrived(const QImage &frame);
};

} // namespace brivel
