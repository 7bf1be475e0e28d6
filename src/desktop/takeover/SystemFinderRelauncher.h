// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// Restarts Finder so that it reads its desktop preference again. Does not wait for it.
class FinderRelaunching
{
public:
    virtual ~FinderRelaunching() = default;
    virtual void relaunch() = 0;
};

/// The Linux stand-in: there is no Finder process to signal, so a restart is only counted and
/// logged. Nothing is signalled.
class SystemFinderRelauncher final : public FinderRelaunching
{
public:
    void relaunch() override;

    /// How many restarts were asked for so far.
    int relaunchCount() const { return m_relaunchCount; }

private:
    int m_relaunchCount = 0;
};

} // namespace brivel
