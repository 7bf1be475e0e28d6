// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/ScreenSource.h"

#include <QDBusConnection>

class QScreen;

namespace brivel {

/// The displays of this Qt application (`QGuiApplication::screens`, the primary one first),
/// watched for added, removed and changed screens, plus logind's `PrepareForSleep(false)` on
/// `systemBus` (a wake from sleep). logind is never started on demand; without it only Qt's
/// changes are reported. Needs a QGuiApplication. Main thread.
class SystemScreenSource final : public ScreenSource
{
    Q_OBJECT
public:
    explicit SystemScreenSource(QObject *parent = nullptr);
    SystemScreenSource(const QDBusConnection &systemBus, QObject *parent = nullptr);

    QList<ScreenSourceScreen> screens() const override;

private Q_SLOTS:
    void onPrepareForSleep(bool sleeping);

private:
    void watchScreen(QScreen *screen);

    QDBusConnection m_systemBus;
};

} // namespace brivel
