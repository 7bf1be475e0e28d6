// SPDX-License-Identifier: MIT
#include "platform/workspace/IconThemeLookup.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::writeFile;

// Two small themes of our own in a folder of their own: "child", inheriting "parent", with an
// icon at 48, at 512 and drawn scalable, and one only the parent has.
class IconThemeLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_savedSearchPaths = QIcon::themeSearchPaths();
        m_savedTheme = QIcon::themeName();
        QIcon::setThemeSearchPaths({m_dir.path()});
        QIcon::setThemeName(QStringLiteral("child"));
        writeFile(path("child/index.theme"),
                  "[Icon Theme]\nName=Child\nInherits=parent\n"
                  "Directories=48x48/apps,512x512/apps,scalable/apps\n\n"
                  "[48x48/apps]\nSize=48\nType=Fixed\n\n"
                  "[512x512/apps]\nSize=512\nType=Fixed\n\n"
                  "[scalable/apps]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        writeFile(
            path("parent/index.theme"),
            "[Icon "
            "Theme]\nName=Parent\nDirectories=64x64/apps\n\n[64x64/apps]\nSize=64\nType=Fixed\n");
        png("child/48x48/apps/sized.png", 48, Qt::red);
        png("child/512x512/apps/sized.png", 512, Qt::blue);
        png("child/48x48/apps/small-only.png", 48, Qt::green);
        png("parent/64x64/apps/inherited.png", 64, Qt::yellow);
        writeFile(path("child/scalable/apps/drawn.svg"),
                  "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                  "<rect width='16' height='16' fill='#00ff00'/></svg>");
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(m_savedSearchPaths);
        QIcon::setThemeName(m_savedTheme);
    }

    QString path(const char *relative) const
    {
        return m_dir.filePath(QString::fromLatin1(relative));
    }
    void png(const char *relative, int side, Qt::GlobalColor colour) const
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        QDir().mkpath(QFileInfo(path(relative)).path());
        ASSERT_TRUE(image.save(path(relative)));
    }

    QTemporaryDir m_dir;
    QStringList m_savedSearchPaths;
    QString m_savedTheme;
    IconThemeLookup m_lookup;
};

TEST_F(IconThemeLookupTest, PicksTheNearestFolderPreferringLargerPictures)
{
    struct Case
    {
        const char *name;
        int size;
        const char *file; // empty: none
    };
    const Case cases[] = {
        {"sized", 48, "child/48x48/apps/sized.png"},
        // 48 is nearer 256 than 512 is, but a picture scaled down stays sharp.
        {"sized", 256, "child/512x512/apps/sized.png"},
        {"small-only", 256, "child/48x48/apps/small-only.png"},
        {"drawn", 256, "child/scalable/apps/drawn.svg"},
        {"inherited", 256, "parent/64x64/apps/inherited.png"},
        {"nothing-has-this", 256, ""},
        {"../parent/64x64/apps/inherited", 256, ""},
        {"", 256, ""},
    };
    // The same whether a lookup lists the themes itself or takes over a reading ahead.
    IconThemeLookup readAhead;
    readAhead.readAhead();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size));
        const QString expected = *c.file ? path(c.file) : QString();
        EXPECT_EQ(m_lookup.filePath(QString::fromLatin1(c.name), c.size), expected);
        EXPECT_EQ(readAhead.filePath(QString::fromLatin1(c.name), c.size), expected);
    }
}

TEST_F(IconThemeLookupTest, ReadsEachPictureAtTheSizeAskedFor)
{
    // A large bitmap comes scaled down, a small one keeps its size, a scalable one is drawn at
    // the size itself rather than at its nominal 16 pixels.
    const QImage large = m_lookup.image(QStringLiteral("sized"), 256);
    EXPECT_EQ(large.size(), QSize(256, 256));
    EXPECT_EQ(large.pixelColor(128, 128), QColor(Qt::blue));
    EXPECT_EQ(m_lookup.image(QStringLiteral("small-only"), 256).size(), QSize(48, 48));
    const QImage drawn = m_lookup.image(QStringLiteral("drawn"), 256);
    EXPECT_EQ(drawn.size(), QSize(256, 256));
    EXPECT_EQ(drawn.pixelColor(128, 128), QColor(0, 255, 0));
    EXPECT_TRUE(m_lookup.image(QStringLiteral("nothing-has-this"), 256).isNull());
}

TEST_F(IconThemeLookupTest, FollowsTheThemeFoldersQtIsPointedAt)
{
    ASSERT_FALSE(m_lookup.filePath(QStringLiteral("inherited"), 64).isEmpty());
    QTemporaryDir other;
    QIcon::setThemeSearchPaths({other.path()});
    EXPECT_TRUE(m_lookup.filePath(QStringLiteral("inherited"), 64).isEmpty());
}

TEST_F(IconThemeLookupTest, AThemeChangedAfterReadingAheadStillTakesEffect)
{
    // Another theme chosen: the themes read ahead serve it only with what it has itself.
    IconThemeLookup otherTheme;
    otherTheme.readAhead();
    QIcon::setThemeName(QStringLiteral("parent"));
    EXPECT_TRUE(otherTheme.filePath(QStringLiteral("sized"), 48).isEmpty());
    EXPECT_EQ(otherTheme.filePath(QStringLiteral("inherited"), 64),
              path("parent/64x64/apps/inherited.png"));

    // Other folders: what was read ahead from the former ones is not used.
    QIcon::setThemeName(QStringLiteral("child"));
    IconThemeLookup otherFolders;
    otherFolders.readAhead();
    QTemporaryDir other;
    QIcon::setThemeSearchPaths({other.path()});
    EXPECT_TRUE(otherFolders.filePath(QStringLiteral("inherited"), 64).isEmpty());
}

} // namespace
} // namespace brivel
