// SPDX-License-Identifier: MIT
#include "app/MainWindowController.h"

#include "app/ScrollingWindowContent.h"
#include "ui/DockReservation.h"
#include "foundation/AppNotifications.h"
#include "foundation/ClampedWindowFrame.h"
#include "foundation/Preferences.h"
#include "worlds/FirstRun.h"
#include "onboarding/home/HomeView.h"
#include "platform/screens/FakeScreenSource.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishBarModel.h"

#include "support/TestHome.h"
#include "wish/WishBarTestSession.h"
#include "worlds/WorldEngineFixture.h"

#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

static void PrintTo(const QRect &rect, std::ostream *os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height()
        << ")";
}

static void PrintTo(const QRectF &rect, std::ostream *os)
{
    *os << "QRectF(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", "
        << rect.height() << ")";
}

static void PrintTo(const QSize &size, std::ostream *os)
{
    *os << "QSize(" << size.width() << ", " << size.height() << ")";
}

namespace brivel {
namespace {

constexpr quint32 kMainDisplay = 7;

// Content whose size hint the test chooses, standing for the home view.
class MainWindowTestContent final : public QWidget
{
public:
    explicit MainWindowTestContent(QSize hint)
        : m_hint(hint)
    {
    }
    QSize sizeHint() const override { return m_hint; }
    void setHint(QSize hint)
    {
        m_hint = hint;
        updateGeometry();
    }

private:
    QSize m_hint;
};

// Content that grows once it has been shown, as the home view does when the menu entries it
// asks for at its showing come in.
class MainWindowGrowingContent final : public QWidget
{
public:
    MainWindowGrowingContent(QSize hint, QSize shownHint)
        : m_hint(hint)
        , m_shownHint(shownHint)
    {
    }
    QSize sizeHint() const override { return m_hint; }

protected:
    void showEvent(QShowEvent *) override
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_hint = m_shownHint;
                updateGeometry();
            },
            Qt::QueuedConnection);
    }

private:
    QSize m_hint;
    QSize m_shownHint;
};

class MainWindowControllerTest : public test::TestHomeTest
{
protected:
    MainWindowControllerTest()
    {
        // One display: the menu bar takes its top 25 points.
        setScreen(QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875));
    }

    void setScreen(const QRectF &frame, const QRectF &visibleFrame)
    {
        m_screens.setScreens({FakeScreenSource::screen(kMainDisplay, frame, visibleFrame)});
    }

    MainWindowController &controller(QSize contentHint = QSize(680, 500),
                                     QWidget *content = nullptr)
    {
        MainWindowController::Parts parts;
        parts.content = content ? content : new MainWindowTestContent(contentHint);
        parts.reservation = &m_reservation;
        parts.screens = &m_screens;
        parts.defaults = &m_defaults;
        parts.notifications = &m_notifications;
        parts.isFirstWish = [this] { return m_firstWish; };
        m_controller = std::make_unique<MainWindowController>(std::move(parts));
        return *m_controller;
    }

    // Shows the window with its frame (decorations included) at `frame`.
    QWidget &shownAt(MainWindowController &main, const QRectF &frame)
    {
        QWidget &window = *main.window();
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QMargins decoration = frameMargins(window);
        window.setGeometry(frame.toRect().marginsRemoved(decoration));
        EXPECT_EQ(QRectF(window.frameGeometry()), frame);
        return window;
    }

    static QMargins frameMargins(const QWidget &window)
    {
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    AppNotifications m_notifications;
    DockReservation m_reservation;
    FakeScreenSource m_screens;
    bool m_firstWish = false;
    std::unique_ptr<MainWindowController> m_controller;
};

