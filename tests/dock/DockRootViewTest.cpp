// SPDX-License-Identifier: MIT
#include "dock/view/DockRootView.h"

#include "dock/DockModelRig.h"
#include "dock/ViewPixels.h"
#include "dock/model/DockPresentation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/view/DockTileState.h"
#include "look/DesktopStyle.h"
#include "recipe/ThemeArtwork.h"
#include "look/AppSymbolSet.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolRequesting.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/PaintCounter.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;

namespace brivel::test {
namespace {

/// A bottom Dock of three pinned apps and the Trash on a canvas of 600 × 150 points.
class DockRootViewTest : public TestHomeTest
{
protected:
    void SetUp() override
    {
        DockPinList pins;
        for (const char *name : {"alpha", "beta", "gamma"}) {
            const QString id = QString::fromLatin1(name);
            pins.apps.append(dockRigAppPin(rig.writeEntry(id, id), id));
        }
        model = rig.makeModel(pins);
        presentation.setShown(true);
        makeView();
    }

    void makeView(DockOrientation orientation = DockOrientation::Bottom)
    {
        view.reset();
        model->setOrientation(orientation);
        const bool vertical = orientation != DockOrientation::Bottom;
        view = std::make_unique<DockRootView>(*model, presentation, clock, sleeper);
        view->resize(vertical ? QSize(150, 600) : QSize(600, 150));
        view->refresh();
    }

    QImage grab(double ratio)
    {
        return paintedView(view->size(), ratio,
                           [this](QPainter &painter) { view->render(painter); });
    }

    void mouse(QEvent::Type type, const QPointF &point, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &event);
    }

    const DockView::Cell &cell(int index) const { return view->rowLayout().cells.at(index); }

    DockModelRig rig{m_home.root()};
    FakeClock clock;
    FakeSleeper sleeper{&clock};
    DockPresentation presentation;
    std::unique_ptr<DockModel> model;
    std::unique_ptr<DockRootView> view;
};

TEST_F(DockRootViewTest, TheRowStandsOnTheEdgeAndItsFramesReachTheModel)
{
    const DockView::Layout &layout = view->rowLayout();
    ASSERT_GE(layout.cells.size(), 4); // three apps, the Trash and what the model adds
    // No band size: 0.04 t between the row and the bottom, centred along.
    const double t = model->metrics().tileSize;
    EXPECT_NEAR(layout.row.bottom(), 150 - 0.04 * t, 1e-9);
    EXPECT_NEAR(layout.row.center().x(), 300, 1e-9);
    EXPECT_EQ(model->tileFrames(), layout.tileFrames());
    EXPECT_EQ(presentation.shelfFrame, layout.row);

    // A change that leaves the frames alone stores nothing new.
    model->setTileFrames({});
    view->refresh();
    EXPECT_TRUE(model->tileFrames().isEmpty());
}

TEST_F(DockRootViewTest, SeparatorAndTilesAreDrawnWhereTheFramesSay)
{
    for (const DockOrientation orientation : {DockOrientation::Bottom, DockOrientation::Left}) {
        makeView(orientation);
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << int(orientation) << " @" << ratio);
            const QImage image = grab(ratio);
            const DockView::Layout &layout = view->rowLayout();
            // The separator's line differs from the shelf just beside it.
            const QPointF line = layout.separatorBox.center();
            const QPointF beside =
                line + (orientation == DockOrientation::Bottom ? QPointF(4, 0) : QPointF(0, 4));
            EXPECT_NE(viewPixel(image, line.x(), line.y()),
                      viewPixel(image, beside.x(), beside.y()));
            // Each tile's icon fills the middle of its icon square.
            DockTileView tile;
            tile.metrics = model->metrics();
            tile.orientation = orientation;
            for (const DockView::Cell &cell : layout.cells) {
                const QPointF middle = tile.layout(cell.frame()).iconSquare.center();
                EXPECT_EQ(viewPixel(image, middle.x(), middle.y()).alpha(), 255)
                    << cell.tile.id.toStdString();
            }
            // Away from the row: nothing.
            const QPointF away = orientation == DockOrientation::Bottom ? QPointF(5, 5)
                                                                        : QPointF(140, 5);
            EXPECT_EQ(viewPixel(image, away.x(), away.y()).alpha(), 0);
        }
    }
}

