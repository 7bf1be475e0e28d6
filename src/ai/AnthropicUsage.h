// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

namespace brivel {

/// Token counts of one Messages answer. An absent cache count differs from a count of 0.
struct AnthropicUsage
{
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    std::optional<qint64> cacheCreationInputTokens;
    std::optional<qint64> cacheReadInputTokens;

    /// Adds `other` into this usage: input and output are summed; each cache count becomes
    /// (own or 0) + (other's or 0), so both cache counts are present afterwards.
    void add(const AnthropicUsage &other);

    /// Decodes {"input_tokens", "output_tokens"} (required integers) and the two optional cache
    /// counts (missing or null gives none). None when a member is missing or of the wrong type.
    static std::optional<AnthropicUsage> fromJson(const QJsonValue &json);

    friend bool operator==(const AnthropicUsage &, const AnthropicUsage &) = default;
};

} // namespace brivel
