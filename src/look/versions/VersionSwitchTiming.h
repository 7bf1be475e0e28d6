// SPDX-License-Identifier: MIT
#pragma once

#include <QEasingCurve>

#include <chrono>

namespace brivel {

/// The timing of a version switch's transition, shared by the switching widget and by painters
/// that show the same transition from a progress value: a brush wipe, or with Reduce Motion a
/// plain fade.
namespace VersionSwitchTiming {

inline constexpr std::chrono::milliseconds wipeDuration{800};
inline constexpr std::chrono::milliseconds fadeDuration{200};
/// Cubic Bézier (0.42, 0)–(0.58, 1), used for the wipe.
QEasingCurve easeInOut();
/// Cubic Bézier (0, 0)–(0.58, 1), used for the fade.
QEasingCurve easeOut();

} // namespace VersionSwitchTiming

} // namespace brivel