TEST_F(MainWindowControllerTest, UsableAreaIsTheVisibleFrameLessTheDocksReservation)
{
    MainWindowController &main = controller();
    const struct
    {
        const char *name;
        std::optional<EdgeInsets> insets;
        quint32 display;
        QRectF want;
    } cases[] = {
        {"no reservation", std::nullopt, kMainDisplay, QRectF(0, 25, 1440, 875)},
        {"bottom Dock", EdgeInsets{0, 0, 80, 0}, kMainDisplay, QRectF(0, 25, 1440, 795)},
        // The top 10 lies within the 25 the menu bar already keeps clear: nothing more is taken.
        {"side Docks", EdgeInsets{10, 100, 0, 60}, kMainDisplay, QRectF(100, 25, 1280, 875)},
        {"another display's Dock", EdgeInsets{0, 0, 80, 0}, kMainDisplay + 1,
         QRectF(0, 25, 1440, 875)},
        {"larger than the screen", EdgeInsets{0, 0, 2000, 0}, kMainDisplay, QRectF(0, 25, 1440, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_reservation.setInsetsByDisplay({});
        m_reservation.setInsets(c.insets, c.display);
        EXPECT_EQ(main.usableArea(), c.want);
    }

    m_screens.setScreens({});
    EXPECT_EQ(main.usableArea(), std::nullopt);
}

TEST_F(MainWindowControllerTest, AFrameOutsideIsMovedInAndShrinksOnlyToTheArea)
{
    EXPECT_EQ(clampedWindowFrame(QRectF(1200, 800, 600, 400), QRectF(0, 25, 1440, 875)),
              QRectF(840, 500, 600, 400));
    // The window's own frames are taller: its content is at least 420 points high.
    MainWindowController &main = controller();
    const struct
    {
        const char *name;
        QRectF frame;
        QRectF want;
    } cases[] = {
        {"inside", QRectF(100, 100, 600, 450), QRectF(100, 100, 600, 450)},
        {"past the bottom-right", QRectF(1200, 800, 600, 450), QRectF(840, 450, 600, 450)},
        {"under the menu bar", QRectF(-40, 0, 600, 450), QRectF(0, 25, 600, 450)},
        {"larger both ways", QRectF(-100, -100, 2000, 1200), QRectF(0, 25, 1440, 875)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget &window = shownAt(main, c.frame);
        // The screens changing is one of the moments the window is moved back inside.
        m_screens.setScreens(m_screens.screens());
        EXPECT_EQ(QRectF(window.frameGeometry()), c.want);
    }
}

TEST_F(MainWindowControllerTest, AMovedWindowIsPutBackInsideOnceItRestsAndItsFrameRestoredNextTime)
{
    {
        MainWindowController &main = controller();
        QWidget &window = shownAt(main, QRectF(100, 100, 600, 450));
        window.move(1200, 800);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.frameGeometry() == QRect(840, 450, 600, 450); }));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_defaults.data(MainWindowController::frameKey).has_value(); }));
        window.move(200, 150);
        window.close(); // hiding writes the frame at once
        EXPECT_FALSE(window.isVisible());
        m_controller.reset();
    }

    // The Dock now reserves the bottom 350 points: the restored frame is moved up into the area,
    // and again when the reservation grows.
    m_reservation.setInsets(EdgeInsets{0, 0, 350, 0}, kMainDisplay);
    MainWindowController &main = controller();
    EXPECT_FALSE(main.window()->isVisible());
    main.show();
    // A window manager frames the window after it shows; it is moved inside again at rest.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QRect frame = main.window()->frameGeometry();
        return frame.size() == QSize(600, 450) && frame.top() == 100;
    })) << ::testing::PrintToString(main.window()->frameGeometry());
    // Qt restores a window not shown yet up to a border's width (2) to the right.
    const QRect restored = main.window()->frameGeometry();
    EXPECT_NEAR(restored.left(), 200, 2);
    m_reservation.setInsets(EdgeInsets{0, 0, 400, 0}, kMainDisplay);
    EXPECT_EQ(main.window()->frameGeometry(), restored.translated(0, -50));
}

TEST_F(MainWindowControllerTest, WithoutASavedFrameTheWindowFitsItsContentCentred)
{
    const struct
    {
        const char *name;
        QSize hint;
        QSize want;
    } cases[] = {
        {"small content: the minimum", QSize(300, 200), QSize(560, 420)},
        {"content between", QSize(680, 500), QSize(680, 500)},
        {"content larger than the area", QSize(3000, 3000), QSize(1440, 795)},
    };
    m_reservation.setInsets(EdgeInsets{0, 0, 80, 0}, kMainDisplay);
    const QRectF area(0, 25, 1440, 795);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowController &main = controller(c.hint);
        const QRect frame = main.window()->frameGeometry();
        EXPECT_EQ(main.window()->size(), c.want);
        EXPECT_TRUE(area.contains(frame));
        EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), area.center().y(), 1);
        EXPECT_EQ(main.window()->windowTitle(), QStringLiteral("Brivel"));
        EXPECT_EQ(main.window()->minimumSize(), QSize(560, 420));
    }
}

