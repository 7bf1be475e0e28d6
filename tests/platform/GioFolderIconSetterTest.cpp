// SPDX-License-Identifier: MIT
#include "platform/foldericons/GioFolderIconSetter.h"

#include "platform/files/ExtendedAttributes.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QUrl>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class GioFolderIconSetterTest : public test::TestHomeTest
{
protected:
    QString m_folder = m_home.home() + QStringLiteral("/Desktop/Work");
    QString m_icons = m_home.dataHome() + QStringLiteral("/Brivel/finder-icons");
};

TEST_F(GioFolderIconSetterTest, SetsReadsRestoresAndClearsAFoldersIcon)
{
    QDir().mkpath(m_folder);
    GioFolderIconSetter setter(m_icons);
    EXPECT_EQ(setter.read(m_folder), std::nullopt);

    QImage icon(256, 256, QImage::Format_RGBA8888_Premultiplied);
    icon.fill(Qt::darkRed);
    ASSERT_TRUE(setter.set(m_folder, icon));
    const QString png = setter.iconPath(m_folder);
    EXPECT_TRUE(png.startsWith(m_icons + QLatin1Char('/')));
    EXPECT_EQ(QImageReader(png).size(), QSize(256, 256));
    EXPECT_EQ(setter.read(m_folder), QUrl::fromLocalFile(png).toEncoded());

    ASSERT_TRUE(setter.restore(m_folder, "file:///earlier.png"));
    EXPECT_EQ(setter.read(m_folder), QByteArray("file:///earlier.png"));
    // Another instance sees the same value, as the file manager would after a restart.
    EXPECT_EQ(GioFolderIconSetter(m_icons).read(m_folder), QByteArray("file:///earlier.png"));

    ASSERT_TRUE(setter.clear(m_folder));
    EXPECT_EQ(setter.read(m_folder), std::nullopt);
    EXPECT_TRUE(QDir(m_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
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