TEST_F(DockRootViewTest, ANewStyleRedrawsTheKeptShelf)
{
    const QRectF shelf = view->rowLayout().shelf;
    const QPointF end(shelf.left() + 4, shelf.center().y()); // the padding before the first tile
    const QColor glass = viewPixel(grab(2), end.x(), end.y());
    DesktopStyle style = rig.appearance.style();
    style.dock.shelf = DockShelf::Wood;
    rig.appearance.setStyle(style);
    EXPECT_NE(viewPixel(grab(2), end.x(), end.y()), glass);
}

TEST_F(DockRootViewTest, TheFirstWorldOverTheStartingLookShowsItsObjectsAtOnce)
{
    // The app appearing, not a change of look: no tile fades from the starting look's picture
    // to the world's, which would redraw the row at every frame for as long.
    QImage object(64, 64, QImage::Format_RGBA8888_Premultiplied);
    object.fill(Qt::red);
    const auto world = [&](bool reveals) {
        auto symbols = std::make_shared<AppSymbolSet>();
        symbols->recipeID = QString(64, u'a');
        for (const char *name : {"alpha", "beta", "gamma"})
            symbols->appImages.insert(QString::fromLatin1(name), PaintedImage(object));
        DesktopStyle style = DesktopStyle::standard();
        style.worldID = symbols->recipeID;
        style.dock.appIcons.style = DockAppIconStyle::Painted;
        style.appSymbols = symbols;
        rig.appearance.apply(style, reveals);
    };
    const auto animating = [&] {
        int count = 0;
        for (int i = 0; i < 3; ++i)
            count += view->tileState(DockView::Section::Apps, cell(i).tile.id)->isAnimating();
        return count;
    };
    EXPECT_EQ(animating(), 0); // the starting look's icons, drawn
    world(false);
    EXPECT_EQ(animating(), 0);

    // A world revealed as new is a change the user watches come in.
    rig.appearance.apply(DesktopStyle::standard(), false);
    animating(); // drawn
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(animating(), 0);
    world(true);
    EXPECT_EQ(animating(), 3);
}

class RootViewLamp final : public DockLightProviding
{
public:
    QImage unlit, lit;
    bool isOn = false;
    DockLightLook shown;

    // The pictures read again from their files: the same pixels under new handles.
    void read()
    {
        shown.unlit = PaintedImage(unlit);
        shown.lit = PaintedImage(lit);
        shown.isOn = isOn;
        Q_EMIT changed();
    }
    std::optional<DockLightLook> look(const QString &objectKey, const QString &) const override
    {
        if (objectKey != QLatin1String("beta"))
            return std::nullopt;
        return shown;
    }
};

TEST_F(DockRootViewTest, ALightReadAgainRedrawsTheDockOnlyWhenWhatItDrawsChanged)
{
    RootViewLamp lamp;
    lamp.unlit = QImage(64, 64, QImage::Format_RGBA8888_Premultiplied);
    lamp.unlit.fill(Qt::darkBlue);
    lamp.lit = lamp.unlit.copy();
    lamp.lit.fill(Qt::yellow);
    lamp.read();
    model->setLights(&lamp);
    auto symbols = std::make_shared<AppSymbolSet>();
    symbols->recipeID = QString(64, u'a');
    for (const char *name : {"alpha", "beta", "gamma"})
        symbols->appImages.insert(QString::fromLatin1(name), PaintedImage(lamp.unlit));
    DesktopStyle style = DesktopStyle::standard();
    style.worldID = symbols->recipeID;
    style.dock.appIcons.style = DockAppIconStyle::Painted;
    style.appSymbols = symbols;
    rig.appearance.apply(style, false);
    PaintCounter counter;
    view->installEventFilter(&counter);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QTest::qWait(50);

    counter.paints = 0;
    lamp.read();
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 0);

    lamp.isOn = true;
    lamp.read();
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000));
}

TEST_F(DockRootViewTest, TheShelfFrameIsReportedOnlyWhenItChanges)
{
    QList<QRectF> reported;
    presentation.onShelfFrameChange = [&reported](const QRectF &frame) { reported.append(frame); };
    view->refresh();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_TRUE(reported.isEmpty()) << "first shown at the recorded frame";
    view->resize(700, 150);
    QCoreApplication::processEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), view->rowLayout().row);
    EXPECT_EQ(presentation.shelfFrame, view->rowLayout().row);
}

