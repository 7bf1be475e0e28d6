// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockSources.h"

namespace brivel {

/// Fixed answers for all three Dock sources, for previews: the given apps, launching paths,
/// Trash state and folder; always trusted, no minimized windows, every change request ignored.
class FixedDockSources final : public QObject
{
    Q_OBJECT
public:
    FixedDockSources(QList<RunningApp> apps, QSet<QString> launching, TrashState state,
                     QUrl trashURL, bool isTrusted = true, QObject *parent = nullptr);
    ~FixedDockSources() override;

    RunningAppsProviding &running() const;
    TrashStateProviding &trash() const;
    MinimizedWindowProviding &windows() const;

private:
    class Running;
    class Trash;
    class Windows;
    Running *m_running;
    Trash *m_trash;
    Windows *m_windows;
};

} // namespace brivel
