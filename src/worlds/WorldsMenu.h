// SPDX-License-Identifier: MIT
#pragma once

#include <QMenu>
#include <QPointer>

namespace brivel {

class WorldsController;

/// The "My Worlds" pull-down menu: applies a favourite or recently used world in one step.
/// Disabled while the library holds no world at all (starter worlds count). Its entries are
/// built each time it opens: "Favorites" (at most 8, most recently used first; no section
/// without favourites), then "Recent" (the 8 most recently used worlds, favourites included).
/// Names are shown as written. Main thread.
class WorldsMenu final : public QMenu
{
    Q_OBJECT
public:
    static constexpr qsizetype maximumFavorites = 8;
    static constexpr qsizetype recentCount = 8;

    /// `worlds` must outlive the menu.
    explicit WorldsMenu(WorldsController *worlds, QWidget *parent = nullptr);
    ~WorldsMenu() override;

    /// Replaces `menu`'s entries with the two sections above, for any host menu; choosing an
    /// entry applies its world without waiting.
    static void fill(QMenu &menu, WorldsController *worlds);

private:
    void refreshEnabled();

    QPointer<WorldsController> m_worlds;
};

} // namespace brivel
