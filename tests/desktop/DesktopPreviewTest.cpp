// SPDX-License-Identifier: MIT
#include "look/DesktopAppearance.h"
#include "worlds/DesktopPreviewView.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockContents.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockSources.h"
#include "platform/workspace/FakeWorkspace.h"
#include "symbols/AppIconResolver.h"
#include "support/TestHome.h"

#include <QDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace brivel;

namespace {

const ScreenGeometry kPreviewScreen{1, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};

TEST(DesktopPreviewLayoutTest, ClockAndSampleWidgetStandOppositeTheIcons)
{
    DesktopStyle style = DesktopStyle::standard();
    style.gridAlignment = GridAlignment::Left;
    const DesktopPreviewView::Layout left = DesktopPreviewView::layout(style, kPreviewScreen, 80);
    const QRectF content = left.grid.contentRect;
    EXPECT_EQ(content.bottom(),
              kPreviewScreen.visibleFrame.bottom() - 80 - style.gridMargins.bottom);
    EXPECT_DOUBLE_EQ(left.widgetFrame.right(), content.right() - style.widgetMargins.trailing);
    EXPECT_DOUBLE_EQ(left.widgetFrame.top(), content.top() + style.widgetMargins.top);
    EXPECT_EQ(left.widgetFrame.size(), style.widgetSize);
    EXPECT_EQ(left.dateFrame,
              QRectF(left.widgetFrame.left(), left.widgetFrame.bottom() + 16, 160, 88));
    ASSERT_EQ(left.grid.reservedRects.size(), 3);
    EXPECT_EQ(left.grid.reservedRects[2].size(), style.pillReservedSize);
    EXPECT_DOUBLE_EQ(left.grid.reservedRects[2].center().x(), content.center().x());
    EXPECT_DOUBLE_EQ(left.grid.reservedRects[2].bottom(), content.bottom());

    style.gridAlignment = GridAlignment::Right;
    const DesktopPreviewView::Layout right = DesktopPreviewView::layout(style, kPreviewScreen, 80);
    EXPECT_DOUBLE_EQ(right.widgetFrame.left(), content.left() + style.widgetMargins.leading);
}

// Two apps of this computer, as the preview is given them.
const QList<PreviewApp> kApps{
    {QStringLiteral("/usr/share/applications/org.example.Browser.desktop"),
     QStringLiteral("Web Browser")},
    {QStringLiteral("/usr/share/applications/org.example.Mail.desktop"), QStringLiteral("Mail")}};

TEST(DesktopPreviewSamplesTest, SampleItemsComeAsTheAppsThenFoldersThenFiles)
{
    FakeWorkspace workspace;
    const auto items = DesktopPreviewView::sampleItems(workspace, kApps);
    ASSERT_EQ(items.size(), 2 + 18);
    // An app shows its entry's name and the icon the workspace gives its entry.
    EXPECT_EQ(items[0].first.displayName, QStringLiteral("Web Browser"));
    EXPECT_EQ(items[0].first.name, QStringLiteral("org.example.Browser.desktop"));
    EXPECT_EQ(items[0].first.url, QUrl::fromLocalFile(kApps[0].path));
    EXPECT_EQ(items[0].first.contentType->name(), QStringLiteral("application/x-desktop"));
    EXPECT_EQ(items[1].second.image().cacheKey(), workspace.iconForFile(kApps[1].path).cacheKey());
    EXPECT_NE(items[0].second.image().cacheKey(), items[1].second.image().cacheKey());
    EXPECT_TRUE(items[2].first.isDirectory);
    EXPECT_EQ(items[2].first.url,
              QUrl::fromLocalFile(QStringLiteral("/BrivelEval/Desktop/Projects")));
    EXPECT_EQ(items[8].first.displayName, QStringLiteral("Q3 Report.pdf"));
    EXPECT_EQ(items[8].first.contentType->name(), QStringLiteral("application/pdf"));
    EXPECT_FALSE(items.last().first.isDirectory);

    // A computer with no app to show: only the folders and files.
    EXPECT_EQ(DesktopPreviewView::sampleItems(workspace, {}).size(), 18);

    const ThemeWallpaper &placeholder = DesktopPreviewView::placeholderWallpaper();
    EXPECT_EQ(placeholder.kind, WallpaperKind::MeshGradient);
    ASSERT_EQ(placeholder.colors.size(), 4);
    EXPECT_EQ(placeholder.colors[0].hexString(), QStringLiteral("#55708C"));
}

class DesktopPreviewDockTest : public test::TestHomeTest
{
protected:
    DesktopAppearance m_appearance;
    AppIconResolver m_appIcons;
};

TEST_F(DesktopPreviewDockTest, TheDockPinsTheAppsByTheirNamesAndRunsTheRunningOnes)
{
    PreviewApps apps;
    apps.dock = kApps;
    apps.dock.append({QStringLiteral("/x/y.desktop/"), QStringLiteral("Y")});
    apps.running = {kApps[0],
                    {QStringLiteral("/usr/share/applications/org.example.Notes.desktop"),
                     QStringLiteral("Notes")}};
    const auto dock = DesktopPreviewView::makeDock(m_appearance, apps, kPreviewScreen, m_appIcons,
                                                   nullptr, std::nullopt);
    const DockPinList &pins = dock->model().pins();
    ASSERT_EQ(pins.apps.size(), 3);
    EXPECT_EQ(pins.apps[0].label, QStringLiteral("Web Browser"));
    EXPECT_EQ(pins.apps[0].path, kApps[0].path);
    EXPECT_EQ(pins.apps[2].path, QStringLiteral("/x/y.desktop"));
    ASSERT_EQ(pins.folders.size(), 1);
    EXPECT_EQ(pins.folders[0].label, QStringLiteral("Applications"));
    EXPECT_EQ(pins.folders[0].path, DockPin::standardizedPath(DockContents::applicationsFolder()));
    QStringList running;
    for (const RunningApp &app : dock->model().running().apps())
        running.append(app.name);
    EXPECT_EQ(running, QStringList({QStringLiteral("Web Browser"), QStringLiteral("Notes")}));
    // The pinned browser runs in its pin's tile; the notes app, not pinned, after the pins.
    QStringList tiles;
    for (const DockTile &tile : dock->model().sections().apps)
        tiles.append(tile.shownName() + (tile.isRunning ? QStringLiteral("*") : QString()));
    EXPECT_EQ(tiles, QStringList({QStringLiteral("Web Browser*"), QStringLiteral("Mail"),
                                  QStringLiteral("Y"), QStringLiteral("Notes*")}));

    // With no app at all: the Applications folder alone.
    const auto empty = DesktopPreviewView::makeDock(m_appearance, {}, kPreviewScreen, m_appIcons,
                                                    nullptr, std::nullopt);
    EXPECT_TRUE(empty->model().pins().apps.isEmpty());
    EXPECT_EQ(empty->model().pins().folders.size(), 1);
}

TEST_F(DesktopPreviewDockTest, PreviewsLeaveNoTrace)
{
    const QString preferences = m_home.configHome() + QStringLiteral("/Brivel/defaults.json");
    // A temporary folder of the test's own, which no other process writes to meanwhile.
    const QByteArray sharedTemp = qgetenv("TMPDIR");
    const QString privateTemp = m_home.root() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(privateTemp));
    qputenv("TMPDIR", privateTemp.toUtf8());
    const auto restoreTemp = qScopeGuard([&sharedTemp] {
        if (sharedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", sharedTemp);
    });
    ASSERT_EQ(QDir::tempPath(), privateTemp);
    const QStringList tempBefore =
        QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (int i = 0; i < 20; ++i) {
        const auto dock = DesktopPreviewView::makeDock(m_appearance, {}, kPreviewScreen, m_appIcons,
                                                       nullptr, std::nullopt);
        EXPECT_TRUE(QDir(dock->folder()).exists());
        EXPECT_TRUE(dock->folder().startsWith(privateTemp));
    }
    EXPECT_FALSE(QFileInfo::exists(preferences));
    EXPECT_EQ(QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              tempBefore);
}

} // namespace

