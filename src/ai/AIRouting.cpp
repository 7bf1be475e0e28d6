// SPDX-License-Identifier: MIT
#include "ai/AIRouting.h"

namespace brivel {

AIRouteError::AIRouteError(Code code)
    : Error(Kind::Api, QStringLiteral("Sign in to Brivel."))
    , m_code(code)
{
}

QCoro::Task<std::optional<AIProxyEndpoint>> DirectAIRoute::endpoint(AIProvider, QString)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<AIProxyEndpoint>> DirectAIRoute::touchUpEndpoint(QString, QString)
{
    co_return std::nullopt;
}

} // namespace brivel
