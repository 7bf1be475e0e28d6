// SPDX-License-Identifier: MIT
#pragma once

// My Worlds views over a real library and controller, a world engine over fakes and a living-worlds
// controller whose manifests and replies the test sets. Shared by the grid, card and menu tests.

#include "living/LivingWorldsController.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"
#include "worlds/WorldsController.h"

#include "worlds/WorldEngineFixture.h"
#include "worlds/WorldTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace brivel::test {

/// Manifests and bring-to-life replies as the test sets them.
class GridLivingWorlds final : public LivingWorldsController
{
public:
    std::optional<LivingManifest> manifestForWorld(const World &world) const override
    {
        const auto it = enabled.constFind(world.id);
        if (it == enabled.cend())
            return std::nullopt;
        LivingManifest manifest;
        manifest.worldID = world.id;
        manifest.artID = world.artID.value_or(QString());
        manifest.isEnabled = *it;
        return manifest;
    }
    QCoro::Task<std::optional<QString>> bringToLife() override
    {
        ++broughtToLife;
        co_return reply;
    }
    void setLiving(const World &world, bool isLiving) override { livingCalls.append({world.id, isLiving}); }

    /// World id → the manifest's Living/Still choice; a world without an entry has no manifest.
    QHash<QString, bool> enabled;
    std::optional<QString> reply;
    int broughtToLife = 0;
    QList<std::pair<QString, bool>> livingCalls;
};

class GridNoThumbnails final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

class WorldsGridTest : public WorldEngineTest
{
protected:
    WorldsGridTest() { engine().setWorldRecorder(&m_library); }
    ~WorldsGridTest() override
    {
        m_producer.release.fire();
        (void)QTest::qWaitFor([this] { return !m_worlds.isRenderingThumbnails() && !m_worlds.isRepainting(); });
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

    /// `view` drawn at `ratio` on the window background; kept when BRIVEL_WORLDS_PNG names a
    /// file stem.
    static QImage worldsShot(QWidget &view, double ratio, const char *name)
    {
        QImage image(view.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(view.palette().color(QPalette::Window));
        QPainter painter(&image);
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        if (const QByteArray out = qgetenv("BRIVEL_WORLDS_PNG"); !out.isEmpty())
            image.save(QString::fromUtf8(out) + QLatin1Char('-') + QLatin1String(name) + QStringLiteral(".png"));
        return image;
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    GridNoThumbnails m_renderer;
    WorldsController m_worlds{&m_library, &engine(), &m_renderer};
    GridLivingWorlds m_living;
};

} // namespace brivel::test
