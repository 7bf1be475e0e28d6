// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicError.h"
#include "ai/MessagesSending.h"

#include <QList>

#include <variant>

namespace brivel::test {

/// A Messages client that answers from a script, in order, and records every request. An entry
/// is an answer or the AnthropicError the send fails with; running out of script fails with
/// `invalidResponse("script exhausted")`.
class FakeMessagesSending final : public MessagesSending
{
public:
    using Answer = std::variant<AnthropicMessagesResponse, AnthropicError>;

    void script(QList<Answer> answers) { m_script += std::move(answers); }
    const QList<AnthropicMessagesRequest> &requests() const { return m_requests; }
    /// The deadline each request was sent under, in the same order.
    const QList<QDeadlineTimer> &deadlines() const { return m_deadlines; }

    using MessagesSending::send;
    QCoro::Task<AnthropicMessagesResponse> send(AnthropicMessagesRequest request,
                                                QDeadlineTimer deadline) override
    {
        m_requests.append(request);
        m_deadlines.append(deadline);
        if (m_script.isEmpty())
            throw AnthropicError::invalidResponse(QStringLiteral("script exhausted"));
        Answer next = m_script.takeFirst();
        if (const auto *error = std::get_if<AnthropicError>(&next))
            throw *error;
        co_return std::get<AnthropicMessagesResponse>(std::move(next));
    }

private:
    QList<Answer> m_script;
    QList<AnthropicMessagesRequest> m_requests;
    QList<QDeadlineTimer> m_deadlines;
};

} // namespace brivel::test
