// SPDX-License-Identifier: MIT
#pragma once

#include "platform/process/LegacyAppQuitting.h"

#include <QString>

namespace brivel {

/// The user's own processes read from /proc. A bundle identifier "com.quillforge.<name>" stands
/// for the processes whose executable file is named <name> ("com.quillforge.pixon" → "pixon");
/// other identifiers name nothing. Quitting sends SIGTERM; a copy has terminated when its
/// process is gone or only a zombie is left of it.
class RunningLegacyApps final : public LegacyAppQuitting
{
public:
    /// `procRoot` is where the process table is read (tests may point elsewhere).
    explicit RunningLegacyApps(QString procRoot = QStringLiteral("/proc"));

    QList<qint64> runningCopies(const QStringList &bundleIdentifiers) override;
    void requestQuit(qint64 processId) override;
    bool hasTerminated(qint64 processId) override;

    /// The executable name an identifier stands for; empty when it names none.
    static QString executableName(const QString &bundleIdentifier);

private:
    QString m_procRoot;
};

} // namespace brivel
