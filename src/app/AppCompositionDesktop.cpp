// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "ui/AlertPermissionExplainer.h"
#include "desktop/widgets/DialogCalendarFolderChooser.h"
#include "desktop/widgets/IcsCalendarAccess.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "desktop/widgets/OpenPanelPhotoPicker.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetStore.h"
#include "ui/DockReservation.h"
#include "look/history/ThemeHistoryStore.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishPillSettings.h"

#include <QDir>
#include <QFileInfo>

namespace brivel::AppComposition {

bool isFreshInstall()
{
    // A desktop layout means an earlier run, whatever became of the theme history.
    if (QFileInfo::exists(QDir(appSupportFolder()).filePath(QStringLiteral("desktop-layout.json"))))
        return false;
    return !QFileInfo::exists(ThemeHistoryStore::defaultFilePath());
}

DesktopExtras makeDesktopExtras(CompositionHost &host)
{
    const bool fresh = isFreshInstall();
    DesktopExtras extras;
    extras.pill = new WishPillSettings(host.services().defaults, &host);

    auto *widgetStore = new WidgetStore(WidgetStore::defaultFilePath(), fresh, &host);
    auto &chooser = host.keep(std::make_shared<DialogCalendarFolderChooser>());
    auto *calendarSource = new IcsFolderCalendarSource(host.defaults(), chooser, &host);
    extras.calendar = calendarSource;
    auto *calendar = new IcsCalendarAccess(*calendarSource, host.clock(), &host);
    extras.explainer = &host.keep(std::make_shared<AlertPermissionExplainer>(lcSafety()));
    auto &photoPicker = host.keep(std::make_shared<OpenPanelPhotoPicker>());
    // Observes the calendar at once when a calendar widget is stored.
    extras.widgets = new WidgetController(*widgetStore, *calendar, photoPicker, *extras.explainer,
                                          &host.clock(), &host);

    extras.iconStyle = new AppIconStylePreference(host.defaults(), &host);
    extras.reservation = new DockReservation(&host);
    return extras;
}

} // namespace brivel::AppComposition
