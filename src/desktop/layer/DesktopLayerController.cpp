// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopLayerController.h"

#include "desktop/filemanager/FileManagerDesktopController.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/items/DesktopFolderGate.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/layer/DesktopLayerDisplays.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"

namespace brivel {

const QString DesktopLayerController::ShowsOwnIconsKey = QStringLiteral(
    "finderDesktop.showsOwnIcons");

DesktopLayerController::DesktopLayerController(DesktopLayerDisplays &coordinator,
                                               DesktopItemStore *store,
                                               FileManagerDesktopController *fileManager,
                                               FileManagerIconsPolicy *fileManagerIcons,
                                               Preferences &defaults, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_store(store)
    , m_fileManager(fileManager)
    , m_fileManagerIcons(fileManagerIcons)
    , m_defaults(defaults)
    , m_choices(defaults)
    , m_showsFileManagerDesktopIcons(defaults.boolValue(ShowsOwnIconsKey))
{
}

DesktopLayerController::~DesktopLayerController() = default;

void DesktopLayerController::setFolderAccess(DesktopFolderAccess *access)
{
    m_folderAccess = access;
}

DesktopFolderGate &DesktopLayerController::folderGate()
{
    if (!m_folderGate) {
        // The store is the composition's and outlives the layer; the weak controller keeps a late
        // grant from reaching a store whose layer is gone.
        m_folderGate = new DesktopFolderGate(
            m_folderAccess,
            [self = QPointer(this)] {
                if (self && self->m_store)
                    self->m_store->start();
            },
            this);
    }
    return *m_folderGate;
}

void DesktopLayerController::start(bool readDesktopNow)
{
    if (m_isStarted)
        return;
    m_isStarted = true;
    // Before the welcome has been shown the Desktop folder is left unread (and nobody is asked);
    // the welcome flow opens the gate itself.
    folderGate().start(readDesktopNow);
    followScreens();
    const bool visible = m_choices.showsOnLaunch();
    m_coordinator.setVisible(visible);
    storeVisible(visible);
    if (m_onVisibilityChange)
        m_onVisibilityChange(visible);
    qCInfo(lcDesktopLayer, "Desktop layer started");

    if (m_fileManagerIcons)
        m_fileManagerIcons->setLayerVisible(visible);
    if (m_fileManager)
        m_fileManager->restore();
}

void DesktopLayerController::prepareToStart()
{
    if (m_isStarted)
        return;
    followScreens();
    m_coordinator.prepareToShow();
}

void DesktopLayerController::followScreens()
{
    // A stop tore the observers down; a start after it follows the screens again.
    if (!m_coordinator.isObserving()) {
        m_coordinator.observe();
        m_coordinator.reconcile();
    }
}

void DesktopLayerController::stop()
{
    if (!m_isStarted) {
        if (m_coordinator.isObserving())
            m_coordinator.teardown();
        return;
    }
    m_isStarted = false;
    folderGate().setReading(false);
    m_coordinator.teardown();
    if (m_store)
        m_store->stop();
    storeVisible(false);
    qCInfo(lcDesktopLayer, "Desktop layer stopped");
}

bool DesktopLayerController::applyWorldChoice(const QString &worldID, bool forced)
{
    if (m_choices.isSystemRestored()) {
        // After "Restore This Computer…" only a world the user asked for by hand brings the layer
        // back.
        if (!forced)
            return false;
        m_choices.setSystemRestored(false);
        m_shownWorldID.reset();
    }
    bool isNewWorld = false;
    if (m_shownWorldID != worldID) {
        m_shownWorldID = worldID;
        if (!m_isLayerVisible && m_choices.showsForWorld(worldID))
            setLayerVisible(true);
        isNewWorld = true;
    }
    if (m_fileManagerIcons) {
        m_fileManagerIcons->setWorldOnScreen(true);
        m_fileManagerIcons->update();
    }
    return isNewWorld;
}

void DesktopLayerController::setLayerVisible(bool visible)
{
    m_coordinator.setVisible(visible);
    storeVisible(visible);
    if (m_onVisibilityChange)
        m_onVisibilityChange(visible);
    if (m_fileManagerIcons)
        m_fileManagerIcons->setLayerVisible(visible);
    updateFileManagerIcons();
}

void DesktopLayerController::userSetLayerVisible(bool visible)
{
    if (visible) {
        m_choices.removeHiddenForWorld();
        m_choices.setSystemRestored(false);
    } else {
        m_choices.setHiddenForWorld(m_shownWorldID.value_or(QString()));
    }
    setLayerVisible(visible);
}

void DesktopLayerController::setShowsFileManagerDesktopIcons(bool shows)
{
    m_defaults.set(ShowsOwnIconsKey, shows);
    if (shows != m_showsFileManagerDesktopIcons) {
        m_showsFileManagerDesktopIcons = shows;
        Q_EMIT showsFileManagerDesktopIconsChanged(shows);
    }
    updateFileManagerIcons();
}

bool DesktopLayerController::storedShowsFileManagerIcons() const
{
    return m_defaults.boolValue(ShowsOwnIconsKey);
}

bool DesktopLayerController::folderReadable() const
{
    return !m_folderAccess || (m_folderAccess->isAllowed() && !m_folderAccess->isDeniedBySystem());
}

void DesktopLayerController::handleReadOutcome(DesktopReadOutcome outcome)
{
    if (m_folderAccess)
        m_folderAccess->noteDenial(outcome == DesktopReadOutcome::Denied);
    if (!m_fileManagerIcons)
        return;
    m_fileManagerIcons->setLastRead(outcome);
    m_fileManagerIcons->update();
}

void DesktopLayerController::fileManagerIconsChanged(bool drawsIcons)
{
    m_coordinator.setFileManagerDrawsIcons(drawsIcons);
}

void DesktopLayerController::storeVisible(bool visible)
{
    if (visible == m_isLayerVisible)
        return;
    m_isLayerVisible = visible;
    Q_EMIT isLayerVisibleChanged(visible);
}

void DesktopLayerController::updateFileManagerIcons()
{
    if (m_fileManagerIcons)
        m_fileManagerIcons->update();
}

} // namespace brivel
