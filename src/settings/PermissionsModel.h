// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionKind.h"
#include "platform/notifications/NotificationSettingsPage.h"
#include "platform/notifications/UserNotificationCentering.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

namespace brivel {

class CameraCapturing;
class DesktopFolderAccess;
class DockAccessibilityGuide;
class IcsFolderCalendarSource;
class PermissionExplaining;
class PutMeInItController;
class WindowThumbnailSettings;
class Workspace;

/// Every kind of access the app may ask for, read from the feature objects that hold it: the
/// state of each, a way to ask for it, a refresh of what can change behind the app's back, and
/// the place where the user changes it. Owns none of the permissions. Main thread; every part
/// must outlive the model (the QObject parts are watched and read as missing once gone).
class PermissionsModel final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        DockAccessibilityGuide *guide = nullptr;            // required
        UserNotificationCentering *notifications = nullptr; // required
        PermissionExplaining *explainer = nullptr;          // required
        WindowThumbnailSettings *thumbnails = nullptr;
        DesktopFolderAccess *folderAccess = nullptr;
        IcsFolderCalendarSource *calendar = nullptr;
        CameraCapturing *camera = nullptr;
        PutMeInItController *putMeInIt = nullptr;
        /// Shows the Desktop folder, where its access is changed; none: nothing opens for it.
        Workspace *workspace = nullptr;
        QString desktopFolder;
        /// The desktop's own notification settings; none: nothing opens for notifications.
        std::optional<NotificationSettingsPage> notificationSettings;
    };

    explicit PermissionsModel(Parts parts, QObject *parent = nullptr);
    ~PermissionsModel() override;

    /// Zir Oz Ar Ur comes after the model in the composition.
    void setPutMeInIt(PutMeInItController *putMeInIt);

    /// `unknown` until the first refresh.
    PermissionStatus notificationStatus() const { return m_notificationStatus; }
    /// The kind's state now, read afresh from its feature object.
    PermissionStatus status(PermissionKind kind) const;

    /// Starts the feature's own way of asking (a missing feature object does nothing), then
    /// refreshes. Resumes on the main thread; never throws.
    QCoro::Task<> request(PermissionKind kind);
    /// Reads Accessibility trust, Screen Recording authorization and the notification status
    /// again. Never throws.
    QCoro::Task<> refresh();
    /// Whether this computer has a place where the user changes the kind: the Desktop folder's
    /// own permissions in the file manager, the desktop's notification settings.
    bool canOpenSettings(PermissionKind kind) const;
    /// Opens that place; logs when there is none or it did not open.
    void openPrivacySettings(PermissionKind kind);

Q_SIGNALS:
    void notificationStatusChanged(brivel::PermissionStatus status);
    /// Some status may read differently now: a feature object changed, or a refresh finished
    /// (the calendar's and the camera's states are only read, never observed).
    void statusesChanged();

private:
    void watchParts();

    QPointer<DockAccessibilityGuide> m_guide;
    QPointer<WindowThumbnailSettings> m_thumbnails;
    QPointer<DesktopFolderAccess> m_folderAccess;
    QPointer<IcsFolderCalendarSource> m_calendar;
    QPointer<CameraCapturing> m_camera;
    QPointer<PutMeInItController> m_putMeInIt;
    UserNotificationCentering *m_notifications;
    PermissionExplaining *m_explainer;
    Workspace *m_workspace;
    QString m_desktopFolder;
    std::optional<NotificationSettingsPage> m_notificationSettings;
    PermissionStatus m_notificationStatus = PermissionStatus::Unknown;
};

} // namespace brivel