TEST_F(DockRootViewTest, EnvironmentAndMagnificationFollowTheModelAndReduceMotion)
{
    EXPECT_TRUE(std::isinf(view->renderContext().dockScreenWidth));
    model->setScreenFrames(DockModel::ScreenFrames{{0, 0, 1440, 900}, {0, 0, 1440, 880}});
    EXPECT_EQ(view->renderContext().dockScreenWidth, 1440);

    rig.sizes->changeMagnifies(true);
    ASSERT_TRUE(rig.sizes->effectiveMagnifies());
    EXPECT_EQ(view->inputs().magnifiedSize, rig.sizes->values().magnifiedSize);
    view->setReduceMotion(true);
    EXPECT_FALSE(view->inputs().magnifiedSize);
    EXPECT_TRUE(view->renderContext().reduceMotion);
    view->setReduceMotion(false);
    rig.sizes->changeMagnifies(false);
    EXPECT_FALSE(view->inputs().magnifiedSize);
}

TEST_F(DockRootViewTest, ThePointerMagnifiesAndReportsItsPresence)
{
    rig.sizes->changeMagnifies(true);
    QList<bool> inside;
    presentation.onPointerInside = [&inside](bool in) { inside.append(in); };
    const QPointF over = cell(1).frame().center();
    view->pointerMoved(over);
    view->pointerMoved(over + QPointF(1, 0));
    EXPECT_NEAR(view->magnification(cell(1).tile.id),
                rig.sizes->values().magnifiedSize / model->metrics().tileSize, 0.01);
    EXPECT_TRUE(view->tileState(DockView::Section::Apps, cell(1).tile.id)->isHovering());

    view->pointerMoved(QPointF(5, 5)); // above the row: left it
    EXPECT_EQ(inside, (QList<bool>{true, false}));
    EXPECT_FALSE(view->tileState(DockView::Section::Apps, cell(1).tile.id)->isHovering());
    EXPECT_GT(view->magnification(cell(1).tile.id), 1);
    clock.advance(180ms);
    EXPECT_EQ(view->magnification(cell(1).tile.id), 1);
}

TEST_F(DockRootViewTest, TheDrawnRegionKeepsToTheShelfTilesAndLabelsAndFollowsTheMagnification)
{
    QList<QRegion> reported;
    QObject::connect(view.get(), &DockRootView::drawnRegionChanged,
                     [&reported](const QRegion &region) { reported.append(region); });
    const auto paint = [this] {
        view->repaint();
        QCoreApplication::processEvents();
    };
    view->show();
    paint();
    ASSERT_FALSE(reported.isEmpty());
    const QRect shelf = view->rowLayout().shelf.toAlignedRect();
    const QRegion atRest = view->drawnRegion();
    EXPECT_EQ(reported.last(), atRest);
    EXPECT_TRUE(atRest.contains(shelf));
    for (const DockView::Cell &tile : view->rowLayout().cells)
        EXPECT_TRUE(atRest.contains(tile.frame().center().toPoint())) << tile.tile.id.toStdString();
    EXPECT_FALSE(atRest.contains(QPoint(5, 5))) << "the room above the shelf is left out";
    const qsizetype reports = reported.size();
    paint();
    EXPECT_EQ(reported.size(), reports) << "an unchanged region is not reported again";

    // A magnified tile and its label reach into the room above.
    rig.sizes->changeMagnifies(true);
    const QPointF over = cell(1).frame().center();
    view->pointerMoved(over);
    view->pointerMoved(over + QPointF(1, 0));
    clock.advance(1s);
    paint();
    const QRegion magnified = view->drawnRegion();
    EXPECT_GT(magnified.boundingRect().height(), atRest.boundingRect().height());
    EXPECT_EQ(reported.last(), magnified);

    // Without shadows the region holds the shelf itself and the icons, nothing around them.
    view->setRegionIncludesShadows(false);
    view->pointerMoved(QPointF(5, 5));
    clock.advance(1s);
    paint();
    EXPECT_TRUE(view->drawnRegion().contains(shelf));
    EXPECT_FALSE(view->drawnRegion().contains(QPoint(shelf.center().x(), shelf.top() - 2)));

    // A hidden Dock draws nowhere.
    presentation.setShown(false);
    clock.advance(1s);
    paint();
    EXPECT_TRUE(view->drawnRegion().isEmpty());
}

