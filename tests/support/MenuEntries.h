// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace brivel::test {

/// The titles of a menu's entries in order; "---" for a separator, a submenu by its title.
inline QStringList menuTitles(const QMenu &menu)
{
    QStringList titles;
    for (const QAction *action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return titles;
}

/// The first entry titled `title`; null when there is none.
inline QAction *menuEntry(const QMenu &menu, const QString &title)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

} // namespace brivel::test
