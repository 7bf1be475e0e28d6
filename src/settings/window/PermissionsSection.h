// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionKind.h"
#include "platform/notifications/UserNotificationCentering.h"
#include "ui/SettingsGroup.h"

#include <QHash>
#include <QPointer>

class QLabel;
class QPushButton;

namespace brivel {

class PermissionsModel;

/// The group "Permissions": one row for every kind of access, in case order, with what the
/// feature needs it for, its state, "Turn On…" (not while granted or blocked, never for the
/// calendar) and, for the Desktop folder only, "Show in Files". Each time the group comes on screen it refreshes the
/// model once; the rows follow the model. `showDesktopShortcut` names the desktop's own Show
/// Desktop shortcut Brivel presses ("GNOME's Show Desktop shortcut"), when one was found. The
/// model must outlive the section. Main thread.
class PermissionsSection final : public SettingsGroup
{
    Q_OBJECT
public:
    explicit PermissionsSection(PermissionsModel &permissions,
                                const QString &showDesktopShortcut = QString(),
                                QWidget *parent = nullptr);
    ~PermissionsSection() override;

    /// The state as a row shows it: "Allowed", "Off", "Not asked yet", "Managed by the system",
    /// "Not allowed by the system".
    static QString statusText(PermissionStatus status);
    /// The second line of a row's label: what the kind is needed for; the window list's names
    /// `showDesktopShortcut` when there is one.
    static QString purposeText(PermissionKind kind, const QString &showDesktopShortcut = QString());

    QLabel *titleLabel(PermissionKind kind) const { return m_rows.value(kind).title; }
    QLabel *statusLabel(PermissionKind kind) const { return m_rows.value(kind).status; }
    QPushButton *turnOnButton(PermissionKind kind) const { return m_rows.value(kind).turnOn; }
    QPushButton *openSettingsButton(PermissionKind kind) const
    {
        return m_rows.value(kind).openSettings;
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row
    {
        QLabel *title = nullptr;
        QLabel *status = nullptr;
        QPushButton *turnOn = nullptr;
        QPushButton *openSettings = nullptr;
    };

    void syncFromModel();

    QPointer<PermissionsModel> m_permissions;
    QHash<PermissionKind, Row> m_rows;
};

} // namespace brivel
