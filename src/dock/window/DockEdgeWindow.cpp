// SPDX-License-Identifier: MIT
#include "dock/window/DockEdgeWindow.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace brivel {

namespace {

const QString kEdgeLibraryItemType = QStringLiteral("com.quillforge.brivel.library-item");

bool edgeDragCarriesFiles(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.cbegin(), urls.cend(),
                       [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

DockEdgeWindow::DockEdgeWindow(QWidget *parent)
    : DockPanel(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
}

DockEdgeWindow::~DockEdgeWindow() = default;

void DockEdgeWindow::enterEvent(QEnterEvent *event)
{
    DockPanel::enterEvent(event);
    if (onPointerEntered)
        onPointerEntered();
}

void DockEdgeWindow::leaveEvent(QEvent *event)
{
    DockPanel::leaveEvent(event);
    if (onPointerExited)
        onPointerExited();
}

void DockEdgeWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && (edgeDragCarriesFiles(*data) || data->hasFormat(kEdgeLibraryItemType))
        && onDragEntered)
        onDragEntered();
    // Refused here: the drop belongs to the Dock once it is revealed.
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

void DockEdgeWindow::paintEvent(QPaintEvent *event)
{
    // Nothing of its own: the zone is invisible where a compositor runs, and a thin strip of the
    // panel's black without one.
    DockPanel::paintEvent(event);
}

} // namespace brivel
