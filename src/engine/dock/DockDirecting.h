// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeDock.h"
#include "recipe/ThemeRecipe.h"

#include <QCoroTask>

namespace brivel {

/// Designs the Brivel Dock of a world whose recipe has no dock design of its own. The world
/// engine holds one (optionally) and keeps the derived dock whenever designing fails.
class DockDirecting
{
public:
    virtual ~DockDirecting() = default;
    /// The dock for `recipe`; fails with the client's AnthropicError, DockDirectionError or the
    /// DecodingError of an answer that is not a dock.
    virtual QCoro::Task<ThemeDock> design(ThemeRecipe recipe) = 0;
};

} // namespace brivel
