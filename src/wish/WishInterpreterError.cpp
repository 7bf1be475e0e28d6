// SPDX-License-Identifier: MIT
#include "wish/WishInterpreterError.h"

namespace brivel {

using namespace Qt::StringLiterals;

WishInterpreterError::WishInterpreterError(Code code, std::optional<AnthropicError> apiError,
                                           const QString &reason, const QString &text)
    : Error(code == Code::InvalidOutput ? Kind::Invalid : Kind::Api, text)
    , m_code(code)
    , m_apiError(std::move(apiError))
    , m_reason(reason)
{
}

WishInterpreterError WishInterpreterError::api(const AnthropicError &error)
{
    return WishInterpreterError(Code::Api, error, {}, u"api("_s + error.description() + u")"_s);
}

WishInterpreterError WishInterpreterError::invalidOutput(const QString &reason)
{
    return WishInterpreterError(Code::InvalidOutput, std::nullopt, reason,
                                u"invalidOutput(\""_s + reason + u"\")"_s);
}

WishInterpreterError WishInterpreterError::refused()
{
    return WishInterpreterError(Code::Refused, std::nullopt, {}, u"refused"_s);
}

bool operator==(const WishInterpreterError &a, const WishInterpreterError &b)
{
    return a.m_code == b.m_code && a.m_apiError == b.m_apiError && a.m_reason == b.m_reason;
}

} // namespace brivel
