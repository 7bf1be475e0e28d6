// SPDX-License-Identifier: MIT
#include "platform/thumbnails/SystemThumbnailer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(SystemThumbnailerTest, APictureIsReadFittedInsideTheBoundAndAFailureGivesNothing)
{
    QTemporaryDir dir;
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const QString widePath = dir.filePath("wide.png");
    ASSERT_TRUE(wide.save(widePath));
    const QImage fitted = SystemThumbnailer::readThumbnail({widePath, QSizeF(280, 280), 2});
    EXPECT_EQ(fitted.size(), QSize(560, 280));
    EXPECT_EQ(fitted.devicePixelRatio(), 2);

    QImage small(100, 50, QImage::Format_RGB32);
    small.fill(Qt::blue);
    const QString smallPath = dir.filePath("small.png");
    ASSERT_TRUE(small.save(smallPath));
    EXPECT_EQ(SystemThumbnailer::readThumbnail({smallPath, QSizeF(560, 280), 2}).size(),
              QSize(100, 50));

    QFile junk(dir.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    EXPECT_TRUE(SystemThumbnailer::readThumbnail({junk.fileName(), QSizeF(280, 280), 2}).isNull());
    EXPECT_TRUE(SystemThumbnailer::readThumbnail({dir.filePath("missing.png"), QSizeF(280, 280), 2})
                    .isNull());
}

} // namespace
} // namespace brivel
