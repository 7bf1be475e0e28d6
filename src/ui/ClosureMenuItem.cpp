// SPDX-License-Identifier: MIT
#include "ui/ClosureMenuItem.h"

#include <QMenu>

namespace brivel {

ClosureMenuItem::ClosureMenuItem(const QString &title, const QKeySequence &shortcut,
                                 std::function<void()> handler, QObject *parent)
    : QAction(escapedTitle(title), parent)
    , m_handler(std::move(handler))
{
    setShortcut(shortcut);
    connect(this, &QAction::triggered, this, &ClosureMenuItem::run);
}

void ClosureMenuItem::run()
{
    if (m_handler)
        m_handler();
}

QString ClosureMenuItem::escapedTitle(const QString &text)
{
    QString escaped = text;
    // File and world names reach menus too; a single "&" would vanish and underline the next letter.
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QAction *submenuItem(const QString &title, std::unique_ptr<QMenu> submenu)
{
    QMenu *menu = submenu.release();
    menu->setTitle(ClosureMenuItem::escapedTitle(title));
    auto *item = new QAction(menu->title());
    item->setMenu(menu);
    // An entry does not own its submenu; this one takes it along when it goes.
    QObject::connect(item, &QObject::destroyed, menu, [menu] { delete menu; });
    return item;
}

void releaseMenuEntries(QMenu &menu)
{
    for (QAction *old : menu.actions()) {
        menu.removeAction(old);
        if (QMenu *submenu = old->menu<QMenu *>())
            submenu->deleteLater();
        else if (old->parent() == &menu)
            old->deleteLater();
    }
}

} // namespace brivel
