// SPDX-License-Identifier: MIT
#include "platform/camera/CameraCapture.h"

#include "platform/camera/FakeCameraBackend.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/VideoFrames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brivel {
namespace {

using test::await;

constexpr auto noPhotoLine = "Zir Oz Ar Ur: the camera returned no photo";

// Whether `task` failed with `code`.
template<typename T>
bool failsWith(QCoro::Task<T> task, CameraError::Code code)
{
    try {
        await(std::move(task));
    } catch (const CameraError &error) {
        return error.code() == code;
    }
    return false;
}

QImage photoOf(QColor colour)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(colour);
    return photo;
}

TEST(CameraCaptureSystemTest, WithoutACameraStartFailsQuicklyAndQuietlyAndAccessIsNotAsked)
{
    if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has a video device";
    test::LogCapture log;
    CameraCapture camera;
    EXPECT_EQ(camera.authorization(), CameraAuthorization::NotDetermined);
    EXPECT_FALSE(await(camera.requestAccess()));
    EXPECT_TRUE(failsWith(camera.start(), CameraError::Code::NoCamera));
    EXPECT_TRUE(failsWith(camera.capture(), CameraError::Code::CaptureFailed));
    camera.stop();
    // Only the camera's own lines: the media backend is not even loaded without a device.
    for (const test::LogCapture::Line &line : log.lines())
        EXPECT_TRUE(line.category.endsWith(QStringLiteral("PutMeInIt")))
            << line.message.toStdString();
}

class CameraCaptureTest : public ::testing::Test
{
protected:
    FakeCameraBackend *m_backend = new FakeCameraBackend;
    CameraCapture m_camera{m_backend};

    void started()
    {
        await(m_camera.start());
        ASSERT_TRUE(m_backend->running);
    }
};

TEST_F(CameraCaptureTest, TheDeviceIsSetUpOnceAndOnlyStartedAndStoppedAfterwards)
{
    await(m_camera.start());
    await(m_camera.start()); // already running: nothing
    EXPECT_EQ(m_backend->setUps, 1);
    EXPECT_EQ(m_backend->startsRunning, 1);

    m_camera.stop();
    m_camera.stop();
    EXPECT_EQ(m_backend->stopsRunning, 1);
    await(m_camera.start()); // the same session again
    EXPECT_EQ(m_backend->setUps, 1);
    EXPECT_EQ(m_backend->startsRunning, 2);
}

TEST_F(CameraCaptureTest, ADeviceThatCannotBeOpenedIsNoCameraAndIsTriedAgainNextTime)
{
    m_backend->opens = false;
    EXPECT_TRUE(failsWith(m_camera.start(), CameraError::Code::NoCamera));
    EXPECT_EQ(m_backend->startsRunning, 0);
    m_backend->opens = true;
    await(m_camera.start());
    EXPECT_EQ(m_backend->setUps, 2);
    EXPECT_TRUE(m_backend->running);
}

TEST_F(CameraCaptureTest, ASecondCaptureFailsAtOnceAndTheFirstStillCompletes)
{
    started();
    QCoro::Task<QImage> first = m_camera.capture();
    QCoro::Task<QImage> second = m_camera.capture();
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(failsWith(std::move(second), CameraError::Code::CaptureFailed));
    EXPECT_FALSE(first.isReady());

    const QImage photo = photoOf(Qt::darkCyan);
    Q_EMIT m_backend->imageCaptured(m_backend->lastRequestId, photo);
    EXPECT_EQ(await(std::move(first)), photo);
}

