// SPDX-License-Identifier: MIT
#pragma once

#include "platform/process/LegacyAppQuitting.h"

#include <QHash>
#include <QSet>

namespace brivel {

/// Copies set by a test: `running` maps an identifier to its process ids; a copy in `stubborn`
/// ignores quit requests, every other one terminates on its first. Records the requests.
class FakeLegacyApps final : public LegacyAppQuitting
{
public:
    QHash<QString, QList<qint64>> running;
    QSet<qint64> stubborn;
    QList<qint64> quitRequests;
    QStringList askedFor;

    QList<qint64> runningCopies(const QStringList &bundleIdentifiers) override
    {
        askedFor = bundleIdentifiers;
        QList<qint64> found;
        for (const QString &identifier : bundleIdentifiers) {
            for (qint64 id : running.value(identifier))
                if (!found.contains(id) && !m_gone.contains(id))
                    found.append(id);
        }
        return found;
    }
    void requestQuit(qint64 processId) override
    {
        quitRequests.append(processId);
        if (!stubborn.contains(processId))
            m_gone.insert(processId);
    }
    bool hasTerminated(qint64 processId) override { return m_gone.contains(processId); }

private:
    QSet<qint64> m_gone;
};

} // namespace brivel
