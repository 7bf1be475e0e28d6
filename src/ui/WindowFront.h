// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace brivel::WindowFront {

/// Shows `window` in front with the keyboard focus, brought back first when it is minimized: a
/// show alone leaves a minimized window in the task bar. Main thread.
void bringToFront(QWidget &window);

} // namespace brivel::WindowFront
