// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PaintedImage.h"

#include <QList>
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
    /// The URLs a drag that starts on the icon of `url` carries: the selection in folder order
    /// when `url` is selected, else `url` alone, which becomes the selection.
    virtual QList<QUrl> urlsToDrag(const QUrl &url) = 0;
    /// The one picture dragged for `urls`.
    virtual PaintedImage dragImage(const QList<QUrl> &urls) const = 0;
    /// A drag of `urls` ended with `operation` (bits: copy 1, link 2, generic 4, move 16,
    /// delete 32).
    virtual void dragEnded(const QList<QUrl> &urls, int operation) = 0;
};

} // namespace brivel
