// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIRouting.h"

namespace brivel {

/// The route every model client gets when the build names no account service: a provider the
/// user has an own key for is called directly with it; every other request fails as signed out
/// before anything is sent.
class ServerOnlyAIRoute final : public AIRouting
{
public:
    /// A null `hasOwnKeys` counts as no own key for any provider.
    explicit ServerOnlyAIRoute(HasOwnKeys hasOwnKeys = {});

    /// None (call the provider directly) when the user has an own key for `provider`; else
    /// throws AIRouteError::signedOut().
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider,
                                                         QString path) override;
    /// Always none: there is no touch-up route.
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path,
                                                                QString world) override;

private:
    HasOwnKeys m_hasOwnKeys;
};

} // namespace brivel
