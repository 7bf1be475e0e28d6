// SPDX-License-Identifier: MIT
#pragma once

#include "platform/living/LivingSignals.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class QDBusMessage;
class QDBusVariant;

namespace brivel {

/// The Linux living signals:
/// - on battery: UPower's `OnBattery`;
/// - low power: power-profiles-daemon's active profile is "power-saver";
/// - displays asleep: from the screensaver's `ActiveChanged(true)` or logind's
///   `PrepareForSleep(true)` until the matching false, or while DPMS has the monitors other
///   than On;
/// - reduces motion: the settings portal's `org.gnome.desktop.interface enable-animations` is
///   false;
/// - full screen: the active window has `_NET_WM_STATE_FULLSCREEN`;
/// - locked: logind's `LockedHint` of this session.
/// UPower, power-profiles-daemon and logind are asked on `systemBus`, the screensaver and the
/// portal on `sessionBus`; X on a connection of its own to $DISPLAY. Services are never started
/// on demand, and every call waits a fraction of a second at most: a service that is missing or
/// does not answer reads false. Main thread.
class SystemLivingSignals final
    : public QObject
    , public LivingSignals
{
    Q_OBJECT
public:
    explicit SystemLivingSignals(QObject *parent = nullptr);
    SystemLivingSignals(const QDBusConnection &systemBus, const QDBusConnection &sessionBus,
                        QObject *parent = nullptr);
    ~SystemLivingSignals() override;

    LivingSignalsReading read() override;
    void startObserving(std::function<void()> onChange) override;

private Q_SLOTS:
    void onPropertiesChanged(const QDBusMessage &message);
    void onScreenSaverActiveChanged(bool active);
    void onPrepareForSleep(bool sleeping);
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void notifyChange();
    void drainX11Events();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brivel
