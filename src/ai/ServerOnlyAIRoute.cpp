// SPDX-License-Identifier: MIT
#include "ai/ServerOnlyAIRoute.h"

namespace brivel {

ServerOnlyAIRoute::ServerOnlyAIRoute(HasOwnKeys hasOwnKeys)
    : m_hasOwnKeys(std::move(hasOwnKeys))
{
}

QCoro::Task<std::optional<AIProxyEndpoint>> ServerOnlyAIRoute::endpoint(AIProvider provider,
                                                                        QString)
{
    if (!m_hasOwnKeys || !m_hasOwnKeys(provider))
        throw AIRouteError::signedOut();
    co_return std::nullopt;
}

QCoro::Task<std::optional<AIProxyEndpoint>> ServerOnlyAIRoute::touchUpEndpoint(QString, QString)
{
    co_return std::nullopt;
}

} // namespace brivel
