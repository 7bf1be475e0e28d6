// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

/// Tells when a file system was mounted or unmounted (a volume came or went). The base never
/// emits; see `ProcMountEvents` and `FakeMountEvents`. Main thread.
class MountEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MountEvents() override = default;

Q_SIGNALS:
    /// The mount table changed; says nothing about what changed.
    void mountsChanged();
};

} // namespace brivel
