// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Restarts the system Dock so it takes newly written settings at once. Does not wait.
class DockRelaunching
{
public:
    virtual ~DockRelaunching() = default;
    virtual void relaunch() = 0;
};

/// The Linux stand-in: there is no system Dock process to signal, so a restart is only logged and
/// counted, for the composition and tests to observe. Main thread.
class SystemDockRelauncher final : public DockRelaunching
{
public:
    void relaunch() override;

    /// How many restarts were asked for since construction.
    int relaunchCount() const { return m_relaunchCount; }

private:
    int m_relaunchCount = 0;
};

} // namespace brivel
