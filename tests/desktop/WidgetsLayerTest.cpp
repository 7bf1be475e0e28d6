// SPDX-License-Identifier: MIT
#include "DesktopLayerFakes.h"

#include "desktop/widgets/DesktopWidgetsLayer.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "desktop/widgets/WidgetGalleryShowing.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

const QString kLayerDisplay = QStringLiteral("1");

DesktopWidget layerWidget(WidgetKind kind)
{
    DesktopWidget widget = DesktopWidget::defaultWidget();
    widget.kind = kind;
    return widget;
}

QAction *layerMenuItem(QMenu *menu, const QString &path)
{
    const QStringList parts = path.split(u'/');
    for (QAction *action : menu->actions()) {
        if (action->text() != parts.first())
            continue;
        if (parts.size() == 1)
            return action;
        return action->menu() ? layerMenuItem(action->menu(), parts.mid(1).join(u'/')) : nullptr;
    }
    return nullptr;
}

class WidgetsLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_placement.bounds = QRectF(0, 0, 1000, 600);
        m_widgets.setWidgets({m_clock, m_note});
        m_frames = {{m_clock.id, QRectF(16, 16, 200, 100)}, {m_note.id, QRectF(400, 16, 200, 100)}};
        m_layer = std::make_unique<DesktopWidgetsLayer>(*m_widgets.get(), m_placement, m_frames,
                                                        kLayerDisplay, nullptr);
        m_layer->resize(1000, 600);
    }

    void mouse(QEvent::Type type, QWidget *target, QPointF global, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, target->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    void dragBy(const QUuid &id, QPointF by)
    {
        QWidget *surface = m_layer->surface(id);
        const QPointF start = surface->mapToGlobal(QPointF(50, 50));
        mouse(QEvent::MouseButtonPress, surface, start, Qt::LeftButton);
        mouse(QEvent::MouseMove, surface, start + by / 2, Qt::LeftButton);
        mouse(QEvent::MouseMove, surface, start + by, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, surface, start + by, Qt::NoButton);
    }

    test::FakeWidgetController m_widgets;
    DesktopWidget m_clock = layerWidget(WidgetKind::Clock);
    DesktopWidget m_note = layerWidget(WidgetKind::Note);
    WidgetPlacement m_placement;
    QHash<QUuid, QRectF> m_frames;
    std::unique_ptr<DesktopWidgetsLayer> m_layer;
};

TEST_F(WidgetsLayerTest, OnlyWidgetsWithAFrameAreDrawn)
{
    const DesktopWidget photo = layerWidget(WidgetKind::Photo);
    m_widgets.store().add(photo);
    EXPECT_NE(m_layer->surface(m_clock.id), nullptr);
    EXPECT_EQ(m_layer->surface(photo.id), nullptr);
    EXPECT_EQ(m_layer->contextMenu(photo.id), nullptr);
    const QMargins room = m_layer->surface(m_clock.id)->outset();
    EXPECT_EQ(m_layer->surface(m_clock.id)->geometry().topLeft(),
              QPoint(16 - room.left(), 16 - room.top()));
    EXPECT_EQ(m_layer->surface(m_clock.id)->accessibleName(), "Clock");
}

TEST_F(WidgetsLayerTest, ShortPressIsNoDrag)
{
    QSignalSpy saved(&m_widgets.store(), &WidgetStore::widgetsChanged);
    // Qt delivers whole-point pointer positions: 7 across and 5 × 5 diagonally stay under 8.
    dragBy(m_clock.id, QPointF(7, 0));
    dragBy(m_clock.id, QPointF(5, -5));
    EXPECT_FALSE(m_layer->drag().has_value());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(m_widgets.store().widget(m_clock.id)->positions.isEmpty());
}