TEST_F(DockRootViewTest, WithoutACompositorAMagnifiedIconAndItsLabelAreShapedByTheirPixels)
{
    // A Trash icon that is mostly clear: a dot in the middle of its square.
    QImage dot(128, 128, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 30, 30));
        painter.drawEllipse(QPointF(64, 64), 20, 20);
    }
    rig.workspace.namedIcons.insert(QStringLiteral("user-trash"), dot);
    rig.sizes->changeMagnifies(true);
    makeView();
    view->setRegionIncludesShadows(false);
    view->show();
    const DockView::Cell &trash = view->rowLayout().cells.last();
    ASSERT_TRUE(trash.tile.trash());
    view->pointerMoved(trash.frame().center());
    view->pointerMoved(trash.frame().center() + QPointF(0, 1));
    clock.advance(1s);
    view->repaint();
    QCoreApplication::processEvents();

    const QRegion region = view->drawnRegion();
    const QRect shelf = view->rowLayout().shelf.toAlignedRect();
    const int x = int(trash.frame().center().x());
    EXPECT_TRUE(region.contains(shelf));
    EXPECT_TRUE(region.contains(QPoint(x, shelf.top() - 15))) << "the dot rises above the shelf";
    EXPECT_FALSE(region.contains(QPoint(x + 45, shelf.top() - 5)))
        << "the clear part of the magnified square would show black";
    bool labelShown = false;
    for (int y = shelf.top() - 40; y >= 0 && !labelShown; --y)
        labelShown = region.contains(QPoint(x, y));
    EXPECT_TRUE(labelShown) << "the label above the magnified icon is part of the shape";
}

// Without a compositor clear pixels inside the window's shape show black, and pixels outside it
// take no clicks: above the shelf the shape must keep to what the magnified tiles and the label
// draw, at every step of a sweep and at either display scale.
TEST_F(DockRootViewTest, WithoutACompositorTheShapeAboveTheShelfKeepsToWhatIsDrawn)
{
    rig.sizes->changeMagnifies(true);
    makeView();
    view->setRegionIncludesShadows(false);
    view->show();
    const QRectF row = view->rowLayout().row;
    const int shelfTop = int(std::floor(view->rowLayout().shelf.top()));
    for (const double ratio : {1.0, 2.0}) {
        for (double x = row.left() + 3; x < row.right(); x += 7) {
            SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", pointer at " << x);
            view->pointerMoved(QPointF(x, row.center().y()));
            // Twice: the first paint makes the pictures, the second finds its shapes in them.
            for (int pass = 0; pass < 2; ++pass) {
                const QImage image = grab(ratio);
                const QRegion region = view->drawnRegion();
                int clearInside = 0;
                int opaqueOutside = 0;
                for (int y = 0; y < shelfTop; ++y) {
                    for (int px = 0; px < view->width(); ++px) {
                        // The point's device pixels, averaged.
                        int alpha = 0;
                        for (int dy = 0; dy < int(ratio); ++dy) {
                            for (int dx = 0; dx < int(ratio); ++dx)
                                alpha += qAlpha(
                                    image.pixel(int(px * ratio) + dx, int(y * ratio) + dy));
                        }
                        alpha /= int(ratio * ratio);
                        if (region.contains(QPoint(px, y)))
                            clearInside += alpha < 48;
                        else
                            opaqueOutside += alpha > 230;
                    }
                }
                EXPECT_EQ(clearInside, 0) << "clear points in the shape would show black";
                EXPECT_EQ(opaqueOutside, 0) << "drawn points outside the shape would not show";
            }
        }
    }
}

// A badge that comes up after the Dock was shaped stands out of its tile's square, above the
// shelf: without a compositor the shape must take it in whole, not keep the tile's old outline.
TEST_F(DockRootViewTest, WithoutACompositorABadgeThatComesUpLaterIsShapedWhole)
{
    DockBadgeBoard board;
    model->setBadges(&board);
    view->refresh();
    view->setRegionIncludesShadows(false);
    view->show();
    const auto paint = [this] {
        view->repaint();
        QCoreApplication::processEvents();
    };
    paint();
    board.setBadges({{cell(1).tile.path.value_or(QString()), DockBadge{QStringLiteral("1")}}});
    QCoreApplication::processEvents();
    paint();

    const QImage image = grab(1);
    const QRegion region = view->drawnRegion();
    const QRectF square = cell(1).frame();
    int badgeAbove = 0;
    int opaqueOutside = 0;
    for (int y = 0; y < int(square.top()); ++y) {
        for (int x = 0; x < view->width(); ++x) {
            if (qAlpha(image.pixel(x, y)) <= 230)
                continue;
            badgeAbove += x > square.center().x();
            opaqueOutside += !region.contains(QPoint(x, y));
        }
    }
    ASSERT_GT(badgeAbove, 0) << "the badge stands out of the tile's square";
    EXPECT_EQ(opaqueOutside, 0) << "the badge is cut by the shape";
}

