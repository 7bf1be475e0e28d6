// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/ClosureMenuItem.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "engine/theme/ThemeController.h"
#include "symbols/AppSymbolCoordinator.h"

#include <QAction>
#include <QPointer>

namespace brivel::AppComposition {

QList<QAction *> dockLightsBackgroundItems(QPointF point, const BackgroundItems &previous,
                                           const QPointer<ThemeController> &themes)
{
    QList<QAction *> items = previous ? previous(point) : QList<QAction *>();
    if (!themes)
        return items;
    DockLightCoordinator *lights = themes->dockLights();
    AppSymbolCoordinator *symbols = themes->appSymbols();
    if (!lights || !symbols || !symbols->world())
        return items;
    const QString world = symbols->world()->recipeID;
    const QStringList keys = lights->pairedLightKeys(world);
    if (keys.isEmpty())
        return items;
    // The mark and the switch both follow the state at the moment the menu opened.
    const bool on = lights->areLightsOn(world);
    auto *item = new ClosureMenuItem(QStringLiteral("Lights"), {},
                                     [coordinator = QPointer(lights), keys, world, on] {
                                         if (coordinator)
                                             coordinator->setLightsOn(!on, keys, world, true);
                                     });
    item->setCheckable(true);
    item->setChecked(on);
    items.append(item);
    return items;
}

} // namespace brivel::AppComposition
