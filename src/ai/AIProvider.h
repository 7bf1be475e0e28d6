// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// The model providers. The raw text ("anthropic", "openai", "google") is also the provider's path
/// component in the account's proxy URLs.
enum class AIProvider {
    Anthropic,
    OpenAI,
    Google
};

/// The provider whose raw text is exactly `raw` (case-sensitive); none for any other text.
std::optional<AIProvider> aiProviderFromRaw(const QString &raw);
QString rawValue(AIProvider provider);

} // namespace brivel
