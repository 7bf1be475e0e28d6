// SPDX-License-Identifier: MIT
#include "settings/PermissionsModel.h"

#include "ui/AlertPermissionExplainer.h"
#include "desktop/items/DesktopFolderAccess.h"
#include "desktop/widgets/CalendarFolderChoosing.h"
#include "desktop/widgets/IcsFolderCalendarSource.h"
#include "dock/DockTestFakes.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "onboarding/putmeinit/PutMeInItController.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"
#include "platform/camera/FakeCamera.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "platform/notifications/FakeNotificationCenter.h"
#include "platform/workspace/FakeWorkspace.h"

#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/ModalBoxAnswer.h"
#include "support/OpenedUrls.h"
#include "support/ScriptedExplainer.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace brivel {
namespace {

using test::ScriptedExplainer;

class PermissionCaptureAccess final : public ScreenCaptureAccessing
{
public:
    bool preflight() override { return allowed; }
    bool request() override { return allowed; }
    bool allowed = true;
};

class NoFolderChooser final : public CalendarFolderChoosing
{
public:
    std::optional<QString> chooseFolder(const QString &) override
    {
        ++asks;
        return std::nullopt;
    }
    int asks = 0;
};

/// A capture window that only counts how often it was brought forward; owns its flow.
class CountedCaptureWindow final : public SelfieCaptureWindowing
{
public:
    explicit CountedCaptureWindow(SelfieCaptureFlow *flow)
        : m_flow(flow)
    {
    }
    void present() override { ++presented; }
    void closeWindow() override {}
    int presented = 0;

private:
    std::unique_ptr<SelfieCaptureFlow> m_flow;
};

class PermissionsModelTest : public test::TestHomeTest
{
protected:
    PermissionsModelTest()
    {
        guide.setExplainer(&explainer);
        thumbnails.setExplainer(&explainer);
    }

    PermissionsModel::Parts parts(bool withFeatures = true)
    {
        PermissionsModel::Parts p;
        p.guide = &guide;
        p.notifications = &notifications;
        p.explainer = &explainer;
        p.workspace = &workspace;
        p.desktopFolder = desktopFolder;
        if (withFeatures) {
            p.thumbnails = &thumbnails;
            p.folderAccess = &folderAccess;
            p.calendar = &calendar;
            p.camera = &camera;
        }
        return p;
    }

    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};
    ScriptedExplainer explainer;
    test::FakeMinimizedWindows windows;
    DockAccessibilityGuide guide{windows, defaults};
    PermissionCaptureAccess capture;
    WindowThumbnailSettings thumbnails{defaults, capture};
    DesktopFolderAccess folderAccess{defaults, explainer, false};
    NoFolderChooser chooser;
    IcsFolderCalendarSource calendar{defaults, chooser};
    FakeCamera camera;
    FakeNotificationCenter notifications;
    FakeWorkspace workspace;
    QString desktopFolder = m_home.home() + QStringLiteral("/Desktop");
};

