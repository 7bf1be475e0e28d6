// SPDX-License-Identifier: MIT
#include "worlds/WorldThumbnailView.h"

#include "living/LivingWorldsController.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"
#include "worlds/WorldThumbnailRendering.h"

#include "worlds/WorldEngineFixture.h"
#include "worlds/WorldTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class ViewLivingWorlds final : public LivingWorldsController
{
public:
    std::optional<LivingManifest> manifestForWorld(const World &world) const override
    {
        if (!enabled)
            return std::nullopt;
        LivingManifest manifest;
        manifest.worldID = world.recipeID;
        manifest.artID = world.artID.value_or(QString());
        manifest.isEnabled = *enabled;
        return manifest;
    }
    std::optional<bool> enabled;
};

class NoThumbnails final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

class WorldThumbnailViewTest : public test::WorldEngineTest
{
protected:
    ~WorldThumbnailViewTest() override
    {
        (void)QTest::qWaitFor([this] { return !m_controller.isRenderingThumbnails(); });
    }

    /// The view drawn at `ratio` into a picture of its own size; kept when BRIVEL_THUMBNAIL_PNG
    /// names a file stem.
    static QImage shot(WorldThumbnailView &view, double ratio, const char *name)
    {
        QImage image(view.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // As inside a card: no window background behind the picture.
        view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        if (const QByteArray out = qgetenv("BRIVEL_THUMBNAIL_PNG"); !out.isEmpty())
            image.save(QString::fromUtf8(out) + QLatin1Char('-') + QLatin1String(name)
                       + QStringLiteral(".png"));
        return image;
    }

    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    NoThumbnails m_renderer;
    WorldsController m_controller{&m_library, &engine(), &m_renderer};
    ViewLivingWorlds m_living;
};

TEST_F(WorldThumbnailViewTest, AFavouriteLivingWorldShowsTheCapsuleThenTheStar)
{
    World world = test::savedWorld(QStringLiteral("Harbor"));
    world.recipe.art = ThemeArt();
    world.isFavorite = true;
    m_library.saveWorld(world);
    m_library.waitForWrites();
    QImage picture(720, 450, QImage::Format_RGB32);
    picture.fill(QColor(0x30, 0x50, 0x70));
    ASSERT_TRUE(picture.save(m_controller.thumbnailPath(world.id), "PNG"));

    m_controller.setLiving(&m_living);
    m_living.enabled = true;
    WorldThumbnailView view(world, &m_controller, true);
    view.resize(240, 150);
    shot(view, 1, "reading");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_controller.thumbnail(world).has_value(); }))
        << "read on the pool";
    EXPECT_EQ(view.badges(),
              (QList<WorldThumbnailView::Badge>{WorldThumbnailView::Badge::Living,
                                                WorldThumbnailView::Badge::Favorite}));
    const QList<QRectF> rects = view.badgeRects();
    ASSERT_EQ(rects.size(), 2);
    EXPECT_LT(rects[0].right(), rects[1].left());
    EXPECT_NEAR(rects[1].right(), 236, 0.5);
    const QImage image = shot(view, 1, "living-favourite");
    shot(view, 2, "living-favourite-2x");
    EXPECT_EQ(image.pixelColor(120, 100).rgb(), QColor(0x30, 0x50, 0x70).rgb());
    const QColor star = image.pixelColor(rects[1].center().toPoint());
    EXPECT_GT(star.red(), 200);
    EXPECT_GT(star.green(), 150);
    EXPECT_LT(star.blue(), 80);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the rounded corner

    m_living.enabled = false;
    EXPECT_EQ(view.badges(),
              (QList<WorldThumbnailView::Badge>{WorldThumbnailView::Badge::LivingStill,
                                                WorldThumbnailView::Badge::Favorite}));
    world.recipe.art.reset();
    view.setWorld(world);
    EXPECT_EQ(view.badges().first(), WorldThumbnailView::Badge::ColorsOnly);
    shot(view, 1, "colours-still-favourite");

    WorldThumbnailView plain(world, &m_controller, false);
    plain.resize(96, 60);
    EXPECT_TRUE(plain.badges().isEmpty());
    EXPECT_EQ(plain.accessibleName(), QStringLiteral("Harbor"));
}

TEST_F(WorldThumbnailViewTest, WithoutAThumbnailShowsThePlaceholder)
{
    const World world = test::savedWorld(QStringLiteral("Dawn"));
    m_library.saveWorld(world);
    WorldThumbnailView view(world, &m_controller, true);
    view.resize(240, 150);
    const QImage image = shot(view, 1, "placeholder");
    EXPECT_GT(image.pixelColor(20, 130).alpha(), 0);
    EXPECT_LT(image.pixelColor(20, 130).alpha(), 60);
    EXPECT_EQ(m_controller.pendingThumbnails(), QStringList{world.id});
}

} // namespace
} // namespace brivel