// The glow of an object being painted moves at every step of its phase, and each frame's shape
// is found ahead of its paint: without a compositor, the shape each paint ends with must keep to
// what that paint drew, step after step.
TEST_F(DockRootViewTest, WithoutACompositorAPaintingGlowIsShapedAtEveryStep)
{
    struct Requests : AppSymbolRequesting
    {
        void snapshotOrRequest(const PaintedApp &) override {}
        bool isPainting(const QString &) const override { return true; }
        const std::shared_ptr<AppSymbolActivity> &activity() const override { return shared; }
        std::shared_ptr<AppSymbolActivity> shared;
    } requests;
    FakeSleeper ticks;
    ticks.setHolding(true);
    requests.shared = std::make_shared<AppSymbolActivity>(&ticks);
    requests.shared->startPainting(QStringList{QStringLiteral("alpha")});
    rig.resolver.setSymbolRequests(&requests);
    rig.setAppIconStyle(DockAppIconStyle::Painted);
    rig.sizes->changeMagnifies(true);
    makeView();
    view->setRegionIncludesShadows(false);
    view->show();
    view->pointerMoved(cell(0).frame().center());
    clock.advance(1s); // magnified, and the glow faded in
    QTest::qWait(50);

    const int shelfTop = int(std::floor(view->rowLayout().shelf.top()));
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ticks.advance(AppSymbolActivity::tickInterval * 5);
        QTest::qWait(50); // the frame: its region told ahead, then its paint
        const QRegion region = view->drawnRegion();
        const QImage image = grab(1);
        int clearInside = 0;
        int opaqueOutside = 0;
        for (int y = 0; y < shelfTop; ++y) {
            for (int x = 0; x < view->width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                if (region.contains(QPoint(x, y)))
                    clearInside += alpha < 48;
                else
                    opaqueOutside += alpha > 230;
            }
        }
        EXPECT_EQ(clearInside, 0) << "clear points in the shape would show black";
        EXPECT_EQ(opaqueOutside, 0) << "drawn points outside the shape would not show";
    }
    rig.resolver.setSymbolRequests(nullptr);
}

/// The share of the device pixels of the rows above `bottom` (points) outside `skip` that
/// either picture draws where `image` strays from `reference`: a channel more than 24 outside
/// the range of the reference's 3 × 3 pixels around it, so that an edge drawn a fraction of a
/// pixel aside counts as the same.
double rootViewStrayShare(const QImage &image, const QImage &reference, int bottom,
                          const QRegion &skip)
{
    const double ratio = image.devicePixelRatio();
    qint64 compared = 0;
    qint64 stray = 0;
    for (int y = 0; y < int(bottom * ratio); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            if (skip.contains(QPoint(int(x / ratio), int(y / ratio)))
                || (qAlpha(a) == 0 && qAlpha(reference.pixel(x, y)) == 0))
                continue;
            ++compared;
            const int channels[] = {qRed(a), qGreen(a), qBlue(a), qAlpha(a)};
            for (int c = 0; c < 4; ++c) {
                int low = 255;
                int high = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint at(std::clamp(x + dx, 0, image.width() - 1),
                                        std::clamp(y + dy, 0, image.height() - 1));
                        const QRgb b = reference.pixel(at);
                        const int value = c == 0   ? qRed(b)
                                          : c == 1 ? qGreen(b)
                                          : c == 2 ? qBlue(b)
                                                   : qAlpha(b);
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                }
                if (channels[c] < low - 24 || channels[c] > high + 24) {
                    ++stray;
                    break;
                }
            }
        }
    }
    return double(stray) / double(std::max<qint64>(compared, 1));
}

