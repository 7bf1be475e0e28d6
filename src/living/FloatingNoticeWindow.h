// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace brivel {

/// A borderless, translucent window for a passing notice (a progress pill): it floats above
/// every other window, never takes focus or the pointer, and is typed as a notification for the
/// window manager before it is first shown.
class FloatingNoticeWindow : public QWidget
{
protected:
    FloatingNoticeWindow();
};

} // namespace brivel
