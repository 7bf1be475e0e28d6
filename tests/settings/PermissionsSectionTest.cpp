// SPDX-License-Identifier: MIT
#include "settings/window/PermissionsSection.h"

#include "settings/PermissionsModel.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "dock/DockTestFakes.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "foundation/Preferences.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "platform/notifications/FakeNotificationCenter.h"
#include "platform/workspace/FakeWorkspace.h"

#include "support/ScriptedExplainer.h"
#include "support/TestHome.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class AllowedCapture final : public ScreenCaptureAccessing
{
public:
    bool preflight() override { return true; }
    bool request() override { return true; }
};

class PermissionsSectionTest : public test::TestHomeTest
{
protected:
    PermissionsModel::Parts parts()
    {
        PermissionsModel::Parts p;
        p.guide = &guide;
        p.notifications = &notifications;
        p.explainer = &explainer;
        p.thumbnails = &thumbnails;
        p.folderAccess = &folderAccess;
        p.workspace = &workspace;
        p.desktopFolder = m_home.home();
        return p;
    }

    static bool offers(const QWidget *button, const QWidget *section)
    {
        return button->isVisibleTo(section);
    }

    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};
    test::ScriptedExplainer explainer;
    test::FakeMinimizedWindows windows;
    DockAccessibilityGuide guide{windows, defaults};
    AllowedCapture capture;
    WindowThumbnailSettings thumbnails{defaults, capture};
    DesktopFolderAccess folderAccess{defaults, explainer, false};
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    PermissionsModel model{parts()};
};

TEST(PermissionsSectionText, EveryStatusReadsAsTheRowsShowIt)
{
    const std::pair<PermissionStatus, const char *> cases[] = {
        {PermissionStatus::Granted, "Allowed"},
        {PermissionStatus::Denied, "Off"},
        {PermissionStatus::NotAsked, "Not asked yet"},
        {PermissionStatus::Unknown, "Managed by the system"},
        {PermissionStatus::BlockedInSystemSettings, "Not allowed by the system"},
    };
    for (const auto &[status, text] : cases)
        EXPECT_EQ(PermissionsSection::statusText(status), QString::fromUtf8(text));
}

