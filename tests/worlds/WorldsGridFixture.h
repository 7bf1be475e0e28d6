// SPDX-License-Identifier: MIT
#pragma once

// My Worlds views over a real library and controller, a world engine over fakes and a fake
// living-worlds controller. Shared by the grid, card and menu tests.

#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"
#include "worlds/WorldsController.h"

#include "worlds/FakeLivingWorlds.h"
#include "worlds/WorldEngineFixture.h"
#include "worlds/WorldTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace brivel::test {

class GridNoThumbnails final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

class WorldsGridTest : public WorldEngineTest
{
protected:
    explicit WorldsGridTest(ThemeController::OptionalParts with = {})
        : WorldEngineTest(std::move(with))
    {
        m_keptWorlds.into = &m_library;
    }
    ~WorldsGridTest() override
    {
        m_producer.release.fire();
        (void)QTest::qWaitFor(
            [this] { return !m_worlds.isRenderingThumbnails() && !m_worlds.isRepainting(); });
    }

    /// A world with painted art in the library, last used `minutes` after the test start, with a
    /// thumbnail of `colour` when it is valid; its painting is cached when `cached`.
    World paintedWorld(const QString &name, int minutes = 0, QColor colour = {}, bool cached = true)
    {
        World world = savedWorld(name, QStringLiteral("a lighthouse at ") + name, minutes);
        world.recipe = themeWorld(name, QStringLiteral("a lighthouse at ") + name);
        world.recipeID = World::computeRecipeID(world.recipe);
        world.artID = sha256Hex(name.toUtf8());
        if (cached)
            m_producer.store(*world.artID);
        m_library.saveWorld(world);
        if (colour.isValid())
            writeThumbnail(world, colour);
        return world;
    }

    void writeThumbnail(const World &world, const QColor &colour)
    {
        QImage picture(320, 200, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient sky(0, 0, 0, 200);
        sky.setColorAt(0, colour.lighter(150));
        sky.setColorAt(1, colour.darker(160));
        painter.fillRect(picture.rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.darker(220));
        painter.drawPolygon(QPolygon({{0, 200}, {110, 90}, {210, 200}}));
        painter.drawPolygon(QPolygon({{150, 200}, {260, 70}, {320, 150}, {320, 200}}));
        painter.end();
        const QString path = m_worlds.thumbnailPath(world.id);
        QDir().mkpath(QFileInfo(path).path());
        picture.save(path, "PNG");
    }

    /// Shows `grid` at that size with its layouts settled (cards are made once they are placed).
    static void showGrid(QWidget &grid, int width, int height)
    {
        grid.resize(width, height);
        grid.show();
        settle();
    }

    /// Runs the posted layout requests.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    static QImage worldsShot(QWidget &view, double ratio, const char *name)
    {
        return shotOnWindow(view, ratio, "BRIVEL_WORLDS_PNG", name);
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    GridNoThumbnails m_renderer;
    WorldsController m_worlds{&m_library, &engine(), &m_renderer};
    FakeLivingWorlds m_living;
};

} // namespace brivel::test
