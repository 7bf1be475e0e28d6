// SPDX-License-Identifier: MIT
#pragma once

#include <QEvent>
#include <QObject>

namespace brivel::test {

/// Counts the paint events of the widgets it is installed on as an event filter.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace brivel::test
