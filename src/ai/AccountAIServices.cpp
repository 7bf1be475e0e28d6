// SPDX-License-Identifier: MIT
#include "ai/AccountAIServices.h"

#include <QStringList>

namespace brivel {

QUrl AccountAIServices::proxyURL(AIProvider provider, const QString &path) const
{
    return appendingPathComponents(functionsURL(),
                                   {QStringLiteral("ai-proxy"), rawValue(provider), path});
}

QUrl AccountAIServices::touchUpURL(const QString &path) const
{
    return appendingPathComponents(functionsURL(),
                                   {QStringLiteral("ai-proxy"), QStringLiteral("touch-up"), path});
}

QUrl appendingPathComponents(const QUrl &base, const QStringList &components)
{
    QString path = base.path();
    for (QString component : components) {
        // Exactly one "/" between the pieces, whatever either side brings; a component's own
        // trailing "/" stays, as it marks a directory.
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        while (component.startsWith(QLatin1Char('/')))
            component.remove(0, 1);
        path += QLatin1Char('/') + component;
    }
    QUrl url = base;
    url.setPath(path);
    return url;
}

} // namespace brivel
