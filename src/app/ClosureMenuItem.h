// SPDX-License-Identifier: MIT
#pragma once

#include <QAction>
#include <QKeySequence>

#include <functional>

class QMenu;

namespace brivel {

/// A menu action that runs a callback when chosen, for menus built in code (the tray, the
/// desktop's context menus). Main thread.
class ClosureMenuItem final : public QAction
{
    Q_OBJECT
public:
    /// `title` is shown as given: an "&" in it is shown, not taken as a mnemonic marker.
    ClosureMenuItem(const QString &title, const QKeySequence &shortcut, std::function<void()> handler,
                    QObject *parent = nullptr);

    /// Runs the handler (as choosing the item does).
    void run();

    /// `text` with each "&" doubled, so that menus show it literally.
    static QString escapedTitle(const QString &text);

private:
    std::function<void()> m_handler;
};

/// Takes every entry out of `menu` before it is filled again. The entries and submenus it owns are
/// released later, not at once: a refill from `aboutToShow` can follow a chosen entry whose
/// handler is still running.
void releaseMenuEntries(QMenu &menu);

} // namespace brivel
