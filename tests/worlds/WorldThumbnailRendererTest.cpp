// SPDX-License-Identifier: MIT
#include "worlds/WorldThumbnailRenderer.h"

#include "look/DesktopStyle.h"
#include "platform/workspace/FakeWorkspace.h"
#include "platform/workspace/SystemWorkspace.h"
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
    WorldThumbnailRenderer m_renderer{m_workspace, PreviewApps()};
};

/// Pixels of `image` inside `area` within 40 of `colour` on each channel.
int pixelsNear(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                     && qAbs(c.blue() - colour.blue()) < 40;
        }
    }
    return count;
}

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

TEST_F(WorldThumbnailRendererTest, TheDockAndTheDesktopShowTheAppsOfThisComputerWithTheirIcons)
{
    // Two installed apps, each with an icon of one colour: the thumbnail's Dock and Desktop show
    // those icons, not a generic application's.
    const QColor red(0xE0, 0x20, 0x20), blue(0x20, 0x40, 0xE0);
    QList<PreviewApp> apps;
    for (const auto &[id, colour] : {std::pair{"red", red}, std::pair{"blue", blue}}) {
        const QString icon = m_home.root() + QStringLiteral("/%1.png").arg(QLatin1String(id));
        QImage picture(128, 128, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(icon));
        const QString entry = m_home.root()
                              + QStringLiteral("/entries/%1.desktop").arg(QLatin1String(id));
        test::writeFile(entry, "[Desktop Entry]\nType=Application\nName=App " + QByteArray(id)
                                   + "\nExec=true\nIcon=" + icon.toUtf8() + "\n");
        apps.append({entry, QStringLiteral("App %1").arg(QLatin1String(id))});
    }
    SystemWorkspace workspace;
    WorldThumbnailRenderer renderer(workspace, PreviewApps::choose(apps, {}));
    const QImage shot = renderer.picture(DesktopStyle::standard());
    keep(shot, "apps");
    // The Dock stands in the bottom band; the Desktop's icons in the columns above it.
    const QRect dock(0, 390, 720, 60);
    const QRect desktop(0, 0, 720, 390);
    for (const QColor &colour : {red, blue}) {
        EXPECT_GT(pixelsNear(shot, dock, colour), 100) << qPrintable(colour.name());
        EXPECT_GT(pixelsNear(shot, desktop, colour), 100) << qPrintable(colour.name());
    }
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
