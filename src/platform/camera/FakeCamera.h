// SPDX-License-Identifier: MIT
#pragma once

#include "platform/camera/CameraCapturing.h"

#include <optional>

namespace brivel {

/// A scripted camera for tests: access, start and capture answer from its fields and every call
/// is counted.
class FakeCamera final : public CameraCapturing
{
    Q_OBJECT
public:
    using CameraCapturing::CameraCapturing;

    CameraAuthorization status = CameraAuthorization::NotDetermined;
    bool grantsAccess = true;                        // the system's answer when not determined
    std::optional<CameraError::Code> startFailure;   // thrown by start
    std::optional<CameraError::Code> captureFailure; // thrown by capture
    QImage photo;                                    // what capture delivers
    int accessRequests = 0;
    int starts = 0;
    int stops = 0;
    bool running = false;

    CameraAuthorization authorization() const override { return status; }
    QCoro::Task<bool> requestAccess() override;
    QCoro::Task<> start() override;
    QCoro::Task<QImage> capture() override;
    void stop() override;
};

} // namespace brivel
