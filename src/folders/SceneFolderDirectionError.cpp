// SPDX-License-Identifier: MIT
#include "folders/SceneFolderDirectionError.h"

namespace brivel {

SceneFolderDirectionError::SceneFolderDirectionError(Code code)
    : Error(Kind::Invalid, code == Code::NoToolCall ? QStringLiteral("noToolCall")
                                                    : QStringLiteral("tooFewSubjects"))
    , m_code(code)
{
}

SceneFolderDirectionError SceneFolderDirectionError::noToolCall()
{
    return SceneFolderDirectionError(Code::NoToolCall);
}

SceneFolderDirectionError SceneFolderDirectionError::tooFewSubjects()
{
    return SceneFolderDirectionError(Code::TooFewSubjects);
}

} // namespace brivel
