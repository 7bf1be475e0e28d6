// SPDX-License-Identifier: MIT
#include "platform/camera/CameraCapturing.h"

namespace brivel {

CameraError::CameraError(Code code)
    : std::runtime_error(code == Code::NoCamera ? "no camera" : "capture failed")
    , m_code(code)
{
}

} // namespace brivel
