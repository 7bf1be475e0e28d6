// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItController.h"

#include "platform/camera/FakeCamera.h"
#include "foundation/Preferences.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"

#include "support/Await.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

class CountingExplainer final : public PermissionExplaining
{
public:
    bool answer = true;
    int asked = 0;
    bool explain(PermissionKind kind) override
    {
        EXPECT_EQ(kind, PermissionKind::Camera);
        ++asked;
        return answer;
    }
};

/// Stands in for the capture window: owns its flow, counts presentations, closes on request.
class FakeCaptureWindow final : public SelfieCaptureWindowing
{
public:
    FakeCaptureWindow(SelfieCaptureFlow *flow, std::function<void()> onClosed)
        : flow(flow)
        , m_onClosed(std::move(onClosed))
    {
    }
    void present() override { ++presented; }
    void closeWindow() override
    {
        ++closed;
        m_onClosed();
        // A real window disposes of itself later; this one keeps its flow until the test ends.
        closedFlow = std::move(flow);
    }

    std::unique_ptr<SelfieCaptureFlow> flow;
    std::unique_ptr<SelfieCaptureFlow> closedFlow;
    int presented = 0;
    int closed = 0;

private:
    std::function<void()> m_onClosed;
};

class PutMeInItControllerTest : public test::TestHomeTest
{
protected:
    PutMeInItControllerTest() { makeController(); }

    void makeController()
    {
        m_controller.reset();
        m_controller = std::make_unique<PutMeInItController>(
            SelfieStore(QDir(m_home.dataHome()).filePath(QStringLiteral("Brivel/PutMeInIt"))),
            m_defaults, m_explainer);
        m_controller->setCameraFactory([this] {
            auto *camera = new FakeCamera;
            camera->status = m_cameraStatus;
            camera->photo = QImage(40, 30, QImage::Format_RGB32);
            camera->photo.fill(Qt::green);
            m_camera = camera;
            return camera;
        });
        m_controller->setWindowFactory(
            [this](SelfieCaptureFlow *flow, std::function<void()> closed) {
                m_windows.push_back(std::make_unique<FakeCaptureWindow>(flow, std::move(closed)));
                return m_windows.back().get();
            });
    }

    QImage photo() const
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }

    Preferences m_defaults;
    CountingExplainer m_explainer;
    CameraAuthorization m_cameraStatus = CameraAuthorization::NotDetermined;
    QPointer<FakeCamera> m_camera;
    std::vector<std::unique_ptr<FakeCaptureWindow>> m_windows;
    std::unique_ptr<PutMeInItController> m_controller;
};

TEST_F(PutMeInItControllerTest, WithoutConsentTheToggleOpensTheConsentPageAndStaysOff)
{
    m_controller->toggle();
    EXPECT_FALSE(m_controller->isOn());
    ASSERT_EQ(m_windows.size(), 1u);
    ASSERT_TRUE(m_controller->flow());
    EXPECT_EQ(m_controller->flow()->step().kind, SelfieCaptureFlow::Step::Kind::Consent);

    // A second opening only brings the same window forward.
    m_controller->openWindow();
    EXPECT_EQ(m_windows.size(), 1u);
    EXPECT_EQ(m_windows.front()->presented, 2);
}

TEST_F(PutMeInItControllerTest, AgreeingStoresConsentAndAsksTheSystemWithoutAnotherExplanation)
{
    m_controller->openWindow();
    SelfieCaptureFlow *flow = m_controller->flow();
    flow->agree();
    EXPECT_EQ(m_defaults.integer(QStringLiteral("putMeInIt.consentVersion")), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return flow->step().kind == SelfieCaptureFlow::Step::Kind::Live; }));
    EXPECT_EQ(m_explainer.asked, 0);
    EXPECT_EQ(m_camera->accessRequests, 1);

    // A later opening with consent but no permission yet explains first.
    m_controller->closeWindow();
    EXPECT_FALSE(m_controller->hasWindow());
    m_controller->openWindow();
    EXPECT_EQ(m_controller->flow()->step().kind, SelfieCaptureFlow::Step::Kind::AskingCamera);
    EXPECT_TRUE(test::await(m_controller->requestCamera(m_camera.data(), false)));
    EXPECT_EQ(m_explainer.asked, 1);

    m_explainer.answer = false;
    m_camera->status = CameraAuthorization::NotDetermined;
    EXPECT_FALSE(test::await(m_controller->requestCamera(m_camera.data(), false)));
    m_camera->status = CameraAuthorization::Authorized;
    EXPECT_TRUE(test::await(m_controller->requestCamera(m_camera.data(), false)));
    EXPECT_EQ(m_explainer.asked, 2);
}

