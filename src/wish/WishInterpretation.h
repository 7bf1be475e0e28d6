// SPDX-License-Identifier: MIT
#pragma once

#include "wish/ResolvedWish.h"
#include "wish/WishStats.h"

#include <QString>

namespace brivel {

/// An interpreter's answer to one wish: what to do, the plan's one-sentence reply, and what the
/// model call cost. Equal field by field.
struct WishInterpretation
{
    ResolvedWish resolution;
    QString reply;
    WishStats stats;

    friend bool operator==(const WishInterpretation &, const WishInterpretation &) = default;
};

} // namespace brivel
