// SPDX-License-Identifier: MIT
#include "LibraryReplaceFakes.h"
#include "LibraryWindowFixture.h"

#include "foundation/Preferences.h"
#include "library/LibraryBrowserModel.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/window/LibraryDeleteConfirmation.h"
#include "library/window/LibraryDetailPanel.h"
#include "library/window/LibraryLargePreview.h"
#include "library/window/LibraryView.h"
#include "library/window/LibraryWindowController.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LibraryWindowTest : public test::LibraryWindowFixture
{
protected:
    LibraryWindowController &controller(std::optional<QRectF> area = QRectF(0, 0, 1920, 1080))
    {
        m_controller = std::make_unique<LibraryWindowController>(m_thumbnailer, m_defaults);
        m_controller->setScreenArea([area](QWidget *) { return area; });
        return *m_controller;
    }
    LibraryView &show(ArtLibraryKeeper &keeper)
    {
        m_controller->show(keeper, LibraryActions{}, m_replacer, nullptr);
        return *m_controller->window();
    }
    QList<LibraryItem> smallLibrary() const
    {
        return {piece("wall", LibraryItemKind::Wallpaper, 0),
                piece("mail", LibraryItemKind::DockObject, 1),
                piece("notes", LibraryItemKind::DockObject, 2),
                piece("folder", LibraryItemKind::ScenePainting, 3)};
    }

    Preferences m_defaults{m_home.configHome() + "/Brivel/defaults.json"};
    LibraryReplaceSettings m_replaceSettings{m_defaults};
    test::FakeReplaceConfirmer m_confirmer;
    LibraryReplacer m_replacer{m_replaceSettings, m_confirmer};
    std::unique_ptr<LibraryWindowController> m_controller;
};

TEST_F(LibraryWindowTest, ShowingTwiceKeepsOneWindowAndClosingKeepsItsState)
{
    ArtLibraryKeeper &keeper = library(smallLibrary());
    controller();
    LibraryView &first = show(keeper);
    EXPECT_EQ(first.windowTitle(), "Library");
    LibraryBrowserModel &model = *m_controller->model();
    model.setSection(LibrarySection::DockObjects);
    model.setWorld(QStringLiteral("w1"));
    model.setSearch("mail");
    model.setTileSize(200);
    first.close();
    EXPECT_FALSE(first.isVisible());

    LibraryView &second = show(keeper);
    EXPECT_EQ(&second, &first);
    EXPECT_TRUE(second.isVisible());
    EXPECT_EQ(m_controller->model(), &model);
    EXPECT_EQ(model.section(), LibrarySection::DockObjects);
    EXPECT_EQ(model.world(), std::optional<QString>("w1"));
    EXPECT_EQ(second.searchField()->text(), "mail");
    EXPECT_EQ(second.tileSizeSlider()->value(), 200);
}

TEST_F(LibraryWindowTest, TheFirstWindowFitsTheAreaAboveTheDock)
{
    struct Case
    {
        const char *name;
        std::optional<QRectF> area;
        QSize content;
        QSize minimum;
    };
    for (const Case &c :
         {Case{"small area", QRectF(0, 0, 900, 600), QSize(900, 600), QSize(900, 480)},
          Case{"large area", QRectF(0, 0, 1920, 1080), QSize(1180, 760), QSize(980, 480)},
          Case{"no area", std::nullopt, QSize(1180, 760), QSize(0, 0)}}) {
        SCOPED_TRACE(c.name);
        ArtLibraryKeeper &keeper = library({});
        controller(c.area);
        LibraryView &window = show(keeper);
        EXPECT_EQ(window.size(), c.content);
        EXPECT_EQ(window.minimumSize(), c.minimum);
        if (c.area) {
            // Centred as placed; the offscreen platform then adds a 2-point border around it.
            EXPECT_NEAR(QRectF(window.geometry()).center().x(), c.area->center().x(), 2);
            EXPECT_NEAR(QRectF(window.geometry()).center().y(), c.area->center().y(), 2);
        }
    }
}

