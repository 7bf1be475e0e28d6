// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/RunningApplicationSource.h"

namespace brivel {

/// Running applications set by a test, which sends the notifications itself and can see how
/// many observers listen. Main thread.
class FakeRunningApplicationSource final : public RunningApplicationSource
{
    Q_OBJECT
public:
    using RunningApplicationSource::RunningApplicationSource;

    QList<RunningApplication> running;

    QList<RunningApplication> runningApplications() const override { return running; }

    /// The observers connected to the three notifications together.
    int observerCount() const
    {
        return receivers(SIGNAL(willLaunch(brivel::RunningApplication)))
               + receivers(SIGNAL(didLaunch(brivel::RunningApplication)))
               + receivers(SIGNAL(didTerminate(brivel::RunningApplication)));
    }

    void sendWillLaunch(const RunningApplication &application) { Q_EMIT willLaunch(application); }
    void sendDidLaunch(const RunningApplication &application) { Q_EMIT didLaunch(application); }
    void sendDidTerminate(const RunningApplication &application)
    {
        Q_EMIT didTerminate(application);
    }
    void sendDidDeactivate(const RunningApplication &application)
    {
        Q_EMIT didDeactivate(application);
    }
};

} // namespace brivel
