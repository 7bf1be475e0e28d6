// SPDX-License-Identifier: MIT
#include "ui/PaintTurns.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace brivel {

PaintTurns::PaintTurns(QObject *parent)
    : QObject(parent)
{
    // The dispatcher says when a turn ends, not when the next begins (that is after a wait of
    // any length): the next one begins with its first event.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &PaintTurns::endTurn);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &PaintTurns::endTurn);
    }
    // A timer due now runs in the next turn, never in the one that starts it.
    m_nextTurn.setSingleShot(true);
    m_nextTurn.setInterval(0);
    connect(&m_nextTurn, &QTimer::timeout, this, &PaintTurns::paintPutOff);
    QCoreApplication::instance()->installEventFilter(this);
}

bool PaintTurns::isPuttingOff(const QWidget *window) const
{
    return std::any_of(m_putOff.cbegin(), m_putOff.cend(),
                       [window](const QPointer<QWidget> &putOff) { return putOff == window; });
}

bool PaintTurns::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_turn.isValid())
        m_turn.start();
    // A widget's update reaches its window as one posted request, which paints all of it.
    if (event->type() != QEvent::UpdateRequest || m_isPaintingPutOff || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    // Outside the event loop (before it runs, or in code that processes events itself) a paint
    // asked for is one its caller waits on.
    if (!window->isWindow() || QThread::currentThread()->loopLevel() == 0)
        return false;
    // A window already waiting paints in its own turn, however short this one is.
    const bool isWaiting = isPuttingOff(window);
    if (!isWaiting && m_turn.elapsed() < budgetMs)
        return false;
    if (!isWaiting)
        m_putOff.append(window);
    if (!m_nextTurn.isActive())
        m_nextTurn.start();
    return true;
}

void PaintTurns::endTurn()
{
    m_turn.invalidate();
}

void PaintTurns::paintPutOff()
{
    // Windows closed while they waited are left out; the first one still open paints now.
    while (!m_putOff.isEmpty() && !m_putOff.constFirst())
        m_putOff.removeFirst();
    if (m_putOff.isEmpty())
        return;
    const QPointer<QWidget> window = m_putOff.takeFirst();
    m_isPaintingPutOff = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    m_isPaintingPutOff = false;
    if (!m_putOff.isEmpty())
        m_nextTurn.start();
}

} // namespace brivel
