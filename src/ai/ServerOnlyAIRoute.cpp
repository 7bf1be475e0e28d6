// SPDX-License-Identifier: MIT
#include "ai/ServerOnlyAIRoute.h"

namespace brivel {

QCoro::Task<std::optional<AIProxyEndpoint>> ServerOnlyAIRoute::endpoint(AIProvider, QString)
{
    throw AIRouteError::signedOut();
    co_return std::nullopt;
}

QCoro::Task<std::optional<AIProxyEndpoint>> ServerOnlyAIRoute::touchUpEndpoint(QString, QString)
{
    co_return std::nullopt;
}

} // namespace brivel
