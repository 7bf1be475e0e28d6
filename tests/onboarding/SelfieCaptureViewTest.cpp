// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieCaptureView.h"

#include "onboarding/putmeinit/CameraPreview.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"
#include "onboarding/putmeinit/SelfieCaptureWindow.h"
#include "platform/camera/FakeCamera.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using SelfieKind = SelfieCaptureFlow::Step::Kind;

QCoro::Task<bool> selfieAnswer(bool yes)
{
    co_return yes;
}

// A flow over a fake camera whose callbacks are scripted and counted.
class SelfieCaptureViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<SelfieCaptureFlow> makeFlow(SelfieKind start)
    {
        m_camera = new FakeCamera;
        m_camera->status = CameraAuthorization::Authorized;
        m_camera->photo = QImage(80, 60, QImage::Format_RGB32);
        m_camera->photo.fill(Qt::darkCyan);
        SelfieCaptureFlow::Callbacks callbacks;
        callbacks.onConsent = [this] { ++m_consents; };
        callbacks.askCamera = [this](bool explained) {
            m_explained.append(explained);
            return selfieAnswer(m_allowed);
        };
        callbacks.onSave = [this](const QImage &photo) {
            m_saved.append(photo);
            return m_saves;
        };
        callbacks.onClose = [this] { ++m_closes; };
        return std::make_unique<SelfieCaptureFlow>(start, m_camera.data(), std::move(callbacks));
    }

    // The page drawn at 1x and 2x at the window's width; kept when BRIVEL_VIEW_PNG_DIR is set.
    static void selfieShots(QWidget &view, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.resize(SelfieCaptureWindow::contentWidth,
                    view.heightForWidth(SelfieCaptureWindow::contentWidth));
        const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR");
        for (const double ratio : {1.0, 2.0}) {
            QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(view.palette().color(QPalette::Window));
            view.render(&image);
            if (!out.isEmpty())
                image.save(QStringLiteral("%1/selfie-%2-%3x.png")
                               .arg(QString::fromLocal8Bit(out), name)
                               .arg(ratio));
        }
    }

    bool waitForStep(const SelfieCaptureFlow &flow, SelfieKind kind)
    {
        return QTest::qWaitFor([&] { return flow.step().kind == kind; }, 2000);
    }

    QPointer<FakeCamera> m_camera;
    int m_consents = 0;
    QList<bool> m_explained;
    bool m_allowed = true;
    QList<QImage> m_saved;
    bool m_saves = true;
    int m_closes = 0;
};

TEST_F(SelfieCaptureViewTest, ConsentThenLiveThenReviewThenSaveAndClose)
{
    const auto flow = makeFlow(SelfieKind::Consent);
    SelfieCaptureView view(*flow, {});
    view.show();
    EXPECT_TRUE(view.texts().contains(QStringLiteral("Put yourself in your worlds")));
    selfieShots(view, QStringLiteral("consent"));
    ASSERT_TRUE(view.button(QStringLiteral("This Is Me — Continue")));
    view.button(QStringLiteral("This Is Me — Continue"))->click();
    EXPECT_EQ(m_consents, 1);
    ASSERT_TRUE(waitForStep(*flow, SelfieKind::Live));
    EXPECT_EQ(m_explained, QList<bool>{true});
    EXPECT_TRUE(view.picture());
    view.picture()->setImage(m_camera->photo);
    selfieShots(view, QStringLiteral("live"));

    QTest::keyClick(&view, Qt::Key_Return); // Take Photo
    ASSERT_TRUE(waitForStep(*flow, SelfieKind::Review));
    EXPECT_FALSE(flow->photo().isNull());
    selfieShots(view, QStringLiteral("review"));

    view.button(QStringLiteral("Retake"))->click();
    EXPECT_EQ(flow->step().kind, SelfieKind::Live);
    EXPECT_EQ(m_camera->starts, 1); // the camera kept running
    EXPECT_TRUE(flow->photo().isNull());

    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_TRUE(waitForStep(*flow, SelfieKind::Review));
    view.button(QStringLiteral("Use Photo"))->click();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved.first(), m_camera->photo); // the camera's image, not the mirrored display
    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(m_camera->running);
}

