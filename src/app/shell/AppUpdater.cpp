// SPDX-License-Identifier: MIT
#include "app/shell/AppUpdater.h"

#include "foundation/BundleInfo.h"
#include "foundation/Logging.h"

namespace brivel {

AppUpdater::AppUpdater(const BundleInfo &bundle, ControllerFactory makeController)
{
    if (const std::optional<UpdateConfiguration> updates = configuration(bundle);
        updates && makeController)
        m_controller = makeController(*updates);
    if (!m_controller)
        qCInfo(lcApp).noquote() << QStringLiteral("Updates: off for this build");
}

AppUpdater::~AppUpdater() = default;

std::optional<UpdateConfiguration> AppUpdater::configuration(const BundleInfo &bundle)
{
    const QString feed = bundle.string(QStringLiteral("SUFeedURL")).value_or(QString());
    const QString key = bundle.string(QStringLiteral("SUPublicEDKey")).value_or(QString());
    if (key.isEmpty())
        return std::nullopt;
    // QUrl lower-cases the scheme it parses, so the case is checked on the text as written: an
    // "HTTPS:" feed is not the exact "https" the rule asks for.
    if (!feed.startsWith(QLatin1String("https:")))
        return std::nullopt;
    const QUrl url(feed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return std::nullopt;
    return UpdateConfiguration{url, key};
}

bool AppUpdater::updatesConfigured(const BundleInfo &bundle)
{
    return configuration(bundle).has_value();
}

void AppUpdater::checkForUpdates()
{
    if (m_controller)
        m_controller->checkForUpdates();
}

} // namespace brivel
