// SPDX-License-Identifier: MIT
#pragma once

#include "ai/JSONValue.h"

#include <QString>

namespace brivel {

/// The compact description of a world that the account server receives with begin-world and the
/// touch-up registration: the world's identifier and its JSON ("id" and "brief" members are what
/// the server reads).
struct AppWorldBrief
{
    QString id;
    JSONValue json;

    friend bool operator==(const AppWorldBrief &, const AppWorldBrief &) = default;
};

} // namespace brivel
