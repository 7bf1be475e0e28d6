// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brivel {

/// A menu action that runs a callback when chosen, for menus built in code (the tray, the
/// desktop's context menus). Main thread.
class ClosureMenuItem final : public QAction
{
    Q_OBJECT
public:
    /// `title` is shown as given: an "&" in it is shown, not taken as a mnemonic marker.
    ClosureMenuItem(const QString &title, const QKeySequence &shortcut,
                    std::function<void()> handler, QObject *parent = nullptr);

    /// Runs the handler (as choosing the item does).
    void run();

    /// `text` with each "&" doubled, so that menus show it literally.
    static QString escapedTitle(const QString &text);

private:
    std::function<void()> m_handler;
};

/// A parentless entry titled `title` (shown as given) that opens `submenu` and owns it: the
/// submenu goes with the entry, so the menu that takes the entry takes both.
QAction *submenuItem(const QString &title, std::unique_ptr<QMenu> submenu);

/// Fills `menu` with a picker: one checkable entry per option in an exclusive group, the entry of
/// `current` checked; choosing one hands its value to `choose`.
template<typename Value>
void fillMenuPicker(QMenu &menu, const std::vector<std::pair<QString, Value>> &options,
                    Value current, std::function<void(Value)> choose)
{
    auto *group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const auto &[label, value] : options) {
        auto *item = new ClosureMenuItem(
            label, {}, [choose, value] { choose(value); }, &menu);
        item->setCheckable(true);
        item->setChecked(value == current);
        group->addAction(item);
        menu.addAction(item);
    }
}

/// Takes every entry out of `menu` before it is filled again. The entries and submenus it owns are
/// released later, not at once: a refill from `aboutToShow` can follow a chosen entry whose
/// handler is still running.
void releaseMenuEntries(QMenu &menu);

} // namespace brivel
