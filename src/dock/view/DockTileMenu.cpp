// SPDX-License-Identifier: MIT
#include "dock/view/DockTileMenu.h"

#include "dock/model/DockMenuItem.h"
#include "dock/model/DockModel.h"

#include <QAction>
#include <QMenu>

namespace brivel {

DockTileMenu::DockTileMenu(DockTile tile, const QRectF &anchor, DockModel &handler)
    : m_tile(std::move(tile))
    , m_anchor(anchor)
    , m_handler(&handler)
{
}

// A bare "&" would mark a mnemonic and vanish from the entry.
QString DockTileMenu::plainTitle(QString title)
{
    return title.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void DockTileMenu::fill(QMenu &menu) const
{
    menu.clear();
    if (!m_handler)
        return;
    const DockMenuItem::Lists lists = m_handler->menuItems(m_tile);
    for (const DockMenuItem &item : lists.primary)
        addEntry(menu, item, false);
    if (lists.options.isEmpty())
        return;
    menu.addSeparator();
    QMenu *options = menu.addMenu(QStringLiteral("Options"));
    for (const DockMenuItem &item : lists.options)
        addEntry(*options, item, true);
}

QMenu *DockTileMenu::popup(const QPoint &globalPosition, QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(*menu);
    menu->popup(globalPosition);
    return menu;
}

void DockTileMenu::addEntry(QMenu &menu, const DockMenuItem &item, bool checkable) const
{
    QAction *action = menu.addAction(plainTitle(item.title));
    if (checkable) {
        // Options stay enabled: each is a switch the model reads back on the next build.
        action->setCheckable(true);
        action->setChecked(item.isChecked);
    } else {
        action->setEnabled(item.isEnabled);
    }
    // The command is the same whichever way the mark flips; the model decides what it means.
    QObject::connect(
        action, &QAction::triggered, action,
        [handler = m_handler, command = item.command, tile = m_tile, anchor = m_anchor] {
            if (handler)
                handler->performMenuCommand(command, tile, anchor);
        });
}

} // namespace brivel
