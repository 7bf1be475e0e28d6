// SPDX-License-Identifier: MIT
#include "worlds/WorldsMenu.h"

#include "ui/ClosureMenuItem.h"
#include "foundation/TaskHandle.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"

namespace brivel {

namespace {

QCoro::Task<> applyFromWorldsMenu(QPointer<WorldsController> worlds, QString id)
{
    // A world removed meanwhile is answered notFound; nothing shows here.
    if (worlds)
        co_await worlds->applyWorld(std::move(id));
}

void addWorldsMenuSection(QMenu &menu, const QString &title, const QList<World> &worlds,
                          WorldsController *controller)
{
    menu.addSection(title);
    for (const World &world : worlds) {
        menu.addAction(new ClosureMenuItem(
            world.name, {},
            [controller = QPointer<WorldsController>(controller), id = world.id] {
                // The apply outlives the menu, which closes as soon as the entry is chosen.
                TaskHandle<void>::start(
                    [controller, id](CancelToken) { return applyFromWorldsMenu(controller, id); });
            },
            &menu));
    }
}

} // namespace

WorldsMenu::WorldsMenu(WorldsController *worlds, QWidget *parent)
    : QMenu(QStringLiteral("My Worlds"), parent)
    , m_worlds(worlds)
{
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_worlds)
            fill(*this, m_worlds);
    });
    if (m_worlds)
        connect(m_worlds->library(), &WorldLibrary::worldsChanged, this,
                &WorldsMenu::refreshEnabled);
    refreshEnabled();
}

WorldsMenu::~WorldsMenu() = default;

void WorldsMenu::fill(QMenu &menu, WorldsController *worlds)
{
    menu.clear();
    const WorldLibrary *library = worlds->library();
    const QList<World> favorites = library->favoriteWorlds().mid(0, maximumFavorites);
    if (!favorites.isEmpty())
        addWorldsMenuSection(menu, QStringLiteral("Favorites"), favorites, worlds);
    addWorldsMenuSection(menu, QStringLiteral("Recent"), library->recentWorlds(recentCount),
                         worlds);
}

void WorldsMenu::refreshEnabled()
{
    setEnabled(m_worlds && !m_worlds->library()->worlds().isEmpty());
}

} // namespace brivel
