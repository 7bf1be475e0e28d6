// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>

namespace brivel {

/// The receiver of every user action on a desktop icon: clicks, double clicks, the context menu
/// and the end of an inline rename. Icon views only store and pass it on. Main thread.
class DesktopIconInteracting
{
public:
    virtual ~DesktopIconInteracting() = default;

    /// A press on the icon of `url`; `clickCount` 2 is a double click.
    virtual void iconClicked(const QUrl &url, Qt::KeyboardModifiers modifiers, int clickCount) = 0;
    /// A right click (or Ctrl-click) on the icon of `url`, at `globalPos`.
    virtual void iconMenuRequested(const QUrl &url, const QPoint &globalPos) = 0;
    /// The rename field of `url` was committed with `name` (untrimmed, as typed).
    virtual void renameCommitted(const QUrl &url, const QString &name) = 0;
    /// The rename field of `url` was left without committing.
    virtual void renameCancelled(const QUrl &url) = 0;
};

} // namespace brivel
