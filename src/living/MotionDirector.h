// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicMessagesRequest.h"
#include "ai/AnthropicModelProfile.h"
#include "foundation/Logging.h"
#include "living/MotionDirecting.h"

#include <QLoggingCategory>

#include <memory>

namespace brivel {

class MessagesSending;

/// Plans a loop's motion with one Messages call that must call the tool "plan_motion" with a
/// "subject" and a "motion". Throws AnthropicError from the client, and Error(Api) when the answer
/// holds no usable tool call or an empty text once scrubbed.
class MotionDirector final : public MotionDirecting
{
public:
    using LoggingCategory = const QLoggingCategory &(*)();

    static constexpr qint64 maxTokens = 600;

    MotionDirector(std::shared_ptr<MessagesSending> client,
                   AnthropicModelProfile profile = AnthropicModelProfile::haiku(),
                   LoggingCategory logger = lcLivingWorlds);

    static QString toolName();
    static QString systemPrompt();
    /// The request for one painting: the still as a JPEG image block, then the framed name and hint.
    AnthropicMessagesRequest request(const QByteArray &still, const QString &worldName,
                                     const std::optional<QString> &hint) const;

    QCoro::Task<MotionBrief> planMotion(QByteArray still, QString worldName,
                                        std::optional<QString> hint) override;

private:
    std::shared_ptr<MessagesSending> m_client;
    AnthropicModelProfile m_profile;
    LoggingCategory m_logger;
};

} // namespace brivel
