// SPDX-License-Identifier: MIT
#include "dock/view/DockHostingView.h"

#include "dock/view/DockRootView.h"
#include "library/LibraryDrop.h"

#include <QDropEvent>
#include <QEvent>
#include <QWindow>

namespace brivel {

namespace {

DockDragDestination::Drag dockHostingDrag(const QDropEvent &event)
{
    // source() is set only while a drag started in this process is in progress.
    return {event.mimeData(), event.source() != nullptr, event.position(), event.possibleActions(),
            event.proposedAction()};
}

// Answers Qt: an accepted move with the chosen action, or a refusal at this point.
void answerDockDrag(QDropEvent &event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

} // namespace

DockHostingView::DockHostingView(DockModel &model, DockPresentation &presentation, Clock &clock,
                                 Sleeper &sleeper, QWidget *parent)
    : QWidget(parent)
    , m_drops(model)
    , m_root(new DockRootView(model, presentation, clock, sleeper, this))
{
    setAcceptDrops(true);
    m_drops.toScreen = [this](const QRectF &rect) {
        const QWidget *top = window();
        return LibraryDrop::screenAnchor(rect, top->windowHandle(), mapTo(top, QPointF()));
    };
}

DockHostingView::~DockHostingView() = default;

void DockHostingView::setOnDragActive(std::function<void(bool)> onDragActive)
{
    m_drops.onDragActive = std::move(onDragActive);
}

void DockHostingView::dragEnterEvent(QDragEnterEvent *event)
{
    const Qt::DropAction action = m_drops.enter(dockHostingDrag(*event));
    answerDockDrag(*event, action);
    // Entering must be accepted for the moves to follow, even where nothing is taken yet.
    event->accept();
}

void DockHostingView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDockDrag(*event, m_drops.update(dockHostingDrag(*event)));
}

void DockHostingView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_drops.exit();
    event->accept();
}

void DockHostingView::dropEvent(QDropEvent *event)
{
    const Qt::DropAction action = m_drops.operation();
    const bool done = m_drops.perform(dockHostingDrag(*event));
    answerDockDrag(*event, done ? action : Qt::IgnoreAction);
}

void DockHostingView::layoutContent()
{
    m_root->setGeometry(rect());
    m_root->refresh();
}

void DockHostingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_root->setGeometry(rect());
}

} // namespace brivel
