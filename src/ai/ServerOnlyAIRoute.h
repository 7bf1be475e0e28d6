// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"

namespace brivel {

/// The route every model client gets when the app has no account configuration: it never hands
/// out an endpoint, so no model call is made (every request fails as signed out).
class ServerOnlyAIRoute final : public AIRouting
{
public:
    /// Always throws AIRouteError::signedOut().
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider,
                                                         QString path) override;
    /// Always none: there is no touch-up route.
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path,
                                                                QString world) override;
};

} // namespace brivel
