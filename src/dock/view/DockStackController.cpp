// SPDX-License-Identifier: MIT
#include "dock/view/DockStackController.h"

#include "dock/view/DockStackLister.h"
#include "dock/view/DockStackPresenting.h"
#include "foundation/Logging.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/Workspace.h"

#include <QFuture>
#include <QtConcurrent>

#include <algorithm>

namespace brivel {

DockStackController::DockStackController(Workspace &workspace, DockStackPresenting &presenter,
                                         QObject *parent)
    : QObject(parent)
    , m_workspace(workspace)
    , m_presenter(presenter)
{
}

DockStackController::~DockStackController() = default;

void DockStackController::open(const QUrl &folder, bool sortsByDateAdded, const QRectF &anchor,
                               DockOrientation orientation, const DockMetrics &metrics)
{
    // The folder's own bytes: Qt's decoding would list the folder its name only looks like.
    const QString path = LocalPath::fromUrl(folder);
    // The continuation runs on this object's thread and is dropped with it, so a Dock torn down
    // while a slow folder is read never hears of the result.
    QtConcurrent::run([path, sortsByDateAdded] {
        return DockStackLister::list(path, sortsByDateAdded);
    }).then(this, [this, folder, anchor, orientation, metrics](const DockStackListing &listing) {
        finishListing(folder, listing, anchor, orientation, metrics);
    });
}

void DockStackController::finishListing(const QUrl &folder, const DockStackListing &listing,
                                        const QRectF &anchor, DockOrientation orientation,
                                        const DockMetrics &metrics)
{
    if (listing.error) {
        // The folder's own window shows what can be shown (nothing when it is gone); the
        // window controller learns through onClose that no stack stands for the tile.
        m_openFolder.reset();
        qCCritical(lcDock, "Could not list a dock folder: %s; opening it in the file manager",
                   qUtf8Printable(*listing.error));
        m_workspace.openURL(folder);
        if (onClose)
            onClose();
        return;
    }
    if (m_openFolder != folder)
        return; // closed, or another folder asked for, while the listing ran
    m_presenter.show({folder, listing.items, anchor, orientation, metrics, listing.thumbnails});
    m_isShown = true;
}

void DockStackController::close()
{
    m_openFolder.reset();
    if (!m_isShown)
        return;
    m_presenter.hide();
    m_isShown = false;
    if (onClose)
        onClose();
}

void DockStackController::openItem(const QUrl &url)
{
    m_workspace.openURL(url);
    close();
}

QRectF DockStackController::panelFrame(const QSizeF &size, const QRectF &anchor,
                                       DockOrientation orientation, double gap,
                                       const QList<QRectF> &screens)
{
    const double w = size.width();
    const double h = size.height();
    double x = 0;
    double y = 0;
    switch (orientation) {
    case DockOrientation::Bottom:
        x = anchor.center().x() - w / 2;
        y = anchor.top() - gap - h;
        break;
    case DockOrientation::Left:
        x = anchor.right() + gap;
        y = anchor.center().y() - h / 2;
        break;
    case DockOrientation::Right:
        x = anchor.left() - gap - w;
        y = anchor.center().y() - h / 2;
        break;
    }
    if (screens.isEmpty())
        return {x, y, w, h};

    const auto hit = std::find_if(
        screens.cbegin(), screens.cend(),
        [&anchor](const QRectF &screen) { return screen.intersects(anchor); });
    // A Dock whose display went away still gets its stack on a screen that exists.
    const QRectF screen = hit != screens.cend() ? *hit : screens.first();
    // A panel larger than the screen keeps its right edge and its top edge on it (in y-up terms
    // the upper limit wins for both axes; y grows downwards here, so the top limit goes last).
    x = std::min(std::max(x, screen.left()), screen.right() - w);
    y = std::max(std::min(y, screen.bottom() - h), screen.top());
    return {x, y, w, h};
}

} // namespace brivel
