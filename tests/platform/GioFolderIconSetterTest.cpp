// SPDX-License-Identifier: MIT
#include "platform/foldericons/GioFolderIconSetter.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/LocalPath.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSet>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class GioFolderIconSetterTest : public test::TestHomeTest
{
protected:
    QString m_folder = m_home.home() + QStringLiteral("/Desktop/Work");
    QString m_icons = m_home.dataHome() + QStringLiteral("/Brivel/finder-icons");
};

// These tests' process has no session bus, so GIO keeps no file metadata, as on a desktop without
// its metadata service: nothing may claim an icon was set. With the service, the setter is tested
// in GioFolderIconsServiceTest.
TEST_F(GioFolderIconSetterTest, WithoutGiosMetadataNoIconIsClaimed)
{
    QDir().mkpath(m_folder);
    GioFolderIconSetter setter(m_icons);
    EXPECT_FALSE(setter.canShowIcons());
    QImage icon(256, 256, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::darkRed);
    EXPECT_FALSE(setter.set(m_folder, icon));
    EXPECT_FALSE(setter.restore(m_folder, "file:///earlier.png"));
    EXPECT_EQ(setter.read(m_folder), std::nullopt);
    EXPECT_TRUE(setter.clear(m_folder)) << "it has none afterwards";
    EXPECT_FALSE(QFile::exists(setter.iconPath(m_folder))) << "no picture left behind";
}

TEST_F(GioFolderIconSetterTest, EachFolderHasAnIconOfItsOwnNamedByItsPathsBytes)
{
    // A Latin-1 name beside the names Qt's lossy encodings turn it into, and a plain name, whose
    // icon file keeps the name it always had.
    const QByteArray desktop = QFile::encodeName(m_home.home()) + "/Desktop/";
    QDir().mkpath(QString::fromUtf8(desktop));
    const QByteArray names[] = {"Work", "caf\xe9", "caf\xef\xbf\xbd", "caf?"};
    GioFolderIconSetter setter(m_icons);
    QSet<QString> iconPaths;
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.toStdString());
        test::makeNativeFolder(desktop + name);
        const QByteArray digest =
            QCryptographicHash::hash(desktop + name, QCryptographicHash::Sha256).toHex();
        const QString iconPath = setter.iconPath(LocalPath::fromNative(desktop + name));
        EXPECT_EQ(iconPath, m_icons + QLatin1Char('/') + QString::fromLatin1(digest + ".png"));
        iconPaths.insert(iconPath);
    }
    EXPECT_EQ(iconPaths.size(), 4);

    // A path holding a NUL is refused, never cut short to the folder before it.
    QImage icon(16, 16, QImage::Format_RGBA8888_Premultiplied);
    const QString cut = LocalPath::fromNative(desktop + "Work") + QChar(0) + QStringLiteral("/x");
    EXPECT_FALSE(setter.set(cut, icon));
    EXPECT_FALSE(setter.clear(cut));
    EXPECT_EQ(setter.read(cut), std::nullopt);
}

TEST_F(GioFolderIconSetterTest, ExtendedAttributesRoundTripTheirBytes)
{
    QDir().mkpath(m_folder);
    const QString name = QStringLiteral("user.com.apple.FinderInfo");
    const QByteArray bytes("\x00\x01\xff", 3);
    if (!writeExtendedAttribute(m_folder, name, bytes))
        GTEST_SKIP() << "user extended attributes are refused here";
    EXPECT_EQ(extendedAttributeSize(m_folder, name), 3);
    EXPECT_EQ(readExtendedAttribute(m_folder, name), bytes);
    EXPECT_TRUE(removeExtendedAttribute(m_folder, name));
    EXPECT_TRUE(removeExtendedAttribute(m_folder, name)); // already gone
    EXPECT_EQ(readExtendedAttribute(m_folder, name), std::nullopt);
    EXPECT_EQ(extendedAttributeSize(m_folder, name), -1);
    EXPECT_FALSE(writeExtendedAttribute(m_folder + QStringLiteral("/missing"), name, bytes));
}

} // namespace
} // namespace brivel