TEST_F(DockRootViewTest, AMagnifiedRowLooksAsItsTilesDrawnEachAtItsOwnSize)
{
    // A painted world's look: icons in gilded frames and a painted folder, whose strokes and
    // gradients the row draws from pictures while the pointer magnifies it.
    DesktopStyle style = DesktopStyle::standard();
    style.artwork = std::make_shared<const ThemeArtwork>(
        QStringLiteral("art"), QImage(), QMap<IconCategory, QImage>{}, ArtAnalysis{});
    auto scenes = std::make_shared<SceneVignetteSet>();
    QImage vignette(64, 64, QImage::Format_RGB32);
    vignette.fill(QColor(40, 120, 200));
    scenes->images.append(vignette);
    style.sceneFolders = scenes;
    style.dock.iconFrame = DockIconFrame::Gilded;
    rig.appearance.setStyle(style);
    view.reset();
    DockPinList pins;
    for (const char *name : {"alpha", "beta"}) {
        const QString id = QString::fromLatin1(name);
        pins.apps.append(dockRigAppPin(rig.writeEntry(id, id), id));
    }
    const QString folder = m_home.root() + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    pins.folders.append(dockRigFolderPin(folder));
    model = rig.makeModel(pins);
    rig.sizes->changeMagnifies(true);
    makeView();

    // The same tiles, each drawn by itself at its factor, smaller under larger, without labels.
    const auto drawnDirectly = [&](QPainter &painter, QRegion &labels) {
        QList<std::pair<double, DockTileView>> tiles;
        for (const DockView::Cell &c : view->rowLayout().cells) {
            DockTileView tile = DockView::tileView(view->inputs(), view->renderContext(), c,
                                                   view->inputs().icon(c.tile),
                                                   view->magnification(c.tile.id), {});
            tile.motion = view->tileState(c.section, c.tile.id)->motion();
            const QRectF rect = view->drawnFrame(c.tile.id);
            if (tile.showsLabelTag())
                labels += tile.layout(rect).label.adjusted(-10, -10, 10, 10).toAlignedRect();
            tile.showsLabel = false;
            tile.motion.isHovering = false;
            tiles.append({view->magnification(c.tile.id), tile});
        }
        std::stable_sort(tiles.begin(), tiles.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto &[factor, tile] : tiles) {
            for (const DockView::Cell &c : view->rowLayout().cells) {
                if (c.tile.id == tile.tile.id)
                    tile.paint(painter, view->drawnFrame(c.tile.id));
            }
        }
    };
    // Above what the row draws at rest only magnified tiles and their labels are drawn.
    const QImage rest = grab(1);
    int above = 0;
    while (above < rest.height()
           && std::all_of(&rest.constScanLine(above)[0],
                          &rest.constScanLine(above)[rest.width() * 4],
                          [](uchar byte) { return byte == 0; }))
        ++above;
    const auto expectAsDrawnDirectly = [&](const char *when) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << when << ", display scale " << ratio);
            const QImage drawn = grab(ratio);
            QRegion labels;
            const QImage reference = paintedView(
                view->size(), ratio, [&](QPainter &painter) { drawnDirectly(painter, labels); });
            const double stray = rootViewStrayShare(drawn, reference, above, labels);
            // What strays is the edges and fine strokes that scaling softens.
            EXPECT_LT(stray, 0.035);
        }
    };

    const DockView::Cell &app = cell(1);
    const DockView::Cell &projects = view->rowLayout().cells.at(2);
    ASSERT_TRUE(projects.tile.folder());
    for (const QPointF &at :
         {app.frame().center() + QPointF(7, 0),
          (app.frame().center() + projects.frame().center()) / 2, projects.frame().center()}) {
        view->pointerMoved(at);
        view->pointerMoved(at + QPointF(0, 1));
        ASSERT_GT(view->magnification(app.tile.id), 1);
        expectAsDrawnDirectly("hovered");
    }
    // A new look while the pointer stays shows at once in the magnified tiles.
    const QImage framed = grab(1).copy(0, 0, rest.width(), above);
    style.dock.iconFrame = DockIconFrame::None;
    rig.appearance.setStyle(style);
    EXPECT_NE(grab(1).copy(0, 0, rest.width(), above), framed);
    expectAsDrawnDirectly("after a new style");

    // Once the pointer left and the tiles are back at their size, the row is drawn as a row the
    // pointer never magnified.
    view->pointerMoved(QPointF(5, 5));
    clock.advance(1s);
    const QImage left = grab(1);
    makeView();
    EXPECT_EQ(left, grab(1));
}

