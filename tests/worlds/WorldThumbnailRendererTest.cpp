// SPDX-License-Identifier: MIT
#include "worlds/WorldThumbnailRenderer.h"

#include "look/DesktopStyle.h"
#include "platform/workspace/FakeWorkspace.h"
#include "recipe/ThemeArtwork.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class WorldThumbnailRendererTest : public test::TestHomeTest
{
protected:
    /// Saves the picture for a look when BRIVEL_THUMBNAIL_PNG names a file stem.
    static void keep(const QImage &image, const char *name)
    {
        if (const QByteArray out = qgetenv("BRIVEL_THUMBNAIL_PNG"); !out.isEmpty())
            image.save(QString::fromUtf8(out) + QLatin1Char('-') + QLatin1String(name)
                       + QStringLiteral(".png"));
    }

    FakeWorkspace m_workspace;
    WorldThumbnailRenderer m_renderer{m_workspace};
};

TEST_F(WorldThumbnailRendererTest, DrawsThePaintingFilledAndCentredElseThePattern)
{
    // A painting twice as wide as the screen's shape: its middle part fills the thumbnail.
    QImage painting(2880, 900, QImage::Format_RGB32);
    painting.fill(Qt::black);
    painting.fill(QColor(0xC0, 0x60, 0x20));
    for (int y = 0; y < 900; ++y) {
        for (int x = 0; x < 720; ++x) {
            painting.setPixelColor(x, y, Qt::blue);
            painting.setPixelColor(2879 - x, y, Qt::blue);
        }
    }
    DesktopStyle painted = DesktopStyle::standard();
    painted.artwork = std::make_shared<const ThemeArtwork>(
        QString(64, u'a'), painting, QMap<IconCategory, QImage>(), ArtAnalysis());
    const QString path = m_home.root() + QStringLiteral("/worlds/W/thumbnail.png");
    ASSERT_TRUE(m_renderer.render(painted, path));
    const QImage shot(path);
    keep(shot, "painted");
    EXPECT_EQ(shot.size(), QSize(720, 450));
    // Away from the icons, the clock, the pill and the Dock.
    for (const QPoint p : {QPoint(360, 150), QPoint(4, 60), QPoint(715, 60)})
        EXPECT_EQ(shot.pixelColor(p).rgb(), QColor(0xC0, 0x60, 0x20).rgb()) << p.x();

    DesktopStyle colours = DesktopStyle::standard();
    const QImage pattern = m_renderer.picture(colours);
    keep(pattern, "colours");
    ASSERT_EQ(pattern.size(), QSize(720, 450));
    EXPECT_NE(pattern.pixelColor(360, 150).rgb(), QColor(0xC0, 0x60, 0x20).rgb());
    EXPECT_EQ(pattern.pixelColor(360, 150).alpha(), 255);
}

TEST_F(WorldThumbnailRendererTest, AnswersFalseWhenTheFolderCannotBeMade)
{
    test::writeFile(m_home.root() + QStringLiteral("/worlds/blocked"), "a file");
    const QString path = m_home.root() + QStringLiteral("/worlds/blocked/W/thumbnail.png");
    EXPECT_FALSE(m_renderer.render(DesktopStyle::standard(), path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace brivel
