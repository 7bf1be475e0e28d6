// SPDX-License-Identifier: MIT
#pragma once

#include "app/permissions/PermissionExplaining.h"

namespace brivel {

/// Forwards explanations to the app's explainer, which is made after the objects that ask
/// (the widget controller is built before any window). Until one is set the user goes on
/// straight to the system's own question, which says what it is for. Main thread.
class PermissionExplainerRelay final : public PermissionExplaining
{
public:
    /// Not owned; must outlive the relay or be replaced first. Null clears it.
    void setTarget(PermissionExplaining *target) { m_target = target; }
    PermissionExplaining *target() const { return m_target; }

    bool explain(PermissionKind kind) override { return m_target ? m_target->explain(kind) : true; }

private:
    PermissionExplaining *m_target = nullptr;
};

} // namespace brivel
