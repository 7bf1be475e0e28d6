// SPDX-License-Identifier: MIT
#include "platform/screens/SystemScreenSource.h"

#include <QGuiApplication>
#include <QScreen>

namespace brivel {

SystemScreenSource::SystemScreenSource(QObject *parent)
    : SystemScreenSource(QDBusConnection::systemBus(), parent)
{
}

SystemScreenSource::SystemScreenSource(const QDBusConnection &systemBus, QObject *parent)
    : ScreenSource(parent)
    , m_systemBus(systemBus)
{
    m_report.setSingleShot(true);
    m_report.setInterval(0);
    connect(&m_report, &QTimer::timeout, this, &ScreenSource::screensChanged);
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watchScreen(screen);
            m_report.start();
        });
        connect(qGuiApp, &QGuiApplication::screenRemoved, &m_report, qOverload<>(&QTimer::start));
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &m_report,
                qOverload<>(&QTimer::start));
        const QList<QScreen *> current = QGuiApplication::screens();
        for (QScreen *screen : current)
            watchScreen(screen);
    }
    // After a wake, outputs may come back rearranged before the X server reports anything (or
    // without any report at all), so the Dock looks again.
    if (m_systemBus.isConnected()) {
        m_systemBus.connect(QStringLiteral("org.freedesktop.login1"),
                            QStringLiteral("/org/freedesktop/login1"),
                            QStringLiteral("org.freedesktop.login1.Manager"),
                            QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }
}

QList<ScreenSourceScreen> SystemScreenSource::screens() const
{
    QList<ScreenSourceScreen> result;
    if (!qGuiApp)
        return result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    const auto add = [&result](const QScreen *screen) {
        if (const std::optional<ScreenGeometry> geometry = ScreenGeometry::fromScreen(screen))
            result.append(ScreenSourceScreen{*geometry, screen->devicePixelRatio()});
    };
    add(primary);
    const QList<QScreen *> all = QGuiApplication::screens();
    for (const QScreen *screen : all) {
        if (screen != primary)
            add(screen);
    }
    return result;
}

void SystemScreenSource::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        m_report.start();
}

void SystemScreenSource::watchScreen(QScreen *screen)
{
    const auto report = qOverload<>(&QTimer::start);
    connect(screen, &QScreen::geometryChanged, &m_report, report);
    connect(screen, &QScreen::availableGeometryChanged, &m_report, report);
    connect(screen, &QScreen::physicalDotsPerInchChanged, &m_report, report);
    connect(screen, &QScreen::logicalDotsPerInchChanged, &m_report, report);
}

} // namespace brivel
