// SPDX-License-Identifier: MIT
#include "dock/view/DockHostingView.h"

#include "dock/model/DockPresentation.h"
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

DockHostingView::DockHostingView(DockModel &model, DockPresentation &presentation, QWidget *parent)
    : QWidget(parent)
    , m_presentation(presentation)
    , m_drops(model)
    , m_shelf(new QWidget(this))
{
    setAcceptDrops(true);
    m_drops.toScreen = [this](const QRectF &rect) {
        const QWidget *top = window();
        return LibraryDrop::screenAnchor(rect, top->windowHandle(), mapTo(top, QPointF()));
    };
    m_shelf->installEventFilter(this);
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

void DockHostingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reportShelfFrame();
}

bool DockHostingView::eventFilter(QObject *watched, QEvent *event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize
        || event->type() == QEvent::Show;
    if (moved && watched == m_shelf)
        reportShelfFrame();
    return QWidget::eventFilter(watched, event);
}

void DockHostingView::reportShelfFrame()
{
    // In the window's content coordinates: the window controller adds the panel's frame itself,
    // so moving the panel reports nothing new.
    const QRectF frame(m_shelf->mapTo(window(), QPointF()), m_shelf->size());
    if (frame == m_presentation.shelfFrame)
        return;
    m_presentation.shelfFrame = frame;
    if (m_presentation.onShelfFrameChange)
        m_presentation.onShelfFrameChange(frame);
}

} // namespace brivel