TEST_F(SelfieCaptureViewTest, FailuresShowTheirMessagesAndTryAgainReachesLiveAgain)
{
    struct FailureCase
    {
        std::optional<CameraError::Code> start;
        std::optional<CameraError::Code> capture;
        bool saves;
        const char *message;
    };
    const FailureCase cases[] = {
        {CameraError::Code::NoCamera, {}, true, "Brivel couldn't find a camera on this computer."},
        {CameraError::Code::CaptureFailed, {}, true, "The photo didn't come through. Try again."},
        {{}, CameraError::Code::CaptureFailed, true, "The photo didn't come through. Try again."},
        {{}, {}, false, "The photo couldn't be saved. Try again."},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.message);
        const auto flow = makeFlow(SelfieKind::AskingCamera);
        m_camera->startFailure = c.start;
        m_camera->captureFailure = c.capture;
        m_saves = c.saves;
        SelfieCaptureView view(*flow, {});
        view.show(); // opening at the camera step starts the camera
        if (!c.start) {
            ASSERT_TRUE(waitForStep(*flow, SelfieKind::Live));
            flow->takePhoto();
            if (!c.capture) {
                ASSERT_TRUE(waitForStep(*flow, SelfieKind::Review));
                flow->usePhoto();
            }
        }
        ASSERT_TRUE(waitForStep(*flow, SelfieKind::Failed));
        EXPECT_EQ(view.texts(), QStringList{QString::fromUtf8(c.message)});
        m_camera->startFailure.reset();
        m_camera->captureFailure.reset();
        view.button(QStringLiteral("Try Again"))->click();
        EXPECT_TRUE(waitForStep(*flow, SelfieKind::Live));
    }
}

TEST_F(SelfieCaptureViewTest, RefusedCameraShowsTheCameraOffPageWithNoSettingsToOpen)
{
    m_allowed = false;
    const auto flow = makeFlow(SelfieKind::AskingCamera);
    SelfieCaptureView view(*flow, {});
    view.show();
    ASSERT_TRUE(waitForStep(*flow, SelfieKind::CameraOff));
    EXPECT_EQ(view.texts().first(), QStringLiteral("The camera is off for Brivel"));
    // The camera's device is reached through the user's groups, which no settings page here
    // changes: the page says so and offers only to close.
    EXPECT_EQ(view.button(QStringLiteral("Open Camera Settings")), nullptr);
    ASSERT_NE(view.button(QStringLiteral("Close")), nullptr);
    EXPECT_EQ(flow->step().kind, SelfieKind::CameraOff);
    EXPECT_EQ(m_closes, 0);
}

TEST_F(SelfieCaptureViewTest, EscapeOnTheConsentPageCloses)
{
    const auto flow = makeFlow(SelfieKind::Consent);
    SelfieCaptureView view(*flow, {});
    view.show();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(m_closes, 1);
    EXPECT_EQ(m_consents, 0);
}

TEST_F(SelfieCaptureViewTest, TheWindowIsCentredThenKeepsItsTopLeftCorner)
{
    auto *window = new SelfieCaptureWindow(makeFlow(SelfieKind::Consent).release(), [] {});
    // The offscreen platform's one screen, so the window's own refits agree with the test's.
    const QRectF visible(0, 0, 800, 600);
    window->fitWindow(false, visible);
    EXPECT_EQ(window->width(), SelfieCaptureWindow::contentWidth);
    EXPECT_GE(window->height(), SelfieCaptureWindow::contentHeight);
    EXPECT_NEAR(window->frameGeometry().center().x(), visible.center().x(), 1);
    EXPECT_NEAR(window->frameGeometry().center().y(), visible.center().y(), 1);
    const QPoint topLeft = window->frameGeometry().topLeft();
    const int consentHeight = window->height();

    m_allowed = false;
    SelfieCaptureFlow *flow = window->findChild<SelfieCaptureFlow *>();
    flow->startCamera();
    ASSERT_TRUE(waitForStep(*flow, SelfieKind::CameraOff));
    window->fitWindow(true, visible);
    EXPECT_EQ(window->frameGeometry().topLeft(), topLeft);
    EXPECT_LT(window->height(), consentHeight);

    // A small screen: the window fits inside it.
    window->fitWindow(false, QRectF(0, 0, 400, 200));
    EXPECT_LE(window->frameGeometry().width(), 400);
    EXPECT_LE(window->frameGeometry().height(), 200);
    delete window;
}

} // namespace
} // namespace brivel