TEST_F(PermissionsModelTest, StatusesAreReadFromTheFeatureObjects)
{
    PermissionsModel bare(parts(false));
    EXPECT_EQ(bare.status(PermissionKind::DesktopFolder), PermissionStatus::Unknown);
    EXPECT_EQ(bare.status(PermissionKind::ScreenRecording), PermissionStatus::Denied);
    EXPECT_EQ(bare.status(PermissionKind::Calendar), PermissionStatus::Unknown);
    EXPECT_EQ(bare.status(PermissionKind::Camera), PermissionStatus::Unknown);

    PermissionsModel model(parts());
    using S = PermissionStatus;
    // Desktop folder: not allowed, allowed, then refused by the system.
    EXPECT_EQ(model.status(PermissionKind::DesktopFolder), S::Denied);
    folderAccess.allow();
    EXPECT_EQ(model.status(PermissionKind::DesktopFolder), S::Granted);
    folderAccess.noteDenial(true);
    EXPECT_EQ(model.status(PermissionKind::DesktopFolder), S::BlockedInSystemSettings);

    // Accessibility is never "denied": untrusted has not been asked.
    EXPECT_EQ(model.status(PermissionKind::Accessibility), S::NotAsked);
    guide.setIsTrusted(true);
    EXPECT_EQ(model.status(PermissionKind::Accessibility), S::Granted);

    // Screen Recording with previews off is off, though the system would allow it.
    ASSERT_TRUE(capture.preflight());
    EXPECT_EQ(model.status(PermissionKind::ScreenRecording), S::Denied);
    thumbnails.setEnabled(true);
    EXPECT_EQ(model.status(PermissionKind::ScreenRecording), S::Granted);
    capture.allowed = false;
    thumbnails.refreshAuthorization();
    EXPECT_EQ(model.status(PermissionKind::ScreenRecording), S::NotAsked);

    // Calendar: no folder chosen, a readable one, one that went away.
    EXPECT_EQ(model.status(PermissionKind::Calendar), S::NotAsked);
    const QString folder = m_home.root() + QStringLiteral("/calendars");
    ASSERT_TRUE(QDir().mkpath(folder));
    defaults.set(IcsFolderCalendarSource::folderKey, folder);
    EXPECT_EQ(model.status(PermissionKind::Calendar), S::Granted);
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_EQ(model.status(PermissionKind::Calendar), S::Denied);

    const std::pair<CameraAuthorization, S> cameraCases[] = {
        {CameraAuthorization::NotDetermined, S::NotAsked},
        {CameraAuthorization::Restricted, S::Denied},
        {CameraAuthorization::Denied, S::Denied},
        {CameraAuthorization::Authorized, S::Granted},
    };
    for (const auto &[authorization, expected] : cameraCases) {
        camera.status = authorization;
        EXPECT_EQ(model.status(PermissionKind::Camera), expected) << int(authorization);
    }
}

TEST_F(PermissionsModelTest, NotificationsAreUnknownUntilARefreshAsksTheCentre)
{
    PermissionsModel model(parts());
    QSignalSpy changed(&model, &PermissionsModel::notificationStatusChanged);
    EXPECT_EQ(model.status(PermissionKind::Notifications), PermissionStatus::Unknown);
    EXPECT_EQ(notifications.statusReads, 0);

    test::await(model.refresh());
    EXPECT_EQ(model.status(PermissionKind::Notifications), PermissionStatus::Granted);
    EXPECT_EQ(changed.count(), 1);
    // The same answer again tells nobody.
    test::await(model.refresh());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PermissionsModelTest, ARefreshReadsTrustAndScreenRecordingAgain)
{
    thumbnails.setEnabled(true);
    PermissionsModel model(parts());
    QSignalSpy statuses(&model, &PermissionsModel::statusesChanged);
    windows.trusted = true;
    capture.allowed = false;
    test::await(model.refresh());
    EXPECT_TRUE(guide.isTrusted());
    EXPECT_FALSE(thumbnails.isAuthorized());
    EXPECT_EQ(model.status(PermissionKind::Accessibility), PermissionStatus::Granted);
    EXPECT_EQ(model.status(PermissionKind::ScreenRecording), PermissionStatus::NotAsked);
    EXPECT_GE(statuses.count(), 1);
}

TEST_F(PermissionsModelTest, RequestingNotificationsExplainsFirstUnlessAlreadyAllowed)
{
    PermissionsModel model(parts());
    test::await(model.refresh());
    ASSERT_EQ(model.notificationStatus(), PermissionStatus::Granted);

    // Allowed already: no explanation, no request, one refresh.
    const int reads = notifications.statusReads;
    test::await(model.request(PermissionKind::Notifications));
    EXPECT_TRUE(explainer.explained.isEmpty());
    EXPECT_EQ(notifications.authorizationRequests, 0);
    EXPECT_EQ(notifications.statusReads, reads + 1);

    // Not allowed, explanation declined: the system is not asked.
    notifications.status = PermissionStatus::NotAsked;
    test::await(model.refresh());
    explainer.answer = false;
    test::await(model.request(PermissionKind::Notifications));
    EXPECT_EQ(explainer.explained, QList<PermissionKind>{PermissionKind::Notifications});
    EXPECT_EQ(notifications.authorizationRequests, 0);
    EXPECT_EQ(model.notificationStatus(), PermissionStatus::NotAsked);

    // Continued: asked once, and the refresh after it shows the answer.
    explainer.answer = true;
    test::await(model.request(PermissionKind::Notifications));
    EXPECT_EQ(notifications.authorizationRequests, 1);
    EXPECT_EQ(model.notificationStatus(), PermissionStatus::Granted);
}

