// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"

#include <QCoroTask>
#include <QString>

namespace brivel {

/// The floating progress pill as the painting code drives it: show a line ("Painting the
/// Dock…"), then either hide it or leave the result up for a few seconds. Main thread only.
class PaintingProgressShowing
{
public:
    virtual ~PaintingProgressShowing() = default;

    /// Cancels a pending hide and shows `text`, with a small spinner before it when `busy`.
    virtual void show(const QString &text, bool busy = false) = 0;
    /// Takes the pill off screen and forgets its text.
    virtual void hide() = 0;
    /// Waits a few seconds, then hides the pill unless `token` was cancelled meanwhile. Callers
    /// run it as `hideTask`, so that the next show() cancels it:
    ///   pill.hideTask = TaskHandle<void>::start([&pill](CancelToken t) { return pill.hideLater(t); });
    virtual QCoro::Task<> hideLater(CancelToken token) = 0;

    /// The pending hide, which show() cancels and a caller cancels (and replaces) before showing
    /// or hiding again.
    TaskHandle<void> hideTask;
};

} // namespace brivel
