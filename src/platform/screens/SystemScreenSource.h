// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/ScreenSource.h"

#include <QDBusConnection>
#include <QTimer>

class QScreen;

namespace brivel {

/// The displays of this Qt application (`QGuiApplication::screens`, the primary one first),
/// watched for added, removed and changed screens, plus logind's `PrepareForSleep(false)` on
/// `systemBus` (a wake from sleep). logind is never started on demand; without it only Qt's
/// changes are reported. The signals Qt gives for one change (an added screen, its geometry,
/// its work area, its resolution) are reported once, in the event loop's next turn. Needs a
/// QGuiApplication. Main thread.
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
    QTimer m_report; // one report for the signals of one change
};

} // namespace brivel