TEST_F(LibraryWindowTest, TheFrameIsSavedRestoredAndFittedIntoASmallerArea)
{
    ArtLibraryKeeper &keeper = library({});
    controller();
    LibraryView &window = show(keeper);
    window.setGeometry(100, 80, 1000, 700);
    window.close();
    ASSERT_TRUE(m_defaults.data(LibraryWindowController::frameKey).has_value());

    controller();
    EXPECT_EQ(show(keeper).geometry(), QRect(100, 80, 1000, 700));

    controller(QRectF(0, 0, 900, 600));
    const QRect fitted = show(keeper).geometry();
    EXPECT_LE(fitted.width(), 900);
    EXPECT_LE(fitted.height(), 600);
    EXPECT_GE(fitted.left(), 0);
    EXPECT_GE(fitted.top(), 0);
}

TEST_F(LibraryWindowTest, TheSliderOffersTileSizesInStepsOfFour)
{
    ArtLibraryKeeper &keeper = library({});
    controller();
    LibraryView &window = show(keeper);
    QSlider *slider = window.tileSizeSlider();
    EXPECT_EQ(slider->value(), 168);
    QSet<int> offered;
    for (int value = slider->minimum(); value <= slider->maximum(); ++value) {
        slider->setValue(value);
        offered.insert(int(m_controller->model()->tileSize()));
    }
    QSet<int> steps;
    for (int size = 120; size <= 280; size += 4)
        steps.insert(size);
    EXPECT_EQ(offered, steps);
    EXPECT_EQ(LibraryGridView::columnCount(1000, 168), 5);
}

TEST_F(LibraryWindowTest, KeysMoveOpenAndCloseThePanelsOneAtATime)
{
    ArtLibraryKeeper &keeper = library(smallLibrary());
    controller();
    LibraryView &window = show(keeper);
    LibraryBrowserModel &model = *m_controller->model();
    QWidget *grid = window.grid();

    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_FALSE(model.isPreviewing());
    EXPECT_FALSE(model.selection());

    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(model.selection(), std::optional<QString>("wall"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(model.showsDetail());
    EXPECT_TRUE(model.isPreviewing());
    EXPECT_TRUE(window.showsDetailPanel());
    EXPECT_TRUE(window.showsLargePreview());
    EXPECT_EQ(window.detailPanel()->item()->id, "wall");

    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(model.isPreviewing());
    EXPECT_TRUE(model.showsDetail());
    EXPECT_FALSE(window.showsLargePreview());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(model.showsDetail());
    EXPECT_FALSE(window.showsDetailPanel());
    EXPECT_EQ(model.selection(), std::optional<QString>("wall"));
}

TEST_F(LibraryWindowTest, CtrlZRunsTheShownUndoOnce)
{
    ArtLibraryKeeper &keeper = library({});
    controller();
    LibraryView &window = show(keeper);
    EXPECT_FALSE(window.undoButton()->isVisibleTo(&window));

    int undone = 0;
    const auto maker = [&undone]() -> QCoro::Task<std::optional<LibraryReplacement>> {
        co_return LibraryReplacement{QStringLiteral("the wallpaper"),
                                     [&undone]() -> QCoro::Task<bool> {
                                         ++undone;
                                         co_return true;
                                     }};
    };
    QCoro::Task<bool> applying = m_replacer.apply(maker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.undoButton()->isVisibleTo(&window); }));
    EXPECT_EQ(window.undoButton()->text(), "Undo Replacing the wallpaper");

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Through the window system, where shortcuts are matched.
    QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return undone > 0; }, 2000));
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(window.undoButton()->isVisibleTo(&window));
}

TEST_F(LibraryWindowTest, ThePanelsDeleteAsksFirstAndADeletionClearsTheSelection)
{
    ArtLibraryKeeper &keeper = library(smallLibrary());
    controller();
    LibraryView &window = show(keeper);
    LibraryBrowserModel &model = *m_controller->model();
    model.setSelection(QStringLiteral("mail"));
    model.openDetail();
    window.detailPanel()->deleteButton()->click();
    LibraryDeleteConfirmation &confirmation = window.grid()->deleteConfirmation();
    ASSERT_TRUE(confirmation.deleting().has_value());
    EXPECT_EQ(confirmation.deleting()->id, "mail");
    EXPECT_EQ(keeper.items().size(), 4);

    confirmation.deleteButton()->click();
    EXPECT_EQ(keeper.items().size(), 3);
    EXPECT_FALSE(model.selection());
    EXPECT_TRUE(model.showsDetail());
    EXPECT_FALSE(window.showsDetailPanel());
}

