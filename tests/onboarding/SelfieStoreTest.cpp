// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieStore.h"

#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace brivel {
namespace {

class SelfieStoreTest : public test::TestHomeTest
{
protected:
    QString folder() const
    {
        return QDir(m_home.dataHome()).filePath(QStringLiteral("Brivel/PutMeInIt"));
    }
    SelfieStore store() const { return SelfieStore(folder()); }

    static QImage photoOf(int width, int height, QColor color)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        return image;
    }
};

TEST_F(SelfieStoreTest, JpegScalesDownOnlyAndRoundsHalfAwayFromZero)
{
    const std::pair<QSize, QSize> cases[] = {
        {{4032, 3024}, {1024, 768}}, {{1920, 1080}, {1024, 576}},  {{3000, 2001}, {1024, 683}},
        {{640, 480}, {640, 480}},    {{2048, 2048}, {1024, 1024}}, {{2047, 1}, {1024, 1}},
    };
    for (const auto &[from, to] : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(from.width()).arg(from.height()).toStdString());
        const std::optional<QByteArray> jpeg = SelfieStore::jpegData(
            photoOf(from.width(), from.height(), Qt::red));
        ASSERT_TRUE(jpeg);
        const QImage decoded = QImage::fromData(*jpeg, "jpeg");
        EXPECT_EQ(decoded.size(), to);
        EXPECT_FALSE(decoded.hasAlphaChannel());
    }
    EXPECT_FALSE(SelfieStore::jpegData(QImage()));
}

TEST_F(SelfieStoreTest, TransparentPartsBecomeBlackNotGarbage)
{
    const std::optional<QByteArray> jpeg = SelfieStore::jpegData(photoOf(64, 64, Qt::transparent));
    ASSERT_TRUE(jpeg);
    const QColor pixel = QImage::fromData(*jpeg, "jpeg").pixelColor(32, 32);
    EXPECT_LT(pixel.red() + pixel.green() + pixel.blue(), 12);
}

TEST_F(SelfieStoreTest, SavingTwiceLeavesOnePrivateFileWithTheSecondPhoto)
{
    const mode_t previousMask = ::umask(022);
    test::LogCapture logs;
    ASSERT_FALSE(store().save(photoOf(800, 600, Qt::red)));
    ASSERT_FALSE(store().save(photoOf(300, 200, Qt::blue)));
    ::umask(previousMask);

    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("photo.jpg")});
    const QImage stored(store().photoPath());
    EXPECT_EQ(stored.size(), QSize(300, 200));
    EXPECT_GT(stored.pixelColor(10, 10).blue(), 200);

    struct stat info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(store().photoPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(
        logs.contains(QStringLiteral("Zir Oz Ar Ur: photo saved"), QStringLiteral("PutMeInIt")));

    char value[16] = {};
    const ssize_t length = ::getxattr(QFile::encodeName(store().photoPath()).constData(),
                                      "user.xdg.robots.backup", value, sizeof value);
    if (length < 0 && (errno == ENOTSUP || errno == EPERM))
        GTEST_SKIP() << "this file system keeps no user attributes";
    EXPECT_EQ(QByteArray(value, int(length)), QByteArray("false"));
}

TEST_F(SelfieStoreTest, AFailedSaveKeepsTheEarlierPhoto)
{
    ASSERT_FALSE(store().save(photoOf(100, 100, Qt::red)));
    const QByteArray before = [&] {
        QFile file(store().photoPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_TRUE(store().save(QImage()));
    QFile file(store().photoPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SelfieStoreTest, RemovingIgnoresOnlyAMissingPhoto)
{
    test::LogCapture logs;
    EXPECT_TRUE(store().remove());
    EXPECT_TRUE(logs.contains(QStringLiteral("Zir Oz Ar Ur: photo deleted")));

    ASSERT_FALSE(store().save(photoOf(100, 100, Qt::red)));
    EXPECT_TRUE(store().remove());
    EXPECT_FALSE(QFileInfo::exists(store().photoPath()));
    EXPECT_TRUE(QDir(folder()).exists());

    // A "photo.jpg" that cannot be removed stays, and the failure is told.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("photo.jpg/inside")));
    logs.clear();
    EXPECT_FALSE(store().remove());
    EXPECT_TRUE(QFileInfo::exists(store().photoPath()));
    EXPECT_TRUE(logs.contains(QStringLiteral("Zir Oz Ar Ur: the photo couldn't be deleted"),
                              QStringLiteral("PutMeInIt")));
    EXPECT_FALSE(logs.contains(QStringLiteral("photo deleted")));
}

} // namespace
} // namespace brivel
