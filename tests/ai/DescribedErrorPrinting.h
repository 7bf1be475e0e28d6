// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <concepts>
#include <ostream>

namespace brivel {

/// Lets GoogleTest print the model-service errors (AnthropicError, ImageGenerationError,
/// LivingVideoError...) by their description instead of as raw bytes.
template<typename E>
requires requires(const E &error)
{
    {
        error.description()
        } -> std::convertible_to<QString>;
}
void PrintTo(const E &error, std::ostream *os)
{
    *os << error.description().toStdString();
}

} // namespace brivel
