// SPDX-License-Identifier: MIT
#include "settings/PermissionsModel.h"

#include "foundation/PermissionExplaining.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "platform/camera/CameraCapturing.h"
#include "platform/workspace/Workspace.h"

namespace brivel {

PermissionsModel::PermissionsModel(Parts parts, QObject *parent)
    : QObject(parent)
    , m_guide(parts.guide)
    , m_thumbnails(parts.thumbnails)
    , m_folderAccess(parts.folderAccess)
    , m_calendar(parts.calendar)
    , m_camera(parts.camera)
    , m_putMeInIt(parts.putMeInIt)
    , m_notifications(parts.notifications)
    , m_explainer(parts.explainer)
    , m_workspace(parts.workspace)
    , m_desktopFolder(std::move(parts.desktopFolder))
    , m_notificationSettings(std::move(parts.notificationSettings))
{
    Q_ASSERT(m_guide && m_notifications && m_explainer);
    watchParts();
}

PermissionsModel::~PermissionsModel() = default;

void PermissionsModel::setPutMeInIt(PutMeInItController *putMeInIt)
{
    m_putMeInIt = putMeInIt;
}

void PermissionsModel::watchParts()
{
    const auto changed = [this] { Q_EMIT statusesChanged(); };
    if (m_guide) {
        connect(m_guide, &DockAccessibilityGuide::isTrustedChanged, this, changed);
    }
    if (m_thumbnails) {
        connect(m_thumbnails, &WindowThumbnailSettings::isEnabledChanged, this, changed);
        connect(m_thumbnails, &WindowThumbnailSettings::isAuthorizedChanged, this, changed);
    }
    if (m_folderAccess) {
        connect(m_folderAccess, &DesktopFolderAccess::isAllowedChanged, this, changed);
        connect(m_folderAccess, &DesktopFolderAccess::isDeniedBySystemChanged, this, changed);
    }
    connect(this, &PermissionsModel::notificationStatusChanged, this, changed);
}

PermissionStatus PermissionsModel::status(PermissionKind kind) const
{
    switch (kind) {
    case PermissionKind::DesktopFolder:
        if (!m_folderAccess)
            return PermissionStatus::Unknown;
        if (m_folderAccess->isDeniedBySystem())
            return PermissionStatus::BlockedInSystemSettings;
        return m_folderAccess->isAllowed() ? PermissionStatus::Granted : PermissionStatus::Denied;
    case PermissionKind::Accessibility:
        // Never "denied": without trust the user simply has not allowed it yet.
        return m_guide && m_guide->isTrusted() ? PermissionStatus::Granted
                                               : PermissionStatus::NotAsked;
    case PermissionKind::ScreenRecording:
        // Previews switched off make the access moot, whatever the system would allow.
        if (!m_thumbnails || !m_thumbnails->isEnabled())
            return PermissionStatus::Denied;
        return m_thumbnails->isAuthorized() ? PermissionStatus::Granted
                                            : PermissionStatus::NotAsked;
    case PermissionKind::Calendar:
        // Choosing a folder of calendar files is the consent: none chosen yet is not asked, a
        // chosen one that can no longer be read is as good as refused.
        if (!m_calendar)
            return PermissionStatus::Unknown;
        if (m_calendar->folder().isEmpty())
            return PermissionStatus::NotAsked;
        return m_calendar->hasFullAccess() ? PermissionStatus::Granted : PermissionStatus::Denied;
    case PermissionKind::Notifications:
        return m_notificationStatus;
    case PermissionKind::Camera:
        if (!m_camera)
            return PermissionStatus::Unknown;
        switch (m_camera->authorization()) {
        case CameraAuthorization::NotDetermined:
            return PermissionStatus::NotAsked;
        case CameraAuthorization::Restricted:
        case CameraAuthorization::Denied:
            return PermissionStatus::Denied;
        case CameraAuthorization::Authorized:
            return PermissionStatus::Granted;
        }
        return PermissionStatus::Unknown;
    }
    return PermissionStatus::Unknown;
}

QCoro::Task<> PermissionsModel::request(PermissionKind kind)
{
    QPointer<PermissionsModel> self = this;
    switch (kind) {
    case PermissionKind::DesktopFolder:
        if (m_folderAccess)
            m_folderAccess->allow();
        break;
    case PermissionKind::Accessibility:
        // The guide explains and lets the system ask by itself.
        if (m_guide)
            m_guide->changeShowsMinimizedWindows(true);
        break;
    case PermissionKind::ScreenRecording:
        if (m_thumbnails)
            m_thumbnails->setEnabled(true);
        break;
    case PermissionKind::Calendar:
        // Choosing the folder of calendar files is the consent here: the chooser the Calendar
        // widget opens, since no settings page of this computer decides it.
        if (m_calendar) {
            QCoro::Task<bool> choosing = m_calendar->requestFullAccess();
            co_await choosing;
        }
        break;
    case PermissionKind::Notifications:
        if (m_notificationStatus != PermissionStatus::Granted
            && m_explainer->explain(PermissionKind::Notifications)) {
            // The modal explanation ran an event loop: the model may be gone.
            if (!self)
                co_return;
            QCoro::Task<> asking = m_notifications->requestAuthorization();
            co_await asking;
        }
        break;
    case PermissionKind::Camera:
        // The capture window asks for the camera when it needs it.
        if (m_putMeInIt)
            m_putMeInIt->openWindow();
        break;
    }
    if (!self)
        co_return;
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

QCoro::Task<> PermissionsModel::refresh()
{
    QPointer<PermissionsModel> self = this;
    if (m_guide)
        m_guide->refreshTrust();
    if (m_thumbnails)
        m_thumbnails->refreshAuthorization();
    QCoro::Task<PermissionStatus> asking = m_notifications->permissionStatus();
    const PermissionStatus notifications = co_await asking;
    if (!self)
        co_return;
    setIfChanged(this, m_notificationStatus, notifications,
                 &PermissionsModel::notificationStatusChanged);
    Q_EMIT statusesChanged();
}

bool PermissionsModel::canOpenSettings(PermissionKind kind) const
{
    switch (kind) {
    case PermissionKind::DesktopFolder:
        return m_workspace && !m_desktopFolder.isEmpty();
    case PermissionKind::Notifications:
        return m_notificationSettings.has_value();
    default:
        // Kept where Brivel reads them (its own switches, the window manager, the calendar
        // folder, the camera device's group): no settings page of this computer changes them.
        return false;
    }
}

void PermissionsModel::openPrivacySettings(PermissionKind kind)
{
    if (!canOpenSettings(kind)) {
        qCInfo(lcSafety, "No settings page for %s on this computer",
               qUtf8Printable(rawValue(kind)));
        return;
    }
    if (kind == PermissionKind::DesktopFolder) {
        // No privacy pane governs the folder here: its own permissions are changed in the file
        // manager, so show the folder there (as the alert about a refused read does).
        if (!m_workspace->reveal(m_desktopFolder))
            qCWarning(lcSafety) << "Couldn't show the Desktop folder in the file manager";
        return;
    }
    if (!m_notificationSettings->open())
        qCWarning(lcSafety).noquote()
            << QStringLiteral("Couldn't open the desktop's notification settings (%1)")
                   .arg(m_notificationSettings->program);
}

} // namespace brivel
