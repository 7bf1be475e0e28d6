// SPDX-License-Identifier: MIT
#pragma once

#include "platform/camera/CameraBackend.h"

namespace brivel {

/// A scripted camera device for tests: answers from its fields and counts every call. Tests
/// deliver photos, failures and frames by emitting the backend's signals.
class FakeCameraBackend final : public CameraBackend
{
    Q_OBJECT
public:
    using CameraBackend::CameraBackend;

    std::optional<QString> deviceNode = QStringLiteral("/dev/video0"); // nothing: no camera
    bool opens = true;                                                 // what setUp answers
    int setUps = 0;
    int startsRunning = 0;
    int stopsRunning = 0;
    bool running = false;
    int lastRequestId = -1; // the latest id captureToBuffer handed out

    std::optional<QString> defaultDeviceNode() const override { return deviceNode; }
    bool setUp() override
    {
        ++setUps;
        return opens;
    }
    void startRunning() override
    {
        ++startsRunning;
        running = true;
    }
    void stopRunning() override
    {
        ++stopsRunning;
        running = false;
    }
    int captureToBuffer() override { return running ? ++lastRequestId : -1; }
};

} // namespace brivel
