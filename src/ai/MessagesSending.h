// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicMessagesRequest.h"
#include "ai/AnthropicMessagesResponse.h"

#include <QCoroTask>

namespace brivel {

/// How every language-model director sends a Messages request. Implemented by AnthropicClient;
/// directors depend on this seam so tests can script answers.
class MessagesSending
{
public:
    virtual ~MessagesSending() = default;
    /// The decoded answer to `request`; fails only with AnthropicError.
    virtual QCoro::Task<AnthropicMessagesResponse> send(AnthropicMessagesRequest request) = 0;
};

} // namespace brivel
