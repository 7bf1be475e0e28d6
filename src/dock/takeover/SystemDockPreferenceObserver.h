// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

namespace brivel {

class PreferenceDomains;

/// Tells its owner when the system dock's "orientation", "tilesize" or "autohide" changes in the
/// stand-in "com.apple.dock" domain. Every change notification queues one call of `onChange` on
/// this object's thread (create it on the main thread); a burst of three changes gives three calls,
/// never merged. Calls still queued when the observer is destroyed are dropped, and nothing is
/// called afterwards. Destroy it on its own thread (deleteLater from elsewhere).
class SystemDockPreferenceObserver final : public QObject
{
    Q_OBJECT
public:
    SystemDockPreferenceObserver(PreferenceDomains &domains, std::function<void()> onChange,
                                 QObject *parent = nullptr);
    ~SystemDockPreferenceObserver() override;

private:
    std::function<void()> m_onChange;
};

} // namespace brivel
