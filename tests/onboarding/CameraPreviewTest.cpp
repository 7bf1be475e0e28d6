// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/CameraPreview.h"

#include "platform/camera/CameraCapture.h"
#include "platform/camera/FakeCameraBackend.h"
#include "support/Await.h"
#include "support/VideoFrames.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

// The camera's frames reach the preview through the capture session and show as in a mirror.
TEST(CameraPreviewTest, AFrameRedOnItsLeftPreviewsRedOnTheRight)
{
    auto *backend = new FakeCameraBackend;
    CameraCapture camera(backend);
    CameraPreview preview(false);
    preview.resize(320, 240);
    preview.follow(&camera);
    test::await(camera.start());

    Q_EMIT backend->frameArrived(test::videoFrameOf(test::redLeftBlueRight({640, 480})));
    const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR");
    for (const double ratio : {1.0, 2.0}) {
        QImage shot(preview.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(ratio);
        shot.fill(Qt::white);
        preview.render(&shot);
        if (!out.isEmpty())
            shot.save(QStringLiteral("%1/camera-preview-%2x.png")
                          .arg(QString::fromLocal8Bit(out))
                          .arg(ratio));
        const int middle = shot.height() / 2;
        EXPECT_EQ(shot.pixelColor(shot.width() * 3 / 4, middle), QColor(Qt::red)) << ratio;
        EXPECT_EQ(shot.pixelColor(shot.width() / 4, middle), QColor(Qt::blue)) << ratio;
    }
}

} // namespace
} // namespace brivel