TEST_F(DockRootViewTest, HidingSlidesABottomDockByItsBandThicknessOrFadesUnderReduceMotion)
{
    const double d = model->metrics().bandThickness();
    EXPECT_EQ(DockRootView::restingPlacement(false, false, true, DockOrientation::Bottom, d),
              (DockRootView::Placement{QPointF(0, d), 0}));
    EXPECT_EQ(DockRootView::restingPlacement(false, false, true, DockOrientation::Left, d),
              (DockRootView::Placement{QPointF(-d, 0), 0}));
    EXPECT_EQ(DockRootView::restingPlacement(false, false, false, DockOrientation::Bottom, d),
              (DockRootView::Placement{QPointF(), 0}));
    EXPECT_EQ(DockRootView::restingPlacement(false, true, true, DockOrientation::Bottom, d),
              (DockRootView::Placement{QPointF(), 0}));

    presentation.setShown(true);
    clock.advance(1s);
    EXPECT_EQ(view->placement(), (DockRootView::Placement{QPointF(), 1}));
    presentation.setShown(false);
    clock.advance(100ms);
    const DockRootView::Placement midway = view->placement();
    EXPECT_GT(midway.offset.y(), 0);
    EXPECT_LT(midway.offset.y(), d);
    clock.advance(1s);
    EXPECT_NEAR(view->placement().offset.y(), d, 1e-9);
    EXPECT_EQ(view->placement().opacity, 0);

    view->setReduceMotion(true);
    presentation.setShown(true);
    clock.advance(75ms);
    const DockRootView::Placement fading = view->placement();
    EXPECT_EQ(fading.offset, QPointF());
    EXPECT_GT(fading.opacity, 0.5); // an ease-out is past half at half time
    EXPECT_LT(fading.opacity, 1);
    clock.advance(75ms);
    EXPECT_EQ(view->placement(), (DockRootView::Placement{QPointF(), 1}));
}

TEST_F(DockRootViewTest, AShownDockComesToRestOnceWhatIsLeftOfItsSpringCannotBeSeen)
{
    presentation.setShown(false);
    clock.advance(1s);
    const double d = model->metrics().bandThickness();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return view->placement() == DockRootView::Placement{QPointF(0, d), 0};
        },
        2000))
        << "the hidden Dock never came to rest";
    presentation.setShown(true);
    // Past the last visible step of the spring, but short of where it would settle by itself: the
    // next frame puts the Dock at rest instead of repainting the band with the same pixels.
    clock.advance(300ms);
    const DockRootView::Placement nearlyThere = view->placement();
    EXPECT_NE(nearlyThere, (DockRootView::Placement{QPointF(), 1}));
    EXPECT_LT(std::abs(nearlyThere.offset.y()), 0.25);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return view->placement() == DockRootView::Placement{QPointF(), 1};
        },
        2000))
        << "the next frame left the Dock short of rest";
}

TEST_F(DockRootViewTest, EdgePaddingFollowsTheBandAndShowcase)
{
    const double t = model->metrics().tileSize;
    EXPECT_NEAR(DockRootView::edgePadding(model->metrics(), model->bandSize()), 0.04 * t, 1e-9);
    model->setBand(QSizeF(500, 70));
    EXPECT_EQ(DockRootView::edgePadding(model->metrics(), model->bandSize()), 0);
    // In showcase, a fourteenth of the core's hundredth, band or not.
    const DockMetrics showcase{50, true, true};
    EXPECT_NEAR(DockRootView::edgePadding(showcase, QSizeF(500, 70)), 1.2 * 50 * 0.01 / 0.14, 1e-9);
    EXPECT_NEAR(DockRootView::edgePadding(showcase, std::nullopt), 1.2 * 50 * 0.01 / 0.14, 1e-9);
    EXPECT_EQ(DockRootView::rowOrigin({600, 150}, {500, 70}, DockOrientation::Right, 3),
              QPointF(600 - 3 - 500, 40));
}

TEST_F(DockRootViewTest, ReservedInsetsAreReportedOnChangeOnly)
{
    QList<std::optional<EdgeInsets>> reported;
    model->callbacks().onReservedInsets = [&reported](std::optional<EdgeInsets> insets) {
        reported.append(insets);
    };
    view->refresh();
    EXPECT_TRUE(reported.isEmpty());
    model->setOrientation(DockOrientation::Left); // the inset moves to the leading edge
    const std::optional<EdgeInsets> now = model->reservedInsets();
    ASSERT_TRUE(now);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(), now);
    view->refresh();
    EXPECT_EQ(reported.size(), 1);
}

