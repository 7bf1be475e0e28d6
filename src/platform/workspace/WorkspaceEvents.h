// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// Tells when the desktop's arrangement of apps may have changed: another window became active,
/// the window stacking changed (an app launched, quit, hid or showed a window) or another
/// desktop was switched to. The base never emits; see `X11WorkspaceEvents` and
/// `FakeWorkspaceEvents`. Main thread.
class WorkspaceEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WorkspaceEvents() override = default;

Q_SIGNALS:
    /// Something of the above changed; says nothing about what. Several changes of one user
    /// action may each emit.
    void changed();
};

} // namespace brivel
