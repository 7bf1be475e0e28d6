// SPDX-License-Identifier: MIT
#include "ai/AIProxyEndpoint.h"

#include <QHostAddress>

namespace brivel {

bool isSendableURL(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    // Plain http would put bearer tokens and keys on the wire in the clear; only a loopback
    // server (the tests' fake) is exempt, since nothing leaves the machine.
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace brivel
