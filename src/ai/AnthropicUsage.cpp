// SPDX-License-Identifier: MIT
#include "ai/AnthropicUsage.h"

#include "ai/WireDecoding_p.h"

#include <QJsonObject>

namespace brivel {

void AnthropicUsage::add(const AnthropicUsage &other)
{
    inputTokens += other.inputTokens;
    outputTokens += other.outputTokens;
    cacheCreationInputTokens = cacheCreationInputTokens.value_or(0)
                               + other.cacheCreationInputTokens.value_or(0);
    cacheReadInputTokens = cacheReadInputTokens.value_or(0)
                           + other.cacheReadInputTokens.value_or(0);
}

std::optional<AnthropicUsage> AnthropicUsage::fromJson(const QJsonValue &json)
{
    using namespace wire;
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    AnthropicUsage usage;
    if (!requiredInteger(object, "input_tokens", usage.inputTokens)
        || !requiredInteger(object, "output_tokens", usage.outputTokens)
        || !optionalInteger(object, "cache_creation_input_tokens", usage.cacheCreationInputTokens)
        || !optionalInteger(object, "cache_read_input_tokens", usage.cacheReadInputTokens))
        return std::nullopt;
    return usage;
}

} // namespace brivel
