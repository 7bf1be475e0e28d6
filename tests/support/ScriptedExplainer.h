// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionExplaining.h"

#include <QList>

namespace brivel::test {

/// Answers every explanation with `answer` and records the kinds explained, in order.
class ScriptedExplainer final : public PermissionExplaining
{
public:
    bool explain(PermissionKind kind) override
    {
        explained.append(kind);
        return answer;
    }
    bool answer = true;
    QList<PermissionKind> explained;
};

} // namespace brivel::test