// How a pending capture can end without a photo; each logs the line and fails that capture,
// and the next capture then works.
TEST_F(CameraCaptureTest, APendingCaptureThatEndsWithoutAPhotoFailsAndTheNextWorks)
{
    struct Case
    {
        const char *name;
        std::function<void(FakeCameraBackend &, CameraCapture &)> end;
    };
    const Case cases[] = {
        {"no image", [](FakeCameraBackend &b,
                        CameraCapture &) { Q_EMIT b.imageCaptured(b.lastRequestId, QImage()); }},
        {"the request failed",
         [](FakeCameraBackend &b, CameraCapture &) { Q_EMIT b.captureFailed(b.lastRequestId); }},
        {"a failure of no request",
         [](FakeCameraBackend &b, CameraCapture &) { Q_EMIT b.captureFailed(-1); }},
        {"a camera error",
         [](FakeCameraBackend &b, CameraCapture &) {
             Q_EMIT b.cameraFailed(QStringLiteral("unplugged"));
         }},
        {"stop", [](FakeCameraBackend &, CameraCapture &c) { c.stop(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        await(m_camera.start());
        test::LogCapture log;
        QCoro::Task<QImage> pending = m_camera.capture();
        c.end(*m_backend, m_camera);
        EXPECT_TRUE(failsWith(std::move(pending), CameraError::Code::CaptureFailed));
        EXPECT_TRUE(log.contains(QString::fromLatin1(noPhotoLine), QStringLiteral("PutMeInIt")));

        await(m_camera.start());
        QCoro::Task<QImage> next = m_camera.capture();
        const QImage photo = photoOf(Qt::magenta);
        Q_EMIT m_backend->imageCaptured(m_backend->lastRequestId, photo);
        EXPECT_EQ(await(std::move(next)), photo);
    }
}

TEST_F(CameraCaptureTest, APhotoForAnotherRequestDoesNotEndThePendingOne)
{
    started();
    QCoro::Task<QImage> pending = m_camera.capture();
    Q_EMIT m_backend->imageCaptured(m_backend->lastRequestId + 7, photoOf(Qt::red));
    Q_EMIT m_backend->captureFailed(m_backend->lastRequestId + 7);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pending.isReady());
    Q_EMIT m_backend->imageCaptured(m_backend->lastRequestId, photoOf(Qt::green));
    EXPECT_EQ(await(std::move(pending)).pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(CameraCaptureTest, ACaptureWhileStoppedFailsWithoutAskingTheDevice)
{
    test::LogCapture log;
    EXPECT_TRUE(failsWith(m_camera.capture(), CameraError::Code::CaptureFailed));
    EXPECT_EQ(m_backend->lastRequestId, -1);
    EXPECT_TRUE(log.contains(QString::fromLatin1(noPhotoLine)));
}

TEST(CameraCaptureLifetimeTest, ACameraGoneWhileAPhotoIsPendingEndsTheCapture)
{
    auto *backend = new FakeCameraBackend;
    auto camera = std::make_unique<CameraCapture>(backend);
    await(camera->start());
    QCoro::Task<QImage> pending = camera->capture();
    camera.reset();
    EXPECT_TRUE(failsWith(std::move(pending), CameraError::Code::CaptureFailed));
}

TEST_F(CameraCaptureTest, FramesArriveAsTheCameraSeesThemOnlyWhileRunning)
{
    QSignalSpy frames(&m_camera, &CameraCapturing::frameArrived);
    const QVideoFrame frame = test::videoFrameOf(test::redLeftBlueRight({40, 30}));
    Q_EMIT m_backend->frameArrived(frame);
    EXPECT_EQ(frames.count(), 0);

    started();
    Q_EMIT m_backend->frameArrived(frame);
    ASSERT_EQ(frames.count(), 1);
    const QImage image = frames.first().first().value<QImage>();
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixelColor(2, 15), QColor(Qt::red)); // not mirrored: that is the preview's
    EXPECT_EQ(image.pixelColor(37, 15), QColor(Qt::blue));

    m_camera.stop();
    Q_EMIT m_backend->frameArrived(frame);
    EXPECT_EQ(frames.count(), 1);
}

TEST_F(CameraCaptureTest, AccessFollowsTheDeviceNodeAndNeverOpensTheCamera)
{
    QTemporaryDir dir;
    const QString node = dir.filePath(QStringLiteral("video0"));
    QFile file(node);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString readOnly = dir.filePath(QStringLiteral("video1"));
    QFile::copy(node, readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner);

    struct Case
    {
        std::optional<QString> node;
        CameraAuthorization expected;
    };
    QList<Case> cases = {
        {std::nullopt, CameraAuthorization::NotDetermined},
        {node, CameraAuthorization::Authorized},
        {dir.filePath(QStringLiteral("missing")), CameraAuthorization::Denied},
    };
    if (::geteuid() != 0) // root may write anything
        cases.append({readOnly, CameraAuthorization::Denied});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node.value_or(QStringLiteral("no camera")).toStdString());
        m_backend->deviceNode = c.node;
        EXPECT_EQ(m_camera.authorization(), c.expected);
        EXPECT_EQ(await(m_camera.requestAccess()), c.expected == CameraAuthorization::Authorized);
    }
    EXPECT_EQ(m_backend->setUps, 0);
    EXPECT_EQ(m_backend->startsRunning, 0);
}

} // namespace
} // namespace brivel
