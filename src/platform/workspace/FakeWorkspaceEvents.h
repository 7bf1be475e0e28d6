// SPDX-License-Identifier: MIT
#pragma once

#include "platform/workspace/WorkspaceEvents.h"

namespace brivel {

/// Workspace events for tests: `change` emits `changed` once.
class FakeWorkspaceEvents final : public WorkspaceEvents
{
    Q_OBJECT
public:
    using WorkspaceEvents::WorkspaceEvents;

    void change() { Q_EMIT changed(); }
};

} // namespace brivel
