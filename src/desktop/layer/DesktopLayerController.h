// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopReadOutcome.h"

#include "desktop/filemanager/FileManagerDesktopRecord.h"
#include "desktop/layer/DesktopLayerChoices.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class DesktopFolderAccess;
class DesktopFolderGate;
class DesktopItemStore;
class DesktopLayerDisplays;
class FileManagerDesktopController;
class FileManagerIconsPolicy;
class Preferences;

/// The life of the replacement desktop layer: starts and stops it, shows or hides its windows,
/// remembers that the user hid it for the world on screen (DesktopLayerChoices) and keeps the
/// user's choice of letting the file manager's own desktop icons show
/// ("finderDesktop.showsOwnIcons"). Nothing is owned; `store`, `fileManager` and `fileManagerIcons`
/// may be null (their steps are skipped).
/// The Desktop folder is read through the controller's folder gate, under the user's consent
/// when a folder access record is set. Main thread only.
class DesktopLayerController final : public QObject
{
    Q_OBJECT
public:
    static const QString ShowsOwnIconsKey; // "finderDesktop.showsOwnIcons"

    DesktopLayerController(DesktopLayerDisplays &coordinator, DesktopItemStore *store,
                           FileManagerDesktopController *fileManager,
                           FileManagerIconsPolicy *fileManagerIcons, Preferences &defaults,
                           QObject *parent = nullptr);
    ~DesktopLayerController() override;

    bool isLayerVisible() const { return m_isLayerVisible; }
    /// Never switched on: there is no user interface for the overlay.
    bool isDebugOverlayEnabled() const { return false; }
    bool showsFileManagerDesktopIcons() const { return m_showsFileManagerDesktopIcons; }
    bool isStarted() const { return m_isStarted; }
    /// The last world reported by applyWorldChoice; none before the first or after a restore.
    const std::optional<QString> &shownWorldID() const { return m_shownWorldID; }

    /// Called with the new visibility each time the layer is shown or hidden (also at start).
    void setOnVisibilityChange(std::function<void(bool)> action)
    {
        m_onVisibilityChange = std::move(action);
    }

    /// The file manager's icons policy, for a composition that builds it over this controller.
    void setFileManagerIconsPolicy(FileManagerIconsPolicy *policy) { m_fileManagerIcons = policy; }
    /// Null while none is set.
    FileManagerIconsPolicy *fileManagerIcons() const { return m_fileManagerIcons; }
    /// The consent record the folder gate asks and read outcomes report to; set before the first
    /// start. Without one the folder is read whenever the layer starts with `readDesktopNow`.
    void setFolderAccess(DesktopFolderAccess *access);
    /// The gate that starts the item store, made on first use (with the access record set then).
    DesktopFolderGate &folderGate();

    /// Starts the layer once: opens the folder gate (asking for consent once and reading the
    /// Desktop folder only when `readDesktopNow`, else reading waits for a grant), follows the
    /// screens, shows or hides the windows as the stored choices say, logs "Desktop layer started"
    /// and gives the file manager its own desktop setting back as recorded. A second start does
    /// nothing.
    void start(bool readDesktopNow);
    /// Makes the windows a start shows, and their pixel memory, ahead of the start (a turn of
    /// the event loop before it), following the screens from now. Nothing once started.
    void prepareToStart();
    /// Stops the layer: lets the gate read again at the next start, closes the windows, stops the
    /// Desktop folder and hides. While stopped it only closes windows made ready for a start.
    void stop();
    /// A world was shown: answers whether it counts as a new one (false for the world already
    /// shown, and for any unforced choice after "Restore This Computer…", which changes nothing).
    /// A new world shows the layer unless the user hid it for that very world; a forced choice
    /// ends the restored state.
    bool applyWorldChoice(const QString &worldID, bool forced);
    /// Shows or hides the layer without touching the stored choices.
    void setLayerVisible(bool visible);
    /// Forgets the world on screen (restoring this computer): the next world choice counts as new.
    void clearShownWorldID() { m_shownWorldID.reset(); }
    /// The user's show or hide: hiding remembers the world on screen, showing forgets both marks.
    void userSetLayerVisible(bool visible);
    /// The user's choice of letting the file manager's own desktop icons show; stored.
    void setShowsFileManagerDesktopIcons(bool shows);

    /// The stored "finderDesktop.showsOwnIcons" (false when absent), for the icons policy.
    bool storedShowsFileManagerIcons() const;
    /// For the icons policy: whether the Desktop folder may be read: true without an access
    /// record, else only while the user allows it and the system has not refused the last read.
    bool folderReadable() const;
    /// For the item store, after each Desktop read: tells the access record whether the system
    /// refused the read; the policy keeps the outcome as its last read and decides again.
    void handleReadOutcome(DesktopReadOutcome outcome);
    /// For FileManagerDesktopController's draws-icons callback: moves the windows under the file
    /// manager's icons while it draws them.
    void fileManagerIconsChanged(bool drawsIcons);

Q_SIGNALS:
    void isLayerVisibleChanged(bool visible);
    void showsFileManagerDesktopIconsChanged(bool shows);

private:
    void storeVisible(bool visible);
    void updateFileManagerIcons();
    void followScreens();

    DesktopLayerDisplays &m_coordinator;
    DesktopItemStore *m_store;
    QPointer<DesktopFolderAccess> m_folderAccess;
    QPointer<DesktopFolderGate> m_folderGate;
    FileManagerDesktopController *m_fileManager;
    FileManagerIconsPolicy *m_fileManagerIcons;
    Preferences &m_defaults;
    DesktopLayerChoices m_choices;
    std::function<void(bool)> m_onVisibilityChange;
    std::optional<QString> m_shownWorldID;
    bool m_isLayerVisible = false;
    bool m_showsFileManagerDesktopIcons = false;
    bool m_isStarted = false;
};

} // namespace brivel