TEST_F(PermissionsModelTest, EachRequestGoesThroughItsFeature)
{
    PutMeInItController putMeInIt(
        SelfieStore(QDir(m_home.dataHome()).filePath(QStringLiteral("Brivel/PutMeInIt"))), defaults,
        explainer);
    std::vector<std::unique_ptr<CountedCaptureWindow>> captureWindows;
    putMeInIt.setCameraFactory([] { return new FakeCamera; });
    putMeInIt.setWindowFactory([&](SelfieCaptureFlow *flow, std::function<void()>) {
        captureWindows.push_back(std::make_unique<CountedCaptureWindow>(flow));
        return captureWindows.back().get();
    });
    PermissionsModel model(parts());
    model.setPutMeInIt(&putMeInIt);
    test::OpenedUrls opened(QStringLiteral("x-apple.systempreferences"));
    windows.trustAfterRequest = true;

    test::await(model.request(PermissionKind::DesktopFolder));
    EXPECT_TRUE(folderAccess.isAllowed());
    EXPECT_EQ(defaults.object(QString::fromLatin1(DesktopFolderAccess::allowedKey)),
              QVariant(true));

    test::await(model.request(PermissionKind::Accessibility));
    EXPECT_EQ(explainer.explained.last(), PermissionKind::Accessibility);
    EXPECT_EQ(windows.trustRequests, 1);
    EXPECT_TRUE(guide.showsMinimizedWindows());
    EXPECT_EQ(model.status(PermissionKind::Accessibility), PermissionStatus::Granted);

    test::await(model.request(PermissionKind::ScreenRecording));
    EXPECT_TRUE(thumbnails.isEnabled());
    EXPECT_EQ(model.status(PermissionKind::ScreenRecording), PermissionStatus::Granted);

    // The calendar asks for its folder of calendar files, as its widget does; no explanation
    // and no address opened.
    const qsizetype explained = explainer.explained.size();
    test::await(model.request(PermissionKind::Calendar));
    EXPECT_EQ(chooser.asks, 1);
    EXPECT_EQ(explainer.explained.size(), explained);
    EXPECT_TRUE(opened.urls.isEmpty());

    test::await(model.request(PermissionKind::Camera));
    ASSERT_EQ(captureWindows.size(), 1u);
    EXPECT_EQ(captureWindows.front()->presented, 1);
    EXPECT_TRUE(putMeInIt.hasWindow());
}

TEST_F(PermissionsModelTest, EachAccessOpensOnlyAPlaceThisComputerHas)
{
    PermissionsModel model(parts());
    test::OpenedUrls opened(QStringLiteral("x-apple.systempreferences"));
    test::LogCapture log;
    for (const PermissionKind kind : allPermissionKinds) {
        EXPECT_EQ(model.canOpenSettings(kind), kind == PermissionKind::DesktopFolder)
            << qPrintable(rawValue(kind));
        model.openPrivacySettings(kind);
    }
    EXPECT_EQ(workspace.revealedPaths, QStringList{desktopFolder});
    EXPECT_TRUE(opened.urls.isEmpty()) << "an address nothing here opens";
    EXPECT_TRUE(log.contains(QStringLiteral("No settings page for camera on this computer"),
                             QStringLiteral("Safety")));
    EXPECT_TRUE(log.contains(QStringLiteral("No settings page for notifications on this computer"),
                             QStringLiteral("Safety")));

    // A revealing that fails is told in the log, not silently dropped.
    workspace.failingReveals.insert(desktopFolder);
    model.openPrivacySettings(PermissionKind::DesktopFolder);
    EXPECT_TRUE(
        log.contains(QStringLiteral("Couldn't show the Desktop folder"), QStringLiteral("Safety")));

    // Where the desktop has a notification settings page, Notifications opens it.
    const QString marker = m_home.root() + QStringLiteral("/opened");
    const QString program = m_home.root() + QStringLiteral("/settings-page");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    PermissionsModel::Parts withPage = parts();
    withPage.notificationSettings = NotificationSettingsPage{program,
                                                             {QStringLiteral("notifications")}};
    PermissionsModel desktopWithPage(std::move(withPage));
    EXPECT_TRUE(desktopWithPage.canOpenSettings(PermissionKind::Notifications));
    desktopWithPage.openPrivacySettings(PermissionKind::Notifications);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
    QFile openedWith(marker);
    ASSERT_TRUE(openedWith.open(QIODevice::ReadOnly));
    EXPECT_EQ(openedWith.readAll().trimmed(), QByteArray("notifications"));
}

