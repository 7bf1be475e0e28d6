// SPDX-License-Identifier: MIT
#include "wish/WishPillSettings.h"
#include "wish/WishPillView.h"

#include "look/DesktopStyle.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace brivel {
namespace {

class WishPillSettingsTest : public test::TestHomeTest
{
protected:
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
};

TEST_F(WishPillSettingsTest, OnlyAnExactRawValueChoosesAMode)
{
    EXPECT_EQ(WishPillSettings(&m_defaults).mode(), WishPillMode::Hidden) << "nothing stored";

    const struct
    {
        QVariant stored;
        WishPillMode want;
    } cases[] = {
        {QStringLiteral("always"), WishPillMode::Always},
        {QStringLiteral("onHover"), WishPillMode::OnHover},
        {QStringLiteral("hidden"), WishPillMode::Hidden},
        {QStringLiteral("ONHOVER"), WishPillMode::Hidden},
        {QStringLiteral("Always"), WishPillMode::Hidden},
        {QStringLiteral(" always"), WishPillMode::Hidden},
        {true, WishPillMode::Hidden},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        m_defaults.set(WishPillSettings::modeKey, c.stored);
        EXPECT_EQ(WishPillSettings(&m_defaults).mode(), c.want);
        // An odd value is read past, never rewritten.
        EXPECT_EQ(m_defaults.object(WishPillSettings::modeKey), c.stored);
    }
}

TEST_F(WishPillSettingsTest, OnlyAPickedChangeIsWritten)
{
    WishPillSettings settings(&m_defaults);
    QSignalSpy changed(&settings, &WishPillSettings::modeChanged);

    settings.setMode(WishPillMode::Always);
    EXPECT_EQ(settings.mode(), WishPillMode::Always);
    EXPECT_EQ(m_defaults.string(WishPillSettings::modeKey), QStringLiteral("always"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<WishPillMode>(), WishPillMode::Always);

    // Picking the same mode again writes nothing: the value another writer left stays.
    m_defaults.set(WishPillSettings::modeKey, QStringLiteral("elsewhere"));
    settings.setMode(WishPillMode::Always);
    EXPECT_EQ(m_defaults.string(WishPillSettings::modeKey), QStringLiteral("elsewhere"));
    EXPECT_EQ(changed.count(), 1);

    // The observable setter notifies but never writes.
    settings.updateMode(WishPillMode::OnHover);
    settings.updateMode(WishPillMode::OnHover);
    EXPECT_EQ(settings.mode(), WishPillMode::OnHover);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m_defaults.string(WishPillSettings::modeKey), QStringLiteral("elsewhere"));

    // A later launch reads the pick back.
    settings.setMode(WishPillMode::Hidden);
    EXPECT_EQ(WishPillSettings(&m_defaults).mode(), WishPillMode::Hidden);
}

// The desktop window under the pill: records the presses the pill passes on.
class PillHostRecorder final : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

class WishPillViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.resize(1000, 600);
        m_pill = new WishPillView(
            WishPillMode::OnHover, [this] { ++m_clicks; },
            [this](WishPillMode mode) { m_picked = mode; }, &m_host);
        m_pill->setGeometry(340, 500, 320, 56);
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }

    void moveTo(QPointF inHost) { m_pill->pointerMoved(m_host.mapToGlobal(inHost)); }

    // What the pill alone draws in `area`, on transparency (grab() would show the host too).
    QImage pillPixels(const QRect &area) const
    {
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        m_pill->render(&image, QPoint(), QRegion(area), QWidget::RenderFlags());
        return image;
    }

    PillHostRecorder m_host;
    WishPillView *m_pill = nullptr;
    int m_clicks = 0;
    std::optional<WishPillMode> m_picked;
};

TEST_F(WishPillViewTest, PaddingShapesBothFaces)
{
    DesktopStyle style = DesktopStyle::standard();
    style.pillPadding = {10, 20, 10, 20};
    m_pill->setStyle(style);
    EXPECT_EQ(m_pill->faceSize(false), QSizeF(44, 44));
    const QSizeF padded = m_pill->faceSize(true);

    style.pillPadding = {};
    m_pill->setStyle(style);
    EXPECT_EQ(m_pill->faceSize(false), QSizeF(0, 0));
    EXPECT_EQ(padded - m_pill->faceSize(true), QSizeF(40, 20));
}

