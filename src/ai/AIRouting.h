// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIProvider.h"
#include "ai/AIProxyEndpoint.h"
#include "foundation/Error.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

/// The routing's only failure: no account session could be obtained. Each model client turns it
/// into an error of its own.
class AIRouteError : public Error
{
public:
    enum class Code {
        SignedOut
    };

    explicit AIRouteError(Code code);
    static AIRouteError signedOut() { return AIRouteError(Code::SignedOut); }

    Code code() const { return m_code; }
    friend bool operator==(const AIRouteError &a, const AIRouteError &b)
    {
        return a.m_code == b.m_code;
    }

private:
    Code m_code;
};

/// True when the user's own key for the provider is to be used instead of the account's proxy.
using HasOwnKeys = std::function<bool(AIProvider)>;

/// Decides, before every model request, whether it goes through the account's AI proxy or
/// straight to the provider with the user's own key. Both operations fail only with AIRouteError.
class AIRouting
{
public:
    virtual ~AIRouting() = default;

    /// The proxy endpoint for the provider's relative `path` (e.g. "v1/messages"); none means:
    /// call the provider directly with the local key.
    virtual QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider,
                                                                 QString path) = 0;
    /// The touch-up endpoint for the touch-up kind `path` and the world identifier `world`; none
    /// means: no touch-up route applies, paint the ordinary way.
    virtual QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path,
                                                                        QString world) = 0;
};

/// Never proxies: answers none to both operations, never fails, does no I/O. A client holds it
/// until the composition root hands it the account's route.
class DirectAIRoute final : public AIRouting
{
public:
    QCoro::Task<std::optional<AIProxyEndpoint>> endpoint(AIProvider provider,
                                                         QString path) override;
    QCoro::Task<std::optional<AIProxyEndpoint>> touchUpEndpoint(QString path,
                                                                QString world) override;
};

} // namespace brivel
