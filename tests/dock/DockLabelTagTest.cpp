// SPDX-License-Identifier: MIT
#include "dock/view/DockLabelTag.h"

#include "ViewPixels.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

TEST(DockLabelTag, GapFromTheSlotEdge)
{
    const struct
    {
        const char *name;
        bool freestanding;
        bool showcase;
        double m;
        double gap;
    } cases[] = {
        {"framed, magnified 1.5", false, false, 1.5, 28.8},
        {"framed, not magnified", false, false, 1.0, 4.8},
        {"framed, each unit of magnification adds a tile", false, false, 2.0, 52.8},
        {"freestanding ignores magnification", true, false, 3.0, 4.8},
        {"freestanding in the showcase comes back", true, true, 1.0, 4.8 - 48 * 36.0 / 35.0},
        {"showcase ignores magnification too", true, true, 2.5, -44.571428571428571},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(dockLabelGap(c.freestanding, c.showcase, 48, c.m), c.gap, 1e-9);
    }
}

TEST(DockLabelTag, ShiftKeepsTheLabelEightPointsInsideTheScreen)
{
    constexpr double kUnlimited = std::numeric_limits<double>::infinity();
    const auto tileAt = [](double x, double y) { return QRectF(x - 24, y - 24, 48, 48); };
    const struct
    {
        const char *name;
        DockOrientation orientation;
        QRectF anchor;
        QSizeF label;
        double screenWidth;
        double shift;
    } cases[] = {
        {"near the left end", DockOrientation::Bottom, tileAt(50, 30), {200, 22}, 1440, 58},
        {"near the right end", DockOrientation::Bottom, tileAt(1400, 30), {200, 22}, 1440, -68},
        {"in the middle", DockOrientation::Bottom, tileAt(700, 30), {200, 22}, 1440, 0},
        {"too wide to fit", DockOrientation::Bottom, tileAt(50, 30), {1430, 22}, 1440, 0},
        {"no screen width", DockOrientation::Bottom, tileAt(5000, 30), {200, 22}, kUnlimited, 0},
        {"not measured yet", DockOrientation::Bottom, tileAt(3, 30), {0, 0}, 1440, 5},
        {"left Dock near the top", DockOrientation::Left, tileAt(30, 10), {120, 30}, 1440, 13},
        {"left Dock has no lower limit",
         DockOrientation::Left,
         tileAt(30, 5000),
         {120, 30},
         1440,
         0},
        {"right Dock near the top", DockOrientation::Right, tileAt(30, 10), {120, 30}, 1440, 13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(dockLabelShift(c.orientation, c.anchor, c.label, c.screenWidth), c.shift);
    }
}

DockLabelTag tagWith(const QString &text)
{
    DockStyle style = DockStyle::standard();
    style.labelFillColor = ThemeColor(0.1, 0.1, 0.4, 1);
    style.trimColor = ThemeColor(1, 0.8, 0, 1);
    return DockLabelTag{text, style};
}

// A long name keeps its start and end around an ellipsis and stops at 280 points of text.
TEST(DockLabelTag, LongLabelIsCutInTheMiddleAtTwoHundredEightyPoints)
{
    const QString name = u"Application Name With Sixty Characters For Middle Truncation"_s.left(60);
    ASSERT_EQ(name.size(), 60);
    const DockLabelTag tag = tagWith(name);
    const QString shown = tag.shownText();
    ASSERT_NE(shown, name);
    const qsizetype ellipsis = shown.indexOf(QChar(0x2026));
    ASSERT_GT(ellipsis, 0);
    EXPECT_LT(ellipsis, shown.size() - 1);
    EXPECT_TRUE(name.startsWith(shown.left(ellipsis)));
    EXPECT_TRUE(name.endsWith(shown.mid(ellipsis + 1)));
    EXPECT_LE(tag.size().width(), 280 + 2 * DockLabelTag::horizontalPadding);
    EXPECT_GT(tag.size().width(), 240 + 2 * DockLabelTag::horizontalPadding);

    EXPECT_EQ(tagWith(u"Mail"_s).shownText(), u"Mail"_s);
    EXPECT_LT(tagWith(u"Mail"_s).size().width(), 100);
}

// The style's 13 points are 13 logical pixels whatever the font DPI, so the tag's height is the
// line of a 13-pixel font plus the padding; an empty text leaves the padding alone.
TEST(DockLabelTag, EmptyTextIsACapsuleOfPaddingOnly)
{
    const QSizeF size = tagWith(QString()).size();
    EXPECT_DOUBLE_EQ(size.width(), 20);
    EXPECT_GT(size.height(), 8 + 12);
    EXPECT_LT(size.height(), 8 + 20);
    EXPECT_EQ(tagWith(u"Mail"_s).size().height(), size.height());
}

TEST(DockLabelTag, CapsuleOutlineAndShadow)
{
    const DockLabelTag tag = tagWith(u"Mail"_s);
    const QSizeF size = tag.size();
    const QRectF area(0, 0, size.width() + 40, size.height() + 40);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage image = paintedView(area.size(), ratio,
                                         [&](QPainter &painter) { tag.paint(painter, area); });
        const double top = 20;
        const double left = 20;
        // The fill at the padding left of the text, the trim along the top edge, and the soft
        // black shadow just outside.
        EXPECT_EQ(viewPixel(image, left + 6, area.center().y()), QColor(26, 26, 102));
        const QColor trim = viewPixel(image, area.center().x(), top + 0.25);
        EXPECT_EQ(trim.red(), 255);
        EXPECT_GT(trim.green(), 180);
        const QColor shadow = viewPixel(image, area.center().x(), top - 2);
        EXPECT_EQ(shadow.red(), 0);
        EXPECT_GT(shadow.alpha(), 10);
        EXPECT_LT(shadow.alpha(), 90);
    }
}

} // namespace
} // namespace brivel::test