TEST_F(WidgetsLayerTest, DragFollowsThePointerThenSavesTheNearestClearGridSpot)
{
    QWidget *surface = m_layer->surface(m_clock.id);
    const QPoint before = surface->pos();
    const QPointF start = surface->mapToGlobal(QPointF(50, 50));
    mouse(QEvent::MouseButtonPress, surface, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, surface, start + QPointF(30, 4), Qt::LeftButton);
    ASSERT_TRUE(m_layer->drag().has_value());
    EXPECT_EQ(m_layer->drag()->translation, QSizeF(30, 4));
    EXPECT_EQ(surface->pos(), before + QPoint(30, 4));
    // Onto the note: the widget lands on a grid spot 8 points clear of it.
    mouse(QEvent::MouseMove, surface, start + QPointF(350, 10), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, surface, start + QPointF(350, 10), Qt::NoButton);
    EXPECT_FALSE(m_layer->drag().has_value());
    const WidgetPosition saved =
        m_widgets.store().widget(m_clock.id)->positions.value(kLayerDisplay);
    EXPECT_EQ(std::fmod(saved.left, 16), 0);
    EXPECT_EQ(std::fmod(saved.top, 16), 0);
    const QRectF landed(saved.left, saved.top, 200, 100);
    EXPECT_FALSE(landed.adjusted(-8, -8, 8, 8).intersects(m_frames.value(m_note.id)));
}

TEST_F(WidgetsLayerTest, DragBackOntoItsOwnSpotSavesNothingNew)
{
    m_widgets.store().setPosition(m_clock.id, kLayerDisplay, 16, 16);
    QSignalSpy saved(&m_widgets.store(), &WidgetStore::widgetsChanged);
    dragBy(m_clock.id, QPointF(7, -5)); // a drag of 8.6 points, back to (16, 16) on the grid
    EXPECT_EQ(saved.count(), 0);
}

TEST_F(WidgetsLayerTest, MoveToTopRightTakesTheNearestFittingColumn)
{
    m_placement.bounds = QRectF(0, 0, 1010, 600); // 1010 − 200 is no multiple of 16
    m_layer->setLayout(m_placement, m_frames, kLayerDisplay);
    std::unique_ptr<QMenu> menu(m_layer->contextMenu(m_clock.id));
    layerMenuItem(menu.get(), "Move/Top Right")->trigger();
    const WidgetPosition saved =
        m_widgets.store().widget(m_clock.id)->positions.value(kLayerDisplay);
    EXPECT_EQ(saved.left, 800);
    EXPECT_EQ(saved.top, 0);
}

TEST_F(WidgetsLayerTest, ResizeMenuTicksTheCurrentSize)
{
    std::unique_ptr<QMenu> menu(m_layer->contextMenu(m_clock.id));
    QAction *medium = layerMenuItem(menu.get(), "Resize/Medium");
    ASSERT_NE(medium, nullptr);
    EXPECT_TRUE(medium->isChecked());
    EXPECT_FALSE(layerMenuItem(menu.get(), "Resize/Large")->isChecked());
    QSignalSpy saved(&m_widgets.store(), &WidgetStore::widgetsChanged);
    medium->trigger();
    EXPECT_EQ(saved.count(), 0);
    layerMenuItem(menu.get(), "Resize/Large")->trigger();
    EXPECT_EQ(m_widgets.store().widget(m_clock.id)->size, WidgetSize::Large);
}

class LayerGallery final : public WidgetGalleryShowing
{
public:
    void showGallery() override { ++shown; }
    int shown = 0;
};

TEST_F(WidgetsLayerTest, RemoveAndAddItems)
{
    DesktopWidget photo = layerWidget(WidgetKind::Photo);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString file = QDir::temp().filePath(QStringLiteral("brivel-layer-photo.png"));
    ASSERT_TRUE(picture.save(file));
    photo.photoBookmark = file.toUtf8();
    m_widgets.store().add(photo);
    m_frames.insert(photo.id, QRectF(16, 300, 200, 100));
    m_layer->setLayout(m_placement, m_frames, kLayerDisplay);
    ASSERT_FALSE(m_widgets.get()->photoImage(photo).isNull());

    std::unique_ptr<QMenu> clockMenu(m_layer->contextMenu(m_clock.id));
    EXPECT_NE(layerMenuItem(clockMenu.get(), "Remove Clock Widget"), nullptr);
    LayerGallery gallery;
    m_widgets.get()->setGallery(&gallery);
    layerMenuItem(clockMenu.get(), QString::fromUtf8("Add Widget\u2026"))->trigger();
    EXPECT_EQ(gallery.shown, 1);

    std::unique_ptr<QMenu> photoMenu(m_layer->contextMenu(photo.id));
    QFile::remove(file);
    layerMenuItem(photoMenu.get(), "Remove Photo Widget")->trigger();
    EXPECT_FALSE(m_widgets.store().widget(photo.id).has_value());
    // The cached picture went with it: the file is gone, so nothing is found any more.
    EXPECT_TRUE(m_widgets.get()->photoImage(photo).isNull());
}