// Regression test for issue 75: the window was fitted to the home view as built, 734 points
// tall, and the home view grew to 970 once shown, leaving My Worlds below the fold of a 1080p
// screen with room to spare.
TEST_F(MainWindowControllerTest, TheFirstWindowFitsTheContentItShowsNotTheContentAsBuilt)
{
    setScreen(QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    MainWindowController &main = controller(
        {}, new MainWindowGrowingContent(QSize(680, 734), QSize(680, 970)));
    QWidget &window = *main.window();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 970); }))
        << window.height();
    EXPECT_NEAR(window.frameGeometry().center().y(), 540, 1);
    EXPECT_FALSE(main.scrollingContent()->verticalScrollBar()->isVisible());

    // Later showings keep the size the window has (the user's, or the one it was given).
    window.hide();
    window.resize(700, 800);
    main.show();
    EXPECT_EQ(window.size(), QSize(700, 800));
}

// A busy window manager may answer the window's first size after its second: the window was
// left short, My Worlds below the fold. A size the window was never given is the user's: the
// window stops following.
TEST_F(MainWindowControllerTest, ALateAnswerWithAnEarlierSizeIsAskedAgainAndTheUsersSizeIsKept)
{
    setScreen(QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    auto *content = new MainWindowTestContent(QSize(680, 734));
    MainWindowController &main = controller({}, content);
    QWidget &window = *main.window();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    content->setHint(QSize(680, 970));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 970); }))
        << window.height();

    window.windowHandle()->resize(680,
                                  734); // what the window system reports, not the widget's request
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 734); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 970); }))
        << window.height();

    // In its first moment a size of the window system's own making is fitted again too: the
    // window manager under a compositor answers so.
    window.windowHandle()->resize(680, 746);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 970); }))
        << window.height();

    // The user's size comes later than that moment: it is kept.
    QTest::qWait(450); // past that moment: the window's own clock, which nothing here stands in for
    window.windowHandle()->resize(700, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(700, 800); }));
    content->setHint(QSize(680, 990));
    QTest::qWait(200); // room for a growth, which must not come
    EXPECT_EQ(window.size(), QSize(700, 800));
}

// Regression test for issue 75: at 2x a 1080p screen is 540 points tall; the window's minimum
// height pushed it past the Dock's band and the screen's edge.
TEST_F(MainWindowControllerTest, OnAShortScreenTheFirstWindowFillsTheAreaButStaysInside)
{
    setScreen(QRectF(0, 0, 960, 540), QRectF(0, 0, 960, 540));
    m_reservation.setInsets(EdgeInsets{0, 0, 160, 0}, kMainDisplay);
    const QRectF area(0, 0, 960, 380);
    MainWindowController &main = controller(
        {}, new MainWindowGrowingContent(QSize(680, 734), QSize(680, 970)));
    QWidget &window = *main.window();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return area.contains(window.frameGeometry())
               && window.frameGeometry().height() == int(area.height());
    })) << window.frameGeometry().height();

    // A roomy screen gives the minimum back.
    setScreen(QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(window.minimumSize(), QSize(560, 420));
}

// Regression test for issue 75: after the first wish the home view came in at 734 points and grew
// to 970 a moment later, but the window kept the first height, My Worlds below the fold.
TEST_F(MainWindowControllerTest, AfterTheFirstWishTheWindowFollowsTheHomeViewAsItComesIn)
{
    setScreen(QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080));
    m_firstWish = true;
    auto *content = new MainWindowTestContent(QSize(560, 420));
    MainWindowController &main = controller({}, content);
    QWidget &window = *main.window();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint placed = window.pos();

    m_firstWish = false;
    content->setHint(QSize(680, 734));
    main.firstWishMayHaveChanged();
    EXPECT_EQ(window.size(), QSize(680, 734));
    QTimer::singleShot(100, content, [content] { content->setHint(QSize(680, 970)); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(680, 970); }))
        << window.height();
    EXPECT_EQ(window.pos().x(), placed.x()) << "the window stays where it stands";
}

TEST_F(MainWindowControllerTest, FullScreenNeitherClampsNorFits)
{
    MainWindowController &main = controller(QSize(900, 700));
    QWidget &window = *main.window();
    window.show();
    window.showFullScreen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }));
    const QRect before = window.frameGeometry();

    m_reservation.setInsets(EdgeInsets{0, 0, 700, 0}, kMainDisplay);
    m_screens.setScreens(m_screens.screens());
    m_firstWish = true;
    main.firstWishMayHaveChanged();
    main.show();
    EXPECT_EQ(window.frameGeometry(), before);
}

