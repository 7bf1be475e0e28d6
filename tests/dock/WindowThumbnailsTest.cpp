// SPDX-License-Identifier: MIT
#include "dock/services/WindowThumbnails.h"

#include "foundation/PermissionExplaining.h"
#include "dock/DockModelRig.h"
#include "dock/services/WindowThumbnailCapturing.h"
#include "dock/services/WindowThumbnailSettings.h"
#include "foundation/Preferences.h"
#include "platform/capture/ScreenCaptureAccessing.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class SwitchableCaptureAccess final : public ScreenCaptureAccessing
{
public:
    bool preflight() override { return allowed; }
    bool request() override
    {
        ++requests;
        return allowed;
    }
    bool allowed = true;
    int requests = 0;
};

class AnsweringExplainer final : public PermissionExplaining
{
public:
    bool explain(PermissionKind) override { return answer; }
    bool answer = false;
};

/// Gives a picture of a fixed size for every window.
class SizedCapturer final : public WindowThumbnailCapturing
{
public:
    QImage capture(const VisibleWindow &window) override
    {
        captured.append(window.id);
        QImage image(size, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::red);
        return image;
    }
    QSize size{320, 200};
    QStringList captured;
};

class WindowThumbnailsTest : public TestHomeTest
{
protected:
    Preferences defaults{m_home.root() + QStringLiteral("/thumbs.json")};
    SwitchableCaptureAccess access;
    SizedCapturer capturer;

    static DockWindowEvent leaving(const QString &id)
    {
        return DockWindowEvent{DockWindowEvent::LeavingView{VisibleWindow{id, 1, {}, {}}}};
    }
};

TEST_F(WindowThumbnailsTest, StoresAtMostFortyEightAt160PointsMostRecentLast)
{
    defaults.set(QString::fromLatin1(WindowThumbnailSettings::enabledKey), true);
    WindowThumbnailSettings settings(defaults, access);
    WindowThumbnails thumbnails(settings, capturer);

    thumbnails.handle(leaving("a"));
    const PaintedImage stored = thumbnails.image("a");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSizeF(160, 100));
    EXPECT_EQ(stored.pixelSize(), QSize(320, 200));

    thumbnails.handle(leaving("b"));
    capturer.size = {50, 100};
    thumbnails.handle(leaving("a")); // again: replaced and most recent
    EXPECT_EQ(thumbnails.order(), (QStringList{"b", "a"}));
    EXPECT_EQ(thumbnails.image("a").size(), QSizeF(80, 160));

    for (int i = 0; i < WindowThumbnails::maximumCount - 1; ++i)
        thumbnails.handle(leaving(QString::number(i)));
    EXPECT_TRUE(thumbnails.image("b").isNull()); // the 49th pushed out the oldest
    EXPECT_FALSE(thumbnails.image("a").isNull());
    EXPECT_EQ(thumbnails.order().size(), WindowThumbnails::maximumCount);

    thumbnails.handle(DockWindowEvent{DockWindowEvent::Closed{"a"}});
    EXPECT_TRUE(thumbnails.image("a").isNull());
    EXPECT_FALSE(thumbnails.order().contains("a"));
}

TEST_F(WindowThumbnailsTest, CapturesNothingWhileOffOrNotAllowed)
{
    WindowThumbnailSettings settings(defaults, access);
    WindowThumbnails thumbnails(settings, capturer);
    thumbnails.handle(leaving("a"));
    EXPECT_TRUE(capturer.captured.isEmpty());

    access.allowed = false;
    AnsweringExplainer explainer;
    settings.setExplainer(&explainer);
    settings.setEnabled(true); // declined
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_FALSE(defaults.contains(QString::fromLatin1(WindowThumbnailSettings::enabledKey)));
    EXPECT_EQ(access.requests, 0);

    explainer.answer = true;
    settings.setEnabled(true); // on, but the system still refuses
    EXPECT_TRUE(settings.isEnabled());
    EXPECT_FALSE(settings.isAuthorized());
    EXPECT_EQ(access.requests, 1);
    thumbnails.handle(leaving("a"));
    EXPECT_TRUE(capturer.captured.isEmpty());

    access.allowed = true;
    settings.refreshAuthorization();
    thumbnails.handle(leaving("a"));
    EXPECT_EQ(capturer.captured, QStringList{"a"});
    settings.setEnabled(false);
    EXPECT_FALSE(settings.isAuthorized());
    EXPECT_FALSE(defaults.boolValue(QString::fromLatin1(WindowThumbnailSettings::enabledKey)));
    EXPECT_FALSE(thumbnails.image("a").isNull()); // kept until the window closes
}

TEST(WindowThumbnailCandidates, PrefersTheSameTitleThenTheNearestFrameThenTheEarlier)
{
    const VisibleWindow window{"1-5", 7, "Doc", QRectF(100, 100, 400, 300)};
    struct Case
    {
        const char *name;
        QList<WindowThumbnailCandidate> candidates;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        {"none of the app", {{0, 8, "Doc", QRectF(100, 100, 400, 300)}}, std::nullopt},
        {"same title beats a closer untitled one",
         {{0, 7, std::nullopt, QRectF(100, 100, 400, 300)}, {1, 7, "Doc", QRectF(0, 0, 10, 10)}},
         1},
        {"nearest of the same title",
         {{0, 7, "Doc", QRectF(0, 0, 400, 300)}, {1, 7, "Doc", QRectF(101, 100, 400, 300)}},
         1},
        {"zero width never chosen",
         {{0, 7, "Doc", QRectF(100, 100, 0, 300)}, {1, 7, "Other", QRectF(0, 0, 10, 10)}},
         1},
        {"equal distance keeps the earlier",
         {{3, 7, "Doc", QRectF(90, 100, 400, 300)}, {4, 7, "Doc", QRectF(110, 100, 400, 300)}},
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bestThumbnailCandidate(window, c.candidates), c.expected);
    }
}

TEST_F(WindowThumbnailsTest, TheDockGivesACollectionItsLastWindowsThumbnailAndAnAppNone)
{
    defaults.set(QString::fromLatin1(WindowThumbnailSettings::enabledKey), true);
    WindowThumbnailSettings settings(defaults, access);
    WindowThumbnails thumbnails(settings, capturer);
    thumbnails.handle(leaving("2"));

    DockModelRig rig(m_home.root());
    DockModel::Dependencies deps = rig.dependencies();
    deps.thumbnails = &thumbnails;
    DockModel model({}, DockOrientation::Bottom, std::move(deps));

    DockTile collection;
    collection.kind = DockTile::MinimizedCollection{
        {MinimizedWindow{"1", 0, {}, {}}, MinimizedWindow{"2", 0, {}, {}}}};
    EXPECT_FALSE(model.windowThumbnail(collection).isNull());
    DockTile window;
    window.kind = DockTile::Window{MinimizedWindow{"2", 0, {}, {}}};
    EXPECT_FALSE(model.windowThumbnail(window).isNull());
    DockTile app;
    app.kind = DockTile::App{};
    EXPECT_TRUE(model.windowThumbnail(app).isNull());
}

} // namespace
} // namespace brivel::test
