// SPDX-License-Identifier: MIT
#include "platform/camera/FakeCamera.h"

namespace brivel {

QCoro::Task<bool> FakeCamera::requestAccess()
{
    ++accessRequests;
    if (status == CameraAuthorization::NotDetermined)
        status = grantsAccess ? CameraAuthorization::Authorized : CameraAuthorization::Denied;
    co_return status == CameraAuthorization::Authorized;
}

QCoro::Task<> FakeCamera::start()
{
    ++starts;
    if (startFailure)
        throw CameraError(*startFailure);
    running = true;
    co_return;
}

QCoro::Task<QImage> FakeCamera::capture()
{
    if (captureFailure)
        throw CameraError(*captureFailure);
    // A copy: QCoro moves from whatever is co_returned, and the script must keep its photo.
    QImage taken = photo;
    co_return taken;
}

void FakeCamera::stop()
{
    if (running)
        ++stops;
    running = false;
}

} // namespace brivel