TEST_F(DockRootViewTest, DraggingTheFirstAppPastTheSecondReordersThePins)
{
    QList<bool> inUse;
    model->callbacks().onInUseChange = [&inUse](bool active) { inUse.append(active); };
    const QPointF start = cell(0).frame().center();
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, start + QPointF(4, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(view->drag()) << "under 6 points no drag starts";
    mouse(QEvent::MouseMove, start + QPointF(50, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view->drag());
    EXPECT_EQ(view->rowLayout().cells[1].tile.label, QStringLiteral("alpha"));
    mouse(QEvent::MouseButtonRelease, start + QPointF(50, 0), Qt::LeftButton, Qt::NoButton);

    EXPECT_FALSE(view->drag());
    EXPECT_EQ(inUse, (QList<bool>{true, false})); // one change of the drag, then its end
    QStringList labels;
    for (const DockPin &pin : model->pins().apps)
        labels.append(pin.label);
    EXPECT_EQ(labels, QStringList({"beta", "alpha", "gamma"}));
    // The tiles spring from where they were drawn to their new slots.
    EXPECT_EQ(view->rowLayout().cells[1].tile.label, QStringLiteral("alpha"));
}

TEST_F(DockRootViewTest, NewTilesMoveTheOthersOnTheSpringButANewTileSizeSnaps)
{
    const QString beta = cell(1).tile.id;
    const QRectF before = cell(1).frame();
    DockPinList pins = model->pins();
    const QString delta = QStringLiteral("delta");
    pins.apps.prepend(dockRigAppPin(rig.writeEntry(delta, delta), delta));
    model->updatePins(pins);
    const QRectF after = view->rowLayout().tileFrames().value(beta);
    ASSERT_NE(after, before);
    EXPECT_EQ(view->drawnFrame(beta), before) << "drawn where it was";
    clock.advance(150ms);
    const QRectF midway = view->drawnFrame(beta);
    EXPECT_NE(midway, before);
    EXPECT_NE(midway, after);
    clock.advance(2s);
    EXPECT_EQ(view->drawnFrame(beta), after);

    rig.sizes->setIconSize(64);
    ASSERT_NE(model->metrics().tileSize, 48);
    EXPECT_EQ(view->drawnFrame(beta), view->rowLayout().tileFrames().value(beta));
}

TEST_F(DockRootViewTest, AClickOpensTheTileAndAStateLivesWhileTheTileStays)
{
    DockTileState *state = view->tileState(DockView::Section::Apps, cell(0).tile.id);
    ASSERT_NE(state, nullptr);
    const QPointF point = cell(0).frame().center();
    mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(rig.workspace.openedApplications.size(), 1);

    view->refresh();
    EXPECT_EQ(view->tileState(DockView::Section::Apps, cell(0).tile.id), state);
}

TEST_F(DockRootViewTest, EachTileIsAnAccessibleButtonNamedByItsLabel)
{
    QAccessibleInterface *dock = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(dock, nullptr);
    ASSERT_EQ(dock->childCount(), view->rowLayout().cells.size());
    QAccessibleInterface *first = dock->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::Button);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("alpha"));
    EXPECT_EQ(dock->child(0), first);
    EXPECT_EQ(dock->indexOfChild(dock->child(2)), 2);
    EXPECT_EQ(first->parent(), dock);
}

TEST_F(DockRootViewTest, AHeldLabelStaysUndrawnThroughRepaintsAndBadgeChanges)
{
    DockBadgeBoard board;
    model->setBadges(&board);
    view->refresh();
    PaintCounter counter;
    view->installEventFilter(&counter);
    view->show();
    const auto paint = [this] {
        view->repaint();
        QCoreApplication::processEvents();
    };
    paint();
    const DockView::Cell &tile = cell(1);
    const QString id = tile.tile.id;
    const QRectF frame = tile.frame();
    // Where the label stands: above the tile, clear of its badge and shadow.
    const QRect above = QRectF(frame.left(), frame.top() - 30, frame.width(), 18).toRect();
    const QRegion atRest = view->drawnRegion() & above;
    const QImage restPixels = grab(1).copy(above);
    const auto labelDrawn = [&] {
        paint();
        return (view->drawnRegion() & above) != atRest;
    };
    view->pointerMoved(frame.center());
    ASSERT_TRUE(labelDrawn());

    // Held, no hover, move or preview brings the label back, nor does a whole repaint.
    view->setLabelHeld(id, true);
    EXPECT_FALSE(labelDrawn());
    view->pointerMoved(frame.center() + QPointF(2, 0));
    view->setLabelPreviewID(id);
    view->update();
    EXPECT_FALSE(labelDrawn());

    // A badge change repaints the Dock by itself, and the label stays away.
    QCoreApplication::processEvents();
    counter.paints = 0;
    board.setBadges({{QStringLiteral("/apps/beta"), DockBadge{QStringLiteral("3")}}});
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0) << "the badge change was not drawn";
    EXPECT_EQ(view->drawnRegion() & above, atRest);
    EXPECT_EQ(grab(1).copy(above), restPixels);

    // Let go, the previewed label shows again.
    view->setLabelHeld(id, false);
    EXPECT_TRUE(labelDrawn());
}

} // namespace
} // namespace brivel::test
