// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicError.h"
#include "foundation/Error.h"

#include <QString>

#include <optional>

namespace brivel {

/// How interpreting a wish fails. Equal when the cases and their payloads are equal. The wish
/// session turns each case into the text the user sees; `userMessage()` is only the case and
/// payload for logs.
class WishInterpreterError : public Error
{
public:
    enum class Code {
        Api,           // the Messages request failed: `apiError()`
        InvalidOutput, // the model answered, but no usable plan came of it: `reason()`
        Refused,       // the model declined the wish
    };

    static WishInterpreterError api(const AnthropicError &error);
    static WishInterpreterError invalidOutput(const QString &reason);
    static WishInterpreterError refused();

    Code code() const { return m_code; }
    /// The failure of `Api`; none for the other cases.
    const std::optional<AnthropicError> &apiError() const { return m_apiError; }
    /// The reason of `InvalidOutput`; empty for the other cases.
    const QString &reason() const { return m_reason; }

    friend bool operator==(const WishInterpreterError &a, const WishInterpreterError &b);

private:
    WishInterpreterError(Code code, std::optional<AnthropicError> apiError, const QString &reason,
                         const QString &text);

    Code m_code;
    std::optional<AnthropicError> m_apiError;
    QString m_reason;
};

} // namespace brivel
