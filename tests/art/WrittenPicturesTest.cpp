// SPDX-License-Identifier: MIT
#include "art/pixels/PngData.h"
#include "art/pixels/WrittenPictures.h"
#include "foundation/FileWrites.h"
#include "platform/files/ImageDecoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

QImage writtenTestPicture(const QColor &color)
{
    QImage image(24, 16, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

TEST(WrittenPictures, APictureJustWrittenIsHandedOnUntilItsFileChanges)
{
    QTemporaryDir dir;
    WrittenPictures pictures;
    const QString path = dir.filePath(QStringLiteral("object.png"));
    const QImage red = writtenTestPicture(Qt::red);
    ASSERT_TRUE(pictures.write(path, red, QStringLiteral("world-a")));

    // The file is a PNG any reader decodes; reading it back hands on the picture itself.
    EXPECT_EQ(decodeImageFile(path).pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(pictures.read(path).cacheKey(), red.cacheKey());
    EXPECT_EQ(pictures.read(dir.path() + QStringLiteral("/./object.png")).cacheKey(),
              red.cacheKey());

    // Another writer replaces the file: its picture is decoded, not the kept one.
    writeFileAtomically(path, *pngData(writtenTestPicture(Qt::blue)));
    EXPECT_EQ(pictures.read(path).pixelColor(3, 3), QColor(Qt::blue));
    QFile::remove(path);
    EXPECT_TRUE(pictures.read(path).isNull());
    EXPECT_FALSE(pictures.write(path, QImage(), QStringLiteral("world-a")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(WrittenPictures, OnlyTheLastWorldsPicturesAreKept)
{
    QTemporaryDir dir;
    WrittenPictures pictures;
    const QString first = dir.filePath(QStringLiteral("first.png"));
    ASSERT_TRUE(pictures.write(first, writtenTestPicture(Qt::red), QStringLiteral("world-a")));
    ASSERT_TRUE(pictures.write(dir.filePath(QStringLiteral("second.png")),
                               writtenTestPicture(Qt::green), QStringLiteral("world-a")));
    EXPECT_EQ(pictures.count(), 2);
    ASSERT_TRUE(pictures.write(dir.filePath(QStringLiteral("third.png")),
                               writtenTestPicture(Qt::blue), QStringLiteral("world-b")));
    EXPECT_EQ(pictures.count(), 1);
    // The first world's files still read, decoded.
    EXPECT_EQ(pictures.read(first).pixelColor(3, 3), QColor(Qt::red));
}

} // namespace
} // namespace brivel