TEST_F(WishPillViewTest, ModeAndNearnessChooseTheFace)
{
    const struct
    {
        WishPillMode mode;
        bool near;
        bool expanded;
    } cases[] = {
        {WishPillMode::Always, false, true},   {WishPillMode::Always, true, true},
        {WishPillMode::OnHover, false, false}, {WishPillMode::OnHover, true, true},
        {WishPillMode::Hidden, false, false},  {WishPillMode::Hidden, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(rawValue(c.mode).toStdString() + (c.near ? " near" : " far"));
        m_pill->updateMode(c.mode);
        m_pill->setNear(c.near);
        EXPECT_EQ(m_pill->isExpanded(), c.expanded);
        EXPECT_EQ(m_pill->faceRect().size(), m_pill->faceSize(c.expanded));
        EXPECT_EQ(m_pill->faceRect().center(), QRectF(m_pill->rect()).center());
    }

    m_pill->updateMode(WishPillMode::Hidden);
    const QImage hidden = pillPixels(m_pill->rect());
    for (int y = 0; y < hidden.height(); ++y) {
        for (int x = 0; x < hidden.width(); ++x)
            ASSERT_EQ(qAlpha(hidden.pixel(x, y)), 0) << "hidden pill drew at " << x << "," << y;
    }
}

TEST_F(WishPillViewTest, HotZoneReachesSeventyTwoPointsBeyondTheShownFace)
{
    // The compact face is 44 × 44 around (500, 528) in the host: its zone starts at x = 406 and
    // y = 434. Once near, the zone surrounds the expanded face instead.
    const double expandedHalf = m_pill->faceSize(true).width() / 2;
    ASSERT_GT(expandedHalf, 22 + 10);
    const struct
    {
        const char *name;
        QPointF at;
        bool near;
    } moves[] = {
        {"just outside the compact zone", {405, 528}, false},
        {"just inside it", {407, 528}, true},
        {"beyond the compact zone, within the expanded one", {500 - expandedHalf - 71, 528}, true},
        {"beyond the expanded zone", {500 - expandedHalf - 73, 528}, false},
        {"above the compact zone", {500, 433}, false},
        {"inside it from above", {500, 435}, true},
        {"below, within the expanded zone",
         {500, 528 + m_pill->faceSize(true).height() / 2 + 71},
         true},
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(move.name);
        moveTo(move.at);
        EXPECT_EQ(m_pill->isNear(), move.near);
        EXPECT_EQ(m_pill->isExpanded(), move.near);
    }
    m_pill->pointerLeft();
    EXPECT_FALSE(m_pill->isNear());

    // Only onHover tracks the pointer.
    m_pill->updateMode(WishPillMode::Always);
    moveTo({500, 528});
    EXPECT_FALSE(m_pill->isNear());
}

TEST_F(WishPillViewTest, OnlyTheCapsuleTakesClicks)
{
    m_pill->updateMode(WishPillMode::Always);
    const QPoint centre = m_pill->faceRect().center().toPoint();
    const QPoint corner(2, 2); // inside the view, outside the capsule

    QTest::mouseClick(m_pill, Qt::LeftButton, {}, centre);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_host.presses, 0);

    QTest::mouseClick(m_pill, Qt::LeftButton, {}, corner);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_host.presses, 1) << "a click beside the capsule belongs to the desktop";

    QTest::mousePress(m_pill, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(m_pill, Qt::LeftButton, {}, corner);
    EXPECT_EQ(m_clicks, 1) << "released off the pill";

    m_pill->updateMode(WishPillMode::Hidden);
    QTest::mouseClick(m_pill, Qt::LeftButton, {}, centre);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_host.presses, 2);
}

TEST_F(WishPillViewTest, ModePickerOffersTheThreeModes)
{
    QMenu menu;
    QMenu *picker = WishPillView::addModePicker(&menu, WishPillMode::OnHover,
                                                [this](WishPillMode mode) { m_picked = mode; });
    EXPECT_EQ(picker->title(), QStringLiteral("Show Rare Zida"));
    const QList<QAction *> entries = picker->actions();
    ASSERT_EQ(entries.size(), 3);
    QStringList titles;
    for (QAction *entry : entries)
        titles << entry->text();
    EXPECT_EQ(titles, (QStringList{"Always", "On Hover", "Hidden"}));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());

    entries[2]->trigger();
    EXPECT_EQ(m_picked, WishPillMode::Hidden);
    EXPECT_TRUE(entries[2]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
}

TEST_F(WishPillViewTest, GrowsWithAnEaseUnlessMotionIsReduced)
{
    m_pill->setNear(true);
    EXPECT_TRUE(m_pill->isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_pill->isAnimating(); }, 2000));

    m_pill->setReduceMotion(true);
    m_pill->setNear(false);
    EXPECT_FALSE(m_pill->isAnimating());
    EXPECT_FALSE(m_pill->isExpanded());
}

TEST_F(WishPillViewTest, SymbolTakesTheTextColour)
{
    DesktopStyle style = DesktopStyle::standard();
    style.pillTextColor = ThemeColor(1, 0, 0);
    style.pillFill = ThemeColor(0, 0, 0, 0);
    style.pillBorderColor = ThemeColor(0, 0, 0, 0);
    m_pill->setStyle(style);

    const QImage face = pillPixels(m_pill->faceRect().toAlignedRect());
    // Without a fill of its own the capsule is the dark scrim that lets red read on any
    // wallpaper; the symbol on it is red, and nothing there is of another hue.
    int symbolPixels = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            const QColor pixel = face.pixelColor(x, y);
            if (pixel.alphaF() < 0.8)
                continue; // the veil behind, or the symbol's soft edge
            ASSERT_LT(pixel.green(), 100) << x << "," << y;
            ASSERT_LT(pixel.blue(), 100) << x << "," << y;
            if (pixel.red() > 150)
                ++symbolPixels;
        }
    }
    EXPECT_GT(symbolPixels, 20);
}

} // namespace
} // namespace brivel
