// SPDX-License-Identifier: MIT
#include "dock/view/DockTileMenuPresenter.h"

#include "dock/view/DockTileMenu.h"

#include <QPointer>
#include <QWidget>

namespace brivel {

DockTileState::MenuPresenter dockTileMenuPresenter(QWidget *parent)
{
    return [owner = QPointer<QWidget>(parent)](const DockTile &tile, const QRectF &anchor,
                                               DockModel &handler, const QPoint &screenPos) {
        DockTileMenu(tile, anchor, handler).popup(screenPos, owner.data());
    };
}

} // namespace brivel