// Opens the explainer for `kind` and, once its box is up, lets `act` answer it.
bool answerExplanation(PermissionKind kind, const std::function<void(QMessageBox &)> &act)
{
    const test::ModalBoxAnswer answering(act);
    AlertPermissionExplainer explainer(lcSafety());
    return explainer.explain(kind);
}

QPushButton *explainerButton(QMessageBox &box, const QString &title)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == title)
            return qobject_cast<QPushButton *>(button);
    }
    return nullptr;
}

TEST(AlertPermissionExplainer, ShowsTheKindsTextAndContinuesOnlyWhenAsked)
{
    test::LogCapture log;
    const bool continued = answerExplanation(PermissionKind::Camera, [](QMessageBox &box) {
        EXPECT_EQ(box.icon(), QMessageBox::Information);
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.text(), QStringLiteral("Camera"));
        auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(informative, nullptr);
        EXPECT_EQ(informative->textFormat(), Qt::PlainText);
        EXPECT_EQ(informative->text(), permissionExplanation(PermissionKind::Camera));
        ASSERT_EQ(box.buttons().size(), 2);
        QPushButton *continueButton = explainerButton(box, QStringLiteral("Continue"));
        ASSERT_NE(continueButton, nullptr);
        EXPECT_EQ(box.defaultButton(), continueButton);
        // Return takes the default.
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(continued);
    EXPECT_TRUE(log.contains(QStringLiteral("Permission explanation for camera: continue"),
                             QStringLiteral("Safety")));

    EXPECT_FALSE(answerExplanation(
        PermissionKind::Camera, [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }));
}

TEST_F(PermissionsModelTest, NotNowOnTheAlertAsksNothing)
{
    AlertPermissionExplainer alert(lcSafety());
    PermissionsModel::Parts withAlert = parts();
    withAlert.explainer = &alert;
    PermissionsModel model(withAlert);
    notifications.status = PermissionStatus::NotAsked;

    test::LogCapture log;
    const test::ModalBoxAnswer answering([](QMessageBox &box) {
        EXPECT_EQ(box.text(), QStringLiteral("Notifications"));
        explainerButton(box, QStringLiteral("Not Now"))->click();
    });
    test::await(model.request(PermissionKind::Notifications));
    EXPECT_EQ(notifications.authorizationRequests, 0);
    EXPECT_TRUE(log.contains(QStringLiteral("Permission explanation for notifications: not now"),
                             QStringLiteral("Safety")));
    EXPECT_EQ(model.notificationStatus(), PermissionStatus::NotAsked);
}

TEST(PermissionKindText, EveryKindHasItsTitleAndExplanation)
{
    const QStringList titles{QStringLiteral("Desktop folder"),  QStringLiteral("Window list"),
                             QStringLiteral("Window previews"), QStringLiteral("Calendar"),
                             QStringLiteral("Notifications"),   QStringLiteral("Camera")};
    QStringList got;
    for (const PermissionKind kind : allPermissionKinds) {
        got.append(permissionTitle(kind));
        // Explained in this desktop's words: no path through the Mac's System Settings.
        const QString explanation = permissionExplanation(kind);
        EXPECT_FALSE(explanation.isEmpty()) << qPrintable(rawValue(kind));
        EXPECT_FALSE(explanation.contains(QStringLiteral("macOS"))
                     || explanation.contains(QStringLiteral("System Settings"))
                     || explanation.contains(QChar(0x203A)))
            << qPrintable(explanation);
    }
    EXPECT_EQ(got, titles);
    EXPECT_EQ(enumFromRawValue<PermissionKind>(QStringLiteral("microphone")), std::nullopt);
}

} // namespace
} // namespace brivel
