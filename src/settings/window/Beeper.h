// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The system's alert sound, for input the app refuses (a key press that makes no shortcut).
/// Main thread.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

/// The desktop's own beep (`QApplication::beep`).
class SystemBeeper final : public Beeper
{
public:
    void beep() override;
};

} // namespace brivel
