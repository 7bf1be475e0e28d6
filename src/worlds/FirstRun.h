// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

class Preferences;

/// Whether a first world has ever been applied; stored as the user default
/// "firstRun.worldApplied", which is only ever written true. Main thread; `hasWorldChanged` only
/// when the value changes.
class FirstRun final : public QObject
{
    Q_OBJECT
public:
    /// `defaults` must outlive this record.
    FirstRun(Preferences *defaults, bool hasWorld, QObject *parent = nullptr);

    static constexpr const char *worldAppliedKey = "firstRun.worldApplied";

    bool hasWorld() const { return m_hasWorld; }
    void setHasWorld(bool hasWorld);
    /// Sets `hasWorld` and stores the flag; nothing once it is set.
    void markWorldApplied();

Q_SIGNALS:
    void hasWorldChanged(bool hasWorld);

private:
    Preferences *m_defaults = nullptr;
    bool m_hasWorld = false;
};

} // namespace brivel