#include "desktop/widgets/ClockWidgetContent.h"
#include "dock/model/DockPresentation.h"
#include "foundation/Sleeper.h"
#include "support/FakeClock.h"

#include <QPainter>

namespace {

class DesktopPreviewViewTest : public DesktopPreviewDockTest
{
protected:
    DesktopPreviewViewTest()
    {
        m_wallpaper.fill(kWallpaper);
        m_presentation.setShown(true);
    }

    std::unique_ptr<DesktopPreviewView> makeView(bool showsClock, bool showsSampleChrome)
    {
        DesktopPreviewView::Content content;
        content.appearance = &m_appearance;
        content.screen = kPreviewScreen;
        content.wallpaper = PaintedImage(m_wallpaper);
        content.items = DesktopPreviewView::sampleItems(m_workspace, kApps);
        content.dock = &m_dock->model();
        content.presentation = &m_presentation;
        content.showsClock = showsClock;
        content.showsSampleChrome = showsSampleChrome;
        return std::make_unique<DesktopPreviewView>(content, m_clock, m_sleeper);
    }

    static constexpr QColor kWallpaper{0x55, 0x70, 0x8C};
    FakeWorkspace m_workspace;
    QImage m_wallpaper{64, 40, QImage::Format_RGBA8888_Premultiplied};
    std::unique_ptr<DesktopPreviewDock> m_dock = DesktopPreviewView::makeDock(
        m_appearance, PreviewApps::choose(kApps, {}), kPreviewScreen, m_appIcons, nullptr,
        std::nullopt);
    DockPresentation m_presentation;
    // 9:07 PM where the test runs, so the face reads the same in every time zone.
    test::FakeClock m_clock{QDateTime(QDate(2025, 3, 5), QTime(21, 7), Qt::LocalTime).toUTC()};
    TimerSleeper m_sleeper;
};

TEST_F(DesktopPreviewViewTest, ThePreviewDrawsTheWallpaperTheIconsTheClockAndTheSampleWidget)
{
    const auto view = makeView(true, true);
    EXPECT_EQ(view->size(), QSize(1440, 900));

    const QImage shot = view->grab().toImage();
    if (const QByteArray out = qgetenv("BRIVEL_PREVIEW_PNG"); !out.isEmpty()) {
        shot.save(QString::fromUtf8(out) + QStringLiteral("-1x.png"));
        QImage twice(2880, 1800, QImage::Format_RGBA8888_Premultiplied);
        twice.setDevicePixelRatio(2);
        twice.fill(Qt::transparent);
        QPainter painter(&twice);
        view->render(&painter);
        painter.end();
        twice.copy(1400, 1100, 1480, 700)
            .save(QString::fromUtf8(out) + QStringLiteral("-2x-corner.png"));
        twice.copy(0, 0, 800, 600).save(QString::fromUtf8(out) + QStringLiteral("-2x-widgets.png"));
    }
    // Bare wallpaper in the middle of the screen, away from the icons, the pill and the Dock.
    EXPECT_EQ(shot.pixelColor(720, 300).rgb(), kWallpaper.rgb());

    // The clock reads the preview's clock and stands on its surface over the clock's frame; the
    // sample widget's surface covers its own frame below.
    const DesktopPreviewView::Layout &layout = view->currentLayout();
    const auto *face = view->findChild<ClockWidgetContent *>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->accessibleName(), u"9:07\u2009PM, Wednesday, March 5");
    // Inside each body's left edge, clear of the rounded corners and the text.
    const QPoint clockCorner =
        QPointF(layout.widgetFrame.left() + 4, layout.widgetFrame.center().y()).toPoint();
    const QPoint sampleCorner =
        QPointF(layout.dateFrame.left() + 4, layout.dateFrame.center().y()).toPoint();
    EXPECT_NE(shot.pixelColor(clockCorner).rgb(), kWallpaper.rgb());
    EXPECT_NE(shot.pixelColor(sampleCorner).rgb(), kWallpaper.rgb());

    // Without them both places show the wallpaper.
    const auto bare = makeView(false, false);
    const QImage bareShot = bare->grab().toImage();
    EXPECT_EQ(bare->findChild<ClockWidgetContent *>(), nullptr);
    EXPECT_EQ(bareShot.pixelColor(clockCorner).rgb(), kWallpaper.rgb());
    EXPECT_EQ(bareShot.pixelColor(sampleCorner).rgb(), kWallpaper.rgb());
}

} // namespace
