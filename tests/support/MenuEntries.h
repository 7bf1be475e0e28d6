// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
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

/// Every title of a menu and of its submenus, depth first, separators left out. Each submenu is
/// told it is about to show first, so menus filled at that moment are read filled.
inline QStringList allMenuTitles(QMenu &menu)
{
    Q_EMIT menu.aboutToShow();
    QStringList titles;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        titles.append(action->text());
        if (QMenu *sub = action->menu())
            titles.append(allMenuTitles(*sub));
    }
    return titles;
}

/// The texts among `texts` that name the Mac's things (Finder, Mac, macOS, Apple, System
/// Settings) or show its key symbols, which a user of this desktop should never read.
inline QStringList macWordsIn(const QStringList &texts)
{
    static const QRegularExpression mac(
        QStringLiteral("\\b(Finder|Mac|macOS|Apple|System Settings|System "
                       "Preferences|Get Info)\\b|[\u2318\u2325\u2303\u21E7]"));
    return texts.filter(mac);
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
