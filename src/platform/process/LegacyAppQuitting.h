// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace brivel {

/// Running copies of another app of ours and a polite way to ask them to quit. There is no way to
/// force one: a copy known only by its name could be another program, and killing it loses its
/// unsaved work. See `RunningLegacyApps` and `FakeLegacyApps`. Main thread.
class LegacyAppQuitting
{
public:
    virtual ~LegacyAppQuitting() = default;
    /// The process ids of the running copies of the apps `bundleIdentifiers` name, each once;
    /// never this process nor a copy of its own executable.
    virtual QList<qint64> runningCopies(const QStringList &bundleIdentifiers) = 0;
    /// Asks the copy to quit, as the session would at logout.
    virtual void requestQuit(qint64 processId) = 0;
    /// True once the copy is gone.
    virtual bool hasTerminated(qint64 processId) = 0;
};

} // namespace brivel
