// SPDX-License-Identifier: MIT
#include "app/CompositionHost.h"

#include "style/FontCatalog.h"
#include "foundation/Clock.h"
#include "foundation/SerialWrites.h"
#include "foundation/Sleeper.h"
#include "living/LivingPowerMonitor.h"
#include "platform/living/SystemLivingSignals.h"
#include "platform/secrets/LibsecretBackend.h"
#include "platform/textrecognition/TesseractTextRecognizer.h"
#include "platform/workspace/SystemWorkspace.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace brivel {

CompositionHost::CompositionHost(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_appSymbolWrites(std::make_shared<SerialWrites>())
{
    m_network = new QNetworkAccessManager(this);
    // A jar of our own lives in memory only, and the manager has no disk cache unless given one:
    // nothing of a session outlives the process.
    m_network->setCookieJar(new QNetworkCookieJar(m_network));

    m_power = new LivingPowerMonitor(*m_services.livingSignals, this);
    const QPointer<LivingPowerMonitor> power = m_power;
    m_services.livingSignals->startObserving([power] {
        if (power)
            power->refresh();
    });
}

CompositionHost::~CompositionHost()
{
    // Later objects were built over earlier ones: take them down newest first.
    const QObjectList owned = children();
    for (auto it = owned.crbegin(); it != owned.crend(); ++it)
        delete *it;
    while (!m_kept.empty())
        m_kept.pop_back();
}

CompositionHost::Services CompositionHost::systemServices(Preferences &defaults,
                                                          AppNotifications &notifications)
{
    Services services;
    services.bundle = BundleInfo::fromResources();
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.secrets = std::make_shared<LibsecretBackend>();
    services.clock = std::make_shared<SystemClock>();
    services.sleeper = std::make_shared<TimerSleeper>();
    services.livingSignals = std::make_shared<SystemLivingSignals>();
    services.workspace = std::make_shared<SystemWorkspace>();
    services.recognizer = std::make_shared<TesseractTextRecognizer>();
    services.screenSizes = [] {
        QList<QSizeF> sizes;
        const QScreen *primary = QGuiApplication::primaryScreen();
        if (primary)
            sizes.append(primary->size());
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen != primary)
                sizes.append(screen->size());
        }
        return sizes;
    };
    services.fontFamilies = [] {
        // The database tells two foundries' families of one name apart as "Name [foundry]".
        QStringList names;
        for (const QString &family : QFontDatabase::families())
            names.append(FontCatalog::installedFamilyName(family));
        return names;
    };
    return services;
}

} // namespace brivel
