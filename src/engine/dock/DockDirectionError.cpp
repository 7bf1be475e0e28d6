// SPDX-License-Identifier: MIT
#include "engine/dock/DockDirectionError.h"

namespace brivel {

DockDirectionError::DockDirectionError(Code code)
    : Error(Kind::Invalid, QStringLiteral("noToolCall"))
    , m_code(code)
{
}

DockDirectionError DockDirectionError::noToolCall()
{
    return DockDirectionError(Code::NoToolCall);
}

} // namespace brivel
