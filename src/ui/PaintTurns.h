// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace brivel {

/// Keeps a window's paint out of a turn of the event loop that has already run long. A window's
/// update is handled as a request posted at low priority, after the other events posted before
/// it: at the start, the first paints of the desktop, the Dock and the main window come due in
/// the turn where a world is applied and the X server answers for the newly shown windows, and
/// together they make a pause the user feels. A paint that comes due after its turn has run
/// `budgetMs` waits for the next turn, where input and timers got through in between. Windows put
/// off paint one per turn, in the order they were put off, whatever that turn holds besides: none
/// waits longer than a turn for each window ahead of it. Only in the event loop: a paint asked for
/// outside it is one its caller waits on. Watches the application's events from its
/// construction. Main thread.
class PaintTurns final : public QObject
{
    Q_OBJECT
public:
    /// A turn that has run this long paints no further window.
    static constexpr int budgetMs = 12;

    explicit PaintTurns(QObject *parent = nullptr);

    /// Whether the window's paint waits for the next turn (for tests).
    bool isPuttingOff(const QWidget *window) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endTurn();
    void paintPutOff();

    QElapsedTimer m_turn;              // since the turn's first event; invalid between turns
    QList<QPointer<QWidget>> m_putOff; // oldest first
    QTimer m_nextTurn;
    bool m_isPaintingPutOff = false;
};

} // namespace brivel
