// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "app/CompositionHost.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/layer/DesktopFolderDenialAlert.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/services/WindowThumbnails.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "foundation/Preferences.h"
#include "living/LivingWorldsController.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "onboarding/putmeinit/SelfieStore.h"
#include "platform/workspace/Workspace.h"
#include "wish/WishBarModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace brivel::AppComposition {

DesktopFolderAccess *makeDesktopFolderAccess(CompositionHost &host, PermissionExplaining &explainer,
                                             const QString &desktopFolder)
{
    // A saved desktop layout means the folder was shown before the question existed: keep
    // showing it without asking.
    const bool shownBefore = QFileInfo::exists(
        QDir(appSupportFolder()).filePath(QStringLiteral("desktop-layout.json")));
    auto *access = new DesktopFolderAccess(host.defaults(), explainer, shownBefore, &host);
    auto &denial = host.keep(
        std::make_shared<DesktopFolderDenialAlert>(*host.services().workspace, desktopFolder));
    access->setOnDeniedBySystem([&denial] { denial.explainSystemDenial(); });
    return access;
}

DockGuards makeDockGuards(const DockGuardSources &sources, QObject *parent)
{
    DockGuards guards;
    guards.guide = new DockAccessibilityGuide(sources.minimized, sources.defaults,
                                              DockAccessibilityGuide::Kind::Live, parent);
    guards.guide->setExplainer(&sources.explainer);
    guards.thumbnailSettings = new WindowThumbnailSettings(sources.defaults, sources.captureAccess,
                                                           parent);
    guards.thumbnails = new WindowThumbnails(*guards.thumbnailSettings, sources.capturer, parent);
    guards.thumbnailSettings->setExplainer(&sources.explainer);
    guards.sizes = new DockSizeSettings(sources.defaults, sources.systemDock, parent);
    return guards;
}

PutMeInItController *makePutMeInIt(CompositionHost &host, ThemeController &themes,
                                   LivingWorldsController &living, WishBarModel *wishBar,
                                   PermissionExplaining &explainer)
{
    SelfieStore store(QDir(appSupportFolder()).filePath(QStringLiteral("PutMeInIt")));
    auto *controller = new PutMeInItController(std::move(store), host.defaults(), explainer, &host);

    const QPointer<PutMeInItController> weak = controller;
    QObject::connect(&themes, &ThemeController::portraitPainted, controller,
                     &PutMeInItController::recordPaintedArt);
    // Read from the defaults at each call: the list grows while the app runs.
    living.setFeaturesPerson([weak, defaults = &host.defaults()](const QString &artID) {
        return weak && PutMeInItController::featuresPerson(*defaults, artID);
    });
    if (wishBar)
        wishBar->setPutMeInIt(controller);
    return controller;
}

} // namespace brivel::AppComposition
