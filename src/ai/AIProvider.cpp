// SPDX-License-Identifier: MIT
#include "ai/AIProvider.h"

namespace brivel {

std::optional<AIProvider> aiProviderFromRaw(const QString &raw)
{
    for (const AIProvider provider :
         {AIProvider::Anthropic, AIProvider::OpenAI, AIProvider::Google}) {
        if (raw == rawValue(provider))
            return provider;
    }
    return std::nullopt;
}

QString rawValue(AIProvider provider)
{
    switch (provider) {
    case AIProvider::Anthropic:
        return QStringLiteral("anthropic");
    case AIProvider::OpenAI:
        return QStringLiteral("openai");
    case AIProvider::Google:
        return QStringLiteral("google");
    }
    return {};
}

} // namespace brivel
