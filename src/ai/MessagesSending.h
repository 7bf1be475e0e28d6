// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicMessagesRequest.h"
#include "ai/AnthropicMessagesResponse.h"

#include <QCoroTask>
#include <QDeadlineTimer>

namespace brivel {

/// How every language-model director sends a Messages request. Implemented by AnthropicClient;
/// directors depend on this seam so tests can script answers.
class MessagesSending
{
public:
    virtual ~MessagesSending() = default;
    /// The decoded answer to `request`; fails only with AnthropicError. It ends with `timeout` at
    /// `deadline` at the latest, retries and their pauses included, where that comes before the
    /// client's own deadline: a caller that sends several requests for one task holds them all
    /// to one time.
    virtual QCoro::Task<AnthropicMessagesResponse> send(AnthropicMessagesRequest request,
                                                        QDeadlineTimer deadline) = 0;
    /// The same under the client's own deadline alone.
    QCoro::Task<AnthropicMessagesResponse> send(AnthropicMessagesRequest request)
    {
        return send(std::move(request), QDeadlineTimer(QDeadlineTimer::Forever));
    }
};

} // namespace brivel
