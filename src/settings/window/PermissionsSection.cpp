// SPDX-License-Identifier: MIT
#include "settings/window/PermissionsSection.h"

#include "settings/PermissionsModel.h"
#include "ui/SettingsSectionText.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace brivel {

PermissionsSection::PermissionsSection(PermissionsModel &permissions,
                                       const QString &showDesktopShortcut, QWidget *parent)
    : SettingsGroup(QStringLiteral("Permissions"), parent)
    , m_permissions(&permissions)
{

    for (const PermissionKind kind : allPermissionKinds) {
        auto *rowWidget = new QWidget(this);
        rowWidget->setObjectName(rawValue(kind));
        auto *row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 2, 0, 2);

        auto *label = new QWidget(rowWidget);
        auto *lines = new QVBoxLayout(label);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        Row parts;
        parts.title = new QLabel(permissionTitle(kind), label);
        parts.title->setTextFormat(Qt::PlainText);
        lines->addWidget(parts.title);
        QLabel *purpose = makeSettingsSecondaryText(purposeText(kind, showDesktopShortcut),
                                                    QStringLiteral("purpose"), label);
        lines->addWidget(purpose);
        // No alignment for the label: an aligned item keeps its one-line height and the wrapped
        // second line would be cut off.
        row->addWidget(label, 1);

        parts.status = makeSettingsSecondaryText(QString(), QStringLiteral("status"), rowWidget);
        parts.status->setWordWrap(false);
        row->addWidget(parts.status, 0, Qt::AlignVCenter);
        parts.turnOn = new QPushButton(QStringLiteral("Turn On\u2026"), rowWidget);
        parts.turnOn->setObjectName(QStringLiteral("turnOn"));
        row->addWidget(parts.turnOn, 0, Qt::AlignVCenter);
        // Only where this computer has a place to change the access: the Desktop folder's own
        // permissions in the file manager, the desktop's own notification settings.
        parts.openSettings = new QPushButton(kind == PermissionKind::DesktopFolder
                                                 ? QStringLiteral("Show in Files")
                                                 : QStringLiteral("Open Settings\u2026"),
                                             rowWidget);
        parts.openSettings->setObjectName(QStringLiteral("openSettings"));
        parts.openSettings->setVisible(permissions.canOpenSettings(kind));
        row->addWidget(parts.openSettings, 0, Qt::AlignVCenter);
        addRow(rowWidget);

        connect(parts.turnOn, &QPushButton::clicked, this, [this, kind] {
            // Runs on by itself; the rows follow the model when it is done.
            if (m_permissions)
                m_permissions->request(kind);
        });
        connect(parts.openSettings, &QPushButton::clicked, this, [this, kind] {
            if (m_permissions)
                m_permissions->openPrivacySettings(kind);
        });
        m_rows.insert(kind, parts);
    }
    addFooter(QStringLiteral("Brivel asks for a permission only when you turn on the "
                             "feature that needs it, and explains why first."));

    connect(&permissions, &PermissionsModel::statusesChanged, this,
            &PermissionsSection::syncFromModel);
    syncFromModel();
}

PermissionsSection::~PermissionsSection() = default;

QString PermissionsSection::statusText(PermissionStatus status)
{
    switch (status) {
    case PermissionStatus::Granted:
        return QStringLiteral("Allowed");
    case PermissionStatus::Denied:
        return QStringLiteral("Off");
    case PermissionStatus::NotAsked:
        return QStringLiteral("Not asked yet");
    case PermissionStatus::Unknown:
        return QStringLiteral("Managed by the system");
    case PermissionStatus::BlockedInSystemSettings:
        return QStringLiteral("Not allowed by the system");
    }
    return {};
}

QString PermissionsSection::purposeText(PermissionKind kind, const QString &showDesktopShortcut)
{
    switch (kind) {
    case PermissionKind::DesktopFolder:
        return QStringLiteral("Showing your Desktop files on the painted desktop");
    case PermissionKind::Accessibility:
        // The window manager's list is what the row reads; where the desktop has a Show Desktop
        // shortcut of its own, revealing the desktop presses it, as a person would.
        if (!showDesktopShortcut.isEmpty())
            return QStringLiteral("Minimized windows in the Brivel Dock, and revealing the "
                                  "desktop with %1")
                .arg(showDesktopShortcut);
        return QStringLiteral("Minimized windows in the Brivel Dock, from the window manager");
    case PermissionKind::ScreenRecording:
        return QStringLiteral("Live pictures of minimized windows in the Brivel Dock (optional)");
    case PermissionKind::Calendar:
        return QStringLiteral("The Calendar widget");
    case PermissionKind::Notifications:
        return QStringLiteral("\u201CYour world is alive\u201D when Brivel is in the background");
    case PermissionKind::Camera:
        return QStringLiteral("Zir Oz Ar Ur: one photo of you, kept on this computer");
    }
    return {};
}

void PermissionsSection::showEvent(QShowEvent *event)
{
    SettingsGroup::showEvent(event);
    // Only when the group itself comes on screen, not when the window is merely restored:
    // permissions granted in the system's settings meanwhile show each time it is opened.
    if (!event->spontaneous() && m_permissions)
        m_permissions->refresh();
}

void PermissionsSection::syncFromModel()
{
    if (!m_permissions)
        return;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const PermissionKind kind = it.key();
        const PermissionStatus status = m_permissions->status(kind);
        it->status->setText(statusText(status));
        // The calendar is asked for by its widget; a blocked access only the system can change.
        it->turnOn->setVisible(kind != PermissionKind::Calendar
                               && status != PermissionStatus::Granted
                               && status != PermissionStatus::BlockedInSystemSettings);
    }
}

} // namespace brivel