TEST_F(PutMeInItControllerTest, ASavedPhotoSwitchesOnForOneWish)
{
    m_defaults.set(QStringLiteral("putMeInIt.consentVersion"), 1);
    EXPECT_FALSE(m_controller->currentPortrait());
    ASSERT_TRUE(m_controller->savePhoto(photo()));
    EXPECT_TRUE(m_controller->hasPhoto());
    EXPECT_TRUE(m_controller->isOn());

    const std::optional<PersonPortrait> portrait = m_controller->currentPortrait();
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->role, PortraitRole::BrivelDecides);
    EXPECT_EQ(QImage::fromData(portrait->jpeg).size(), QSize(64, 48));
    EXPECT_FALSE(m_controller->isOn());
    EXPECT_FALSE(m_controller->currentPortrait());

    // With consent and a photo the button only switches.
    m_controller->toggle();
    EXPECT_TRUE(m_controller->isOn());
    EXPECT_TRUE(m_windows.empty());
    m_controller->toggle();
    EXPECT_FALSE(m_controller->isOn());

    // A photo removed behind the app's back: no portrait, and off.
    m_controller->toggle();
    ASSERT_TRUE(QFile::remove(m_controller->store().photoPath()));
    EXPECT_FALSE(m_controller->currentPortrait());
    EXPECT_FALSE(m_controller->isOn());
}

TEST_F(PutMeInItControllerTest, ConsentIsGivenFromVersionOneUp)
{
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
    for (const auto &[stored, given] : cases) {
        SCOPED_TRACE(stored);
        m_defaults.set(QStringLiteral("putMeInIt.consentVersion"), stored);
        EXPECT_EQ(m_controller->hasConsent(), given);
    }
}

TEST_F(PutMeInItControllerTest, RoleIsStoredOnEveryAssignmentAndReadBackAtCreation)
{
    EXPECT_EQ(m_controller->role(), PortraitRole::BrivelDecides);
    QSignalSpy changes(m_controller.get(), &PutMeInItController::roleChanged);
    m_controller->setRole(PortraitRole::BrivelDecides);
    EXPECT_EQ(m_defaults.string(QStringLiteral("putMeInIt.role")), QStringLiteral("brivelDecides"));
    EXPECT_EQ(changes.count(), 0);
    m_controller->setRole(PortraitRole::Hero);
    EXPECT_EQ(changes.count(), 1);
    makeController();
    EXPECT_EQ(m_controller->role(), PortraitRole::Hero);

    m_defaults.set(QStringLiteral("putMeInIt.role"), QStringLiteral("villain"));
    makeController();
    EXPECT_EQ(m_controller->role(), PortraitRole::BrivelDecides);
}

TEST_F(PutMeInItControllerTest, PaintedArtIsRecordedOnceInFirstSeenOrder)
{
    m_controller->recordPaintedArt(QStringLiteral("a"));
    m_controller->recordPaintedArt(QStringLiteral("b"));
    m_controller->recordPaintedArt(QStringLiteral("a"));
    EXPECT_EQ(m_defaults.array(QStringLiteral("putMeInIt.paintedArtIDs")),
              (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(PutMeInItController::featuresPerson(m_defaults, QStringLiteral("b")));
    EXPECT_FALSE(PutMeInItController::featuresPerson(m_defaults, QStringLiteral("c")));
}

TEST_F(PutMeInItControllerTest, APhotoThatCannotBeDeletedIsStillReported)
{
    ASSERT_TRUE(m_controller->savePhoto(photo()));
    m_controller->deletePhoto();
    EXPECT_FALSE(m_controller->hasPhoto());
    EXPECT_FALSE(m_controller->isOn());

    ASSERT_TRUE(QDir().mkpath(m_controller->store().photoPath() + QStringLiteral("/inside")));
    makeController();
    EXPECT_TRUE(m_controller->hasPhoto());
    m_controller->deletePhoto();
    EXPECT_TRUE(m_controller->hasPhoto());
}

} // namespace
} // namespace brivel