// Answers every thumbnail request with the picture of its file, until none is left.
void answerThumbnails(FakeThumbnailer &thumbnailer)
{
    for (int round = 0; round < 5; ++round) {
        const QList<ThumbnailRequest> requests = thumbnailer.requests();
        for (int i = 0; i < requests.size(); ++i)
            thumbnailer.answer(i, QImage(requests[i].filePath));
        QCoreApplication::processEvents();
    }
}

// Saves `image` into $BRIVEL_RENDER_DIR when set, to look at the window.
void keepRender(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("BRIVEL_RENDER_DIR");
    if (!folder.isEmpty())
        image.save(folder + "/" + name + ".png");
}

TEST_F(LibraryWindowTest, TheWindowDrawsTheDetailPanelBesideTheGridAndThePreviewOverIt)
{
    const QColor sea(40, 110, 170);
    LibraryItem wall = piece("wall", LibraryItemKind::Wallpaper, 0, "w1", "Tide", sea);
    wall.wish = "a quiet harbour at dusk with boats asleep";
    LibraryItem mail = piece("mail", LibraryItemKind::DockObject, 1, "w1", "Tide",
                             QColor(220, 180, 90));
    mail.subjectName = "Mail";
    mail.subject = "com.example.mail";
    mail.prompt = "A brass mailbox with a round lid, soft morning light, painted in gouache";
    LibraryItem mail2 = mail;
    mail2.id = "mail2";
    mail2.fileName =
        piece("mail2", LibraryItemKind::DockObject, 9, "w1", "Tide", QColor(160, 60, 60)).fileName;
    mail2.createdAt = mail.createdAt.addSecs(-3600);
    mail2.isFavorite = true;
    const QList<LibraryItem> items{
        wall,
        mail,
        mail2,
        piece("trash", LibraryItemKind::TrashObject, 2, "w1", "Tide", QColor(90, 140, 90)),
        piece("folder", LibraryItemKind::ScenePainting, 3, "w1", "Tide", QColor(140, 90, 160)),
        piece("forest", LibraryItemKind::Wallpaper, 30, "w2", "Fern Hollow", QColor(50, 120, 60)),
        piece("leaf", LibraryItemKind::Badge, 31, "w2", "Fern Hollow", QColor(200, 120, 50))};
    ArtLibraryKeeper &keeper = library(items);
    controller();
    LibraryView &window = show(keeper);
    window.resize(1180, 760);
    LibraryBrowserModel &model = *m_controller->model();
    model.setSelection(QStringLiteral("mail"));
    model.openDetail();
    // The panel's slide.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.detailPanel()->parentWidget()->width() == 320; }));

    // The panel's picture well: the thumbnail's colour in its middle, once the panel has asked
    // for it and been answered.
    const QPoint picture = window.detailPanel()->picture()->mapTo(&window, QPoint(136, 136));
    QImage withPanel;
    const auto pictureShown = [&] {
        answerThumbnails(m_thumbnailer);
        withPanel = window.grab().toImage();
        return withPanel.pixelColor(picture * withPanel.devicePixelRatio()) == QColor(220, 180, 90);
    };
    EXPECT_TRUE(QTest::qWaitFor(pictureShown, 3000));
    keepRender(withPanel, QStringLiteral("library-window-dpr%1").arg(window.devicePixelRatioF()));
    const qreal dpr = withPanel.devicePixelRatio();
    EXPECT_EQ(withPanel.pixelColor(picture * dpr), QColor(220, 180, 90));
    keepRender(window.detailPanel()->grab().toImage(),
               QStringLiteral("library-detail-dpr%1").arg(window.devicePixelRatioF()));

    model.setSelection(QStringLiteral("wall"));
    model.togglePreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.largePreview()->picture().isNull(); }, 5000));
    // Once faded in: the picture in the middle, the dimmed window around it.
    QImage preview;
    const auto fadedIn = [&] {
        preview = window.grab().toImage();
        return preview.pixelColor(QPoint(590, 200) * dpr) == sea
               && preview.pixelColor(QPoint(20, 20) * dpr).lightness() < 30;
    };
    EXPECT_TRUE(QTest::qWaitFor(fadedIn, 3000));
    keepRender(preview, QStringLiteral("library-preview-dpr%1").arg(window.devicePixelRatioF()));
    EXPECT_EQ(preview.pixelColor(QPoint(590, 200) * dpr), sea);
    EXPECT_LT(preview.pixelColor(QPoint(20, 20) * dpr).lightness(), 30);
}

} // namespace
} // namespace brivel