TEST_F(MainWindowControllerTest, AChangedFirstWishAnswerRefitsTheWindowOnlyWhenItChanged)
{
    MainWindowController &main = controller(QSize(700, 600));
    QWidget &window = shownAt(main, QRectF(100, 100, 900, 700));

    const QSize userSize = window.size();
    main.firstWishMayHaveChanged(); // the same answer: the user's size stays
    EXPECT_EQ(window.size(), userSize);
    m_firstWish = true;
    main.firstWishMayHaveChanged();
    EXPECT_EQ(window.size(), QSize(700, 600));
}

TEST_F(MainWindowControllerTest, ASignInRequestBringsTheWindowForwardInsideTheArea)
{
    MainWindowController &main = controller();
    QWidget &window = shownAt(main, QRectF(100, 100, 600, 450));
    window.showMinimized();
    window.close();
    window.move(1200, 800); // while hidden nothing watches it

    m_notifications.postSignInRequested();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.frameGeometry(), QRect(840, 450, 600, 450));
}

TEST_F(MainWindowControllerTest, MaximiseFillsTheUsableAreaAndAgainGivesTheFrameBack)
{
    m_reservation.setInsets(EdgeInsets{0, 0, 80, 0}, kMainDisplay);
    MainWindowController &main = controller();
    QWidget &window = shownAt(main, QRectF(100, 100, 600, 450));

    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry() == QRect(0, 25, 1440, 795); }));
    EXPECT_FALSE(window.isMaximized());

    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.frameGeometry() == QRect(100, 100, 600, 450); }));

    // Without a usable area the window manager's own maximise stands.
    m_screens.setScreens({});
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(MainWindowControllerTest, ScrollingContentFillsTheWindowAndScrollsWhenTaller)
{
    MainWindowController &main = controller(QSize(600, 1500));
    QWidget &window = shownAt(main, QRectF(100, 100, 700, 500));
    ScrollingWindowContent *scrolling = main.scrollingContent();
    scrolling->content()->setMinimumHeight(1500);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(scrolling->content()->width(), scrolling->viewport()->width());
    EXPECT_GT(scrolling->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(scrolling->horizontalScrollBar()->isVisible());

    window.resize(700, 1500 + 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(scrolling->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scrolling->content()->size(), scrolling->viewport()->size());
}

// The window as the app shows it, around a real home view, looked at at 1x and 2x.
class MainWindowHomeTest : public test::WorldEngineTest
{
protected:
    test::WishBarTestSession m_parts;
    WishBarModel m_model{*m_parts.session};
    AppIconStylePreference m_iconStyle{m_parts.defaults};
    FirstRun m_firstRun{&m_parts.defaults, false};
    AppNotifications m_notifications;
    DockReservation m_reservation;
    FakeScreenSource m_screens;
};

TEST_F(MainWindowHomeTest, HostsTheHomeViewAtItsIdealWidth)
{
    m_screens.setScreens({FakeScreenSource::screen(kMainDisplay, QRectF(0, 0, 1440, 900),
                                                   QRectF(0, 25, 1440, 875))});
    m_reservation.setInsets(EdgeInsets{0, 0, 80, 0}, kMainDisplay);
    HomeView::Parts home;
    home.wish = &m_model;
    home.themes = &engine();
    home.iconStyle = &m_iconStyle;
    home.clock = &m_clock;
    home.firstRun = &m_firstRun;
    MainWindowController::Parts parts;
    auto *homeView = new HomeView(home);
    parts.content = homeView;
    parts.reservation = &m_reservation;
    parts.screens = &m_screens;
    parts.defaults = &m_parts.defaults;
    parts.notifications = &m_notifications;
    MainWindowController main(std::move(parts));
    main.show();
    QWidget &window = *main.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // The whole home stack shows: the window fits it, and nothing scrolls.
    // Its wrapped texts laid out at the window's width may need less than the view's hint, which
    // guesses their width.
    EXPECT_EQ(window.width(), HomeView::idealWidth);
    EXPECT_LE(window.height(),
              std::max(homeView->sizeHint().height(), MainWindowController::kMinimumContentHeight));
    EXPECT_LE(window.height(), 795);
    EXPECT_FALSE(main.scrollingContent()->verticalScrollBar()->isVisible());
    for (const double ratio : {1.0, 2.0}) {
        QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(window.palette().color(QPalette::Window));
        window.render(&image);
        if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty())
            image.save(QStringLiteral("%1/main-window-%2x.png")
                           .arg(QString::fromLocal8Bit(out))
                           .arg(ratio));
        EXPECT_FALSE(image.isNull());
    }
}

} // namespace
} // namespace brivel
