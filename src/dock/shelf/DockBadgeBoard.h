// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

namespace brivel {

/// The app badges and attention counts shown on Dock tiles. Only the seam the Dock reads exists
/// yet: a board that holds nothing, so no tile shows a badge or hops for attention. The board
/// proper arrives with the Dock's badges. Main thread.
class DockBadgeBoard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The attention count held for the app at `path` (compared in standardized form); 0 when
    /// the board holds none for it.
    virtual int attentionForPath(const QString &path) const;

Q_SIGNALS:
    /// Any badge or attention count changed; views that read the board redraw.
    void changed();
};

} // namespace brivel