TEST_F(WidgetsLayerTest, OnlyGlassTakesTheWallpaperUnderItsBodyAgainWhenMovedOrTheWallpaperChanged)
{
    // Room for backdrops taken on the event loop's next turn, which must not be taken.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QTest::qWait(1);
    };
    DesktopStyle solid = DesktopStyle::standard();
    solid.widgetMaterial = WidgetMaterial::Solid;
    m_layer->setStyle(solid);
    QList<QRectF> asked;
    m_layer->setBackdropSource([&](const QRectF &area) {
        asked.append(area);
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        return image;
    });
    settle();
    EXPECT_TRUE(asked.isEmpty()) << "a solid surface blurs nothing";
    EXPECT_TRUE(m_layer->surface(m_clock.id)->backdrop().isNull());

    DesktopStyle glass = DesktopStyle::standard();
    glass.widgetMaterial = WidgetMaterial::Glass;
    m_layer->setStyle(glass);
    EXPECT_TRUE(asked.isEmpty()) << "taken from the event loop, not while the window is built";
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() >= 2; }, 2000));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked.contains(QRectF(16, 16, 200, 100)));
    EXPECT_EQ(m_layer->surface(m_clock.id)->backdrop().pixelColor(4, 4), QColor(Qt::green));

    // Placing the same frames again takes nothing; a moved widget takes its new place alone.
    asked.clear();
    m_layer->setLayout(m_placement, m_frames, kLayerDisplay);
    settle();
    EXPECT_TRUE(asked.isEmpty());
    m_frames[m_clock.id] = QRectF(16, 300, 200, 100);
    m_layer->setLayout(m_placement, m_frames, kLayerDisplay);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 2000));
    EXPECT_EQ(asked, QList<QRectF>{QRectF(16, 300, 200, 100)});

    // A drag takes nothing until the widget lands.
    asked.clear();
    QWidget *surface = m_layer->surface(m_note.id);
    const QPointF start = surface->mapToGlobal(QPointF(50, 50));
    mouse(QEvent::MouseButtonPress, surface, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, surface, start + QPointF(40, 40), Qt::LeftButton);
    mouse(QEvent::MouseMove, surface, start + QPointF(80, 80), Qt::LeftButton);
    settle();
    EXPECT_TRUE(asked.isEmpty());

    // A new wallpaper reaches every glass surface, the dragged one once it lands.
    m_layer->wallpaperChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 2000));
    EXPECT_EQ(asked, QList<QRectF>{QRectF(16, 300, 200, 100)});
}

TEST_F(WidgetsLayerTest, ABackdropIsTheWallpaperUnderTheAreaScaledDown)
{
    QWidget window;
    window.resize(400, 200);
    QLabel wallpaper(&window);
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    wallpaper.setPixmap(QPixmap::fromImage(picture));
    wallpaper.setGeometry(0, 0, 400, 200);
    QWidget layer(&window);
    layer.setGeometry(0, 0, 400, 200);

    const QImage backdrop = DesktopWidgetsLayer::backdropOf(wallpaper, layer,
                                                            QRectF(100, 50, 200, 100));
    EXPECT_EQ(backdrop.size(), QSize(100, 50));
    EXPECT_EQ(backdrop.pixelColor(10, 25), QColor(Qt::red));
    EXPECT_EQ(backdrop.pixelColor(90, 25), QColor(Qt::blue));
    // Past the wallpaper's edge it stays clear.
    const QImage past = DesktopWidgetsLayer::backdropOf(wallpaper, layer,
                                                        QRectF(300, 50, 200, 100));
    EXPECT_EQ(past.pixelColor(25, 25), QColor(Qt::blue));
    EXPECT_EQ(past.pixelColor(75, 25).alpha(), 0);
}

} // namespace
} // namespace brivel