TEST_F(PermissionsSectionTest, SixRowsInOrderWithTheirStatesAndButtons)
{
    PermissionsSection section(model);
    section.resize(640, section.sizeHint().height());
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));

    const QStringList titles{QStringLiteral("Desktop folder"),  QStringLiteral("Window list"),
                             QStringLiteral("Window previews"), QStringLiteral("Calendar"),
                             QStringLiteral("Notifications"),   QStringLiteral("Camera")};
    int lastY = -1;
    for (int i = 0; i < int(allPermissionKinds.size()); ++i) {
        const PermissionKind kind = allPermissionKinds.at(i);
        const QLabel *title = section.titleLabel(kind);
        EXPECT_EQ(title->text(), titles.at(i));
        const int y = title->mapTo(&section, QPoint()).y();
        EXPECT_GT(y, lastY) << qPrintable(titles.at(i));
        lastY = y;
        // With no desktop settings page here, only the Desktop folder has somewhere to open:
        // the folder, in the file manager.
        EXPECT_EQ(offers(section.openSettingsButton(kind), &section),
                  kind == PermissionKind::DesktopFolder);
    }
    EXPECT_EQ(section.openSettingsButton(PermissionKind::DesktopFolder)->text(),
              QStringLiteral("Show in Files"));

    // Where the desktop has its own notification settings, their row opens them.
    PermissionsModel::Parts withPage = parts();
    withPage.notificationSettings = NotificationSettingsPage{
        QStringLiteral("/usr/bin/xfce4-notifyd-config"), {}};
    PermissionsModel modelWithPage(std::move(withPage));
    PermissionsSection sectionWithPage(modelWithPage);
    sectionWithPage.show();
    EXPECT_TRUE(offers(sectionWithPage.openSettingsButton(PermissionKind::Notifications),
                       &sectionWithPage));
    EXPECT_EQ(sectionWithPage.openSettingsButton(PermissionKind::Notifications)->text(),
              QStringLiteral("Open Settings\u2026"));
    EXPECT_FALSE(
        offers(sectionWithPage.openSettingsButton(PermissionKind::Camera), &sectionWithPage));

    const auto status = [&](PermissionKind kind) { return section.statusLabel(kind)->text(); };
    EXPECT_EQ(status(PermissionKind::DesktopFolder), QStringLiteral("Off"));
    EXPECT_EQ(status(PermissionKind::Accessibility), QStringLiteral("Not asked yet"));
    EXPECT_EQ(status(PermissionKind::ScreenRecording), QStringLiteral("Off"));
    EXPECT_EQ(status(PermissionKind::Calendar), QStringLiteral("Managed by the system"));
    EXPECT_EQ(status(PermissionKind::Camera), QStringLiteral("Managed by the system"));
    // Shown once: the refresh asked the centre.
    EXPECT_EQ(status(PermissionKind::Notifications), QStringLiteral("Allowed"));
    EXPECT_TRUE(offers(section.turnOnButton(PermissionKind::Accessibility), &section));
    EXPECT_FALSE(offers(section.turnOnButton(PermissionKind::Notifications), &section));
    // The calendar never offers it, whatever its state.
    EXPECT_FALSE(offers(section.turnOnButton(PermissionKind::Calendar), &section));

    // A folder the system refused offers only System Settings.
    folderAccess.allow();
    EXPECT_EQ(status(PermissionKind::DesktopFolder), QStringLiteral("Allowed"));
    folderAccess.noteDenial(true);
    EXPECT_EQ(status(PermissionKind::DesktopFolder), QStringLiteral("Not allowed by the system"));
    EXPECT_FALSE(offers(section.turnOnButton(PermissionKind::DesktopFolder), &section));
    EXPECT_TRUE(offers(section.openSettingsButton(PermissionKind::DesktopFolder), &section));
    section.openSettingsButton(PermissionKind::DesktopFolder)->click();
    EXPECT_EQ(workspace.revealedPaths, QStringList{m_home.home()});
}

TEST_F(PermissionsSectionTest, TheWindowListRowNamesTheShowDesktopShortcutFoundOnThisComputer)
{
    const auto purpose = [](const PermissionsSection &section) {
        return section.findChild<QWidget *>(QStringLiteral("accessibility"))
            ->findChild<QLabel *>(QStringLiteral("purpose"))
            ->text();
    };
    EXPECT_EQ(purpose(PermissionsSection(model)),
              QStringLiteral("Minimized windows in the Brivel Dock, from the window manager"));
    EXPECT_EQ(purpose(PermissionsSection(model, QStringLiteral("GNOME's Show Desktop shortcut"))),
              QStringLiteral("Minimized windows in the Brivel Dock, and revealing the desktop with "
                             "GNOME's Show Desktop shortcut"));
}

TEST_F(PermissionsSectionTest, ShowingTheGroupRefreshesOnceAndTurnOnAsksTheFeature)
{
    PermissionsSection section(model);
    EXPECT_EQ(notifications.statusReads, 0);
    section.show();
    EXPECT_EQ(notifications.statusReads, 1);
    section.hide();
    section.show();
    EXPECT_EQ(notifications.statusReads, 2);

    section.turnOnButton(PermissionKind::ScreenRecording)->click();
    EXPECT_TRUE(thumbnails.isEnabled());
    EXPECT_EQ(section.statusLabel(PermissionKind::ScreenRecording)->text(),
              QStringLiteral("Allowed"));
    EXPECT_FALSE(offers(section.turnOnButton(PermissionKind::ScreenRecording), &section));
    EXPECT_EQ(notifications.statusReads, 3);
}

} // namespace
} // namespace brivel
