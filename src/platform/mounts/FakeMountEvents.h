// SPDX-License-Identifier: MIT
#pragma once

#include "platform/mounts/MountEvents.h"

namespace brivel {

/// Mount events for tests: `change` emits `mountsChanged` once.
class FakeMountEvents final : public MountEvents
{
    Q_OBJECT
public:
    using MountEvents::MountEvents;

    void change() { Q_EMIT mountsChanged(); }
};

} // namespace brivel
