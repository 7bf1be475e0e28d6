// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// One world's scene-folder paintings with their frame material and swatch. Only declared here
/// so that styles can carry a shared, read-only reference to a set; the scene-folder subsystem
/// defines it.
class SceneVignetteSet;

} // namespace brivel
