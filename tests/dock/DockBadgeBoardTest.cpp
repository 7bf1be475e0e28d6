// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeBoard.h"

#include "foundation/Luminance.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

DockBadgeBoard::Labels
badgeLabels(std::initializer_list<std::pair<const char *, const char *>> entries)
{
    DockBadgeBoard::Labels labels;
    for (const auto &[path, label] : entries)
        labels.insert(QString::fromUtf8(path), DockBadge{QString::fromUtf8(label)});
    return labels;
}

TEST(DockBadgeNumber, ReadsOnlyPlainNumbersWithGroupingAndPlus)
{
    const struct
    {
        const char *label;
        std::optional<qint64> number;
    } cases[] = {
        {"12", 12},
        {"99+", 99},
        {"1,234", 1234},
        {"1.5", 15},
        {"-3", std::nullopt},
        {"•", std::nullopt},
        {"New", std::nullopt},
        {"", std::nullopt},
        {"٣", std::nullopt}, // an Arabic-Indic three is a number, not a decimal reading
        {"½", std::nullopt},
        {"99999999999999999999", std::nullopt}, // beyond 64 bits
        {"3a", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(badgeNumber(QString::fromUtf8(c.label)), c.number) << c.label;
}

TEST(DockBadgeBoard, CountsAttentionOnlyForNewsOnceTheBoardHoldsSomething)
{
    DockBadgeBoard board;
    int afterUpdates = 0;
    board.setAfterUpdate([&] { ++afterUpdates; });

    // The first read after launch fills the board and makes nothing hop.
    board.update(
        badgeLabels({{"/a", "3"}, {"/b", "99+"}, {"/c", "New"}, {"/d", "1"}, {"/e", "x"}}));
    EXPECT_EQ(board.badges().size(), 5);
    EXPECT_TRUE(board.attention().isEmpty());

    const struct
    {
        const char *path;
        const char *label;
        int added;
    } steps[] = {
        {"/a", "5", 1},    // rose
        {"/a", "3", 0},    // fell
        {"/a", "3", 0},    // unchanged
        {"/b", "99+", 0},  // unchanged past 99
        {"/c", "New!", 1}, // other text
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(std::string(step.path) + " " + step.label);
        DockBadgeBoard::Labels labels = board.badges();
        labels.insert(QString::fromUtf8(step.path), DockBadge{QString::fromUtf8(step.label)});
        const int before = board.attentionForPath(QString::fromUtf8(step.path));
        board.update(labels);
        EXPECT_EQ(board.attentionForPath(QString::fromUtf8(step.path)), before + step.added);
    }

    // A badge that leaves and comes back counts once on its return.
    DockBadgeBoard::Labels withoutD = board.badges();
    withoutD.remove(QStringLiteral("/d"));
    board.update(withoutD);
    EXPECT_EQ(board.attentionForPath(QStringLiteral("/d")), 0);
    withoutD.insert(QStringLiteral("/d"), DockBadge{QStringLiteral("1")});
    board.update(withoutD);
    EXPECT_EQ(board.attentionForPath(QStringLiteral("/d")), 1);
    EXPECT_EQ(afterUpdates, 8);
}

TEST(DockBadgeBoard, AnEmptyBoardWithoutAttentionDoesNotHop)
{
    DockBadgeBoard board;
    board.update(badgeLabels({{"/a", "1"}}));
    board.update({});
    board.update(badgeLabels({{"/a", "2"}}));
    EXPECT_TRUE(board.attention().isEmpty());
}

TEST(DockBadgeBoard, WithoutHopsNothingIsCountedButBadgesFollow)
{
    DockBadgeBoard board;
    board.setHopsForAttention([] { return false; });
    board.update(badgeLabels({{"/a", "1"}}));
    board.update(badgeLabels({{"/a", "2"}, {"/b", "1"}}));
    EXPECT_TRUE(board.attention().isEmpty());
    EXPECT_EQ(board.badges(), badgeLabels({{"/a", "2"}, {"/b", "1"}}));
}

TEST(DockBadgeBoard, AnEqualReadNotifiesNothingYetRunsAfterUpdate)
{
    DockBadgeBoard board;
    board.update(badgeLabels({{"/a", "1"}}));
    int afterUpdates = 0;
    board.setAfterUpdate([&] { ++afterUpdates; });
    QSignalSpy badges(&board, &DockBadgeBoard::badgesChanged);
    QSignalSpy attention(&board, &DockBadgeBoard::attentionChanged);
    QSignalSpy any(&board, &DockBadgeBoard::changed);
    board.update(badgeLabels({{"/a", "1"}}));
    EXPECT_EQ(badges.count(), 0);
    EXPECT_EQ(attention.count(), 0);
    EXPECT_EQ(any.count(), 0);
    EXPECT_EQ(afterUpdates, 1);

    board.update(badgeLabels({{"/a", "2"}}));
    EXPECT_EQ(badges.count(), 1);
    EXPECT_EQ(attention.count(), 1);
}

TEST(DockBadgeBoard, LooksUpStandardizedPathsThroughTheShowsBadgeSwitch)
{
    DockBadgeBoard board;
    board.update(badgeLabels({{"/x/Mail.desktop", "4"}, {"/x/Other.desktop", "1"}}));
    board.setBundleID(QStringLiteral("/x/Mail.desktop"), QStringLiteral("mail"));
    EXPECT_EQ(board.badgeForPath(QStringLiteral("/x/Mail.desktop/")),
              DockBadge{QStringLiteral("4")});
    EXPECT_EQ(board.badgeForPath(QStringLiteral("/x/./y/../Mail.desktop")),
              DockBadge{QStringLiteral("4")});
    EXPECT_EQ(board.badgeForPath(std::nullopt), std::nullopt);
    EXPECT_EQ(board.attentionForPath(std::nullopt), 0);

    // The switch is asked with the bundle identifier when one is known, else with the path.
    QStringList asked;
    QSignalSpy switches(&board, &DockBadgeBoard::changed);
    board.setShowsBadge([&](const QString &key) {
        asked.append(key);
        return false;
    });
    EXPECT_EQ(switches.count(), 1);
    EXPECT_EQ(board.badgeForPath(QStringLiteral("/x/Mail.desktop")), std::nullopt);
    EXPECT_EQ(board.badgeForPath(QStringLiteral("/x/Other.desktop")), std::nullopt);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("mail"), QStringLiteral("/x/Other.desktop")}));
    EXPECT_EQ(board.badges().size(), 2);
}

TEST(DockBadgeBoard, ThePaintedBadgeNotifiesOnAnotherImageAndAlwaysRemeasures)
{
    DockBadgeBoard board;
    EXPECT_EQ(board.paintedInk(), DockBadgeInk::defaultInk());
    QImage light(64, 64, QImage::Format_RGBA8888_Premultiplied);
    light.fill(QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    const PaintedImage medallion(light);

    QSignalSpy image(&board, &DockBadgeBoard::paintedBadgeChanged);
    QSignalSpy ink(&board, &DockBadgeBoard::paintedInkChanged);
    board.setPaintedBadge(medallion);
    EXPECT_EQ(image.count(), 1);
    EXPECT_EQ(ink.count(), 1);
    EXPECT_FALSE(board.paintedInk().isLight);

    board.setPaintedBadge(medallion); // the same handle
    EXPECT_EQ(image.count(), 1);
    board.setPaintedBadge(PaintedImage(light)); // an equal copy is another image
    EXPECT_EQ(image.count(), 2);
    EXPECT_EQ(ink.count(), 1);
    board.setPaintedBadge(std::nullopt);
    EXPECT_EQ(image.count(), 3);
    EXPECT_EQ(board.paintedInk(), DockBadgeInk::defaultInk());
}

TEST(DockBadgeInk, ChoosesInkAndCalmDiscForTheBackdrop)
{
    // A plain light centre: dark ink, no disc.
    const DockBadgeInk quiet = DockBadgeInk::forBackdrop(0.8, 0.02, ThemeColor(0.9, 0.9, 0.9));
    EXPECT_FALSE(quiet.isLight);
    EXPECT_FALSE(quiet.calmCenter);
    EXPECT_NEAR(quiet.contrast, 0.85 / 0.0603, 1e-9); // ≈ 14.1

    // Pure red reaches 4.5 with neither ink: a disc of darkened red under white.
    const ThemeColor red(1, 0, 0);
    const DockBadgeInk onRed = DockBadgeInk::forBackdrop(relativeLuminance(red), 0, red);
    EXPECT_TRUE(onRed.isLight);
    ASSERT_TRUE(onRed.calmCenter);
    EXPECT_NEAR(onRed.calmCenter->red(), 0.6, 1e-9);
    EXPECT_EQ(onRed.calmCenter->green(), 0);
    EXPECT_NEAR(onRed.contrast, 8.92, 0.01);

    // A busy centre always gets a disc, however light.
    EXPECT_TRUE(DockBadgeInk::forBackdrop(0.9, 0.2, ThemeColor(1, 1, 1)).calmCenter);

    const DockBadgeInk fallback = DockBadgeInk::defaultInk();
    EXPECT_TRUE(fallback.isLight);
    EXPECT_FALSE(fallback.calmCenter);
    EXPECT_NEAR(fallback.contrast, 21, 1e-9);
}

TEST(DockBadgeInk, MeasuresTheCentreOfAMedallion)
{
    QImage transparent(100, 100, QImage::Format_RGBA8888_Premultiplied);
    transparent.fill(Qt::transparent);
    EXPECT_EQ(DockBadgeInk::measure(transparent), DockBadgeInk::defaultInk());
    EXPECT_EQ(DockBadgeInk::measure(QImage()), DockBadgeInk::defaultInk());

    // A light centre inside a dark ring: only the centre counts.
    QImage ringed(96, 96, QImage::Format_RGBA8888_Premultiplied);
    ringed.fill(QColor(20, 20, 20));
    for (int y = 24; y < 72; ++y)
        for (int x = 24; x < 72; ++x)
            ringed.setPixelColor(x, y, QColor(235, 235, 235));
    const DockBadgeInk onLight = DockBadgeInk::measure(ringed);
    EXPECT_FALSE(onLight.isLight);
    EXPECT_FALSE(onLight.calmCenter);

    // Half-transparent light pixels are un-premultiplied before they are measured.
    QImage faint(48, 48, QImage::Format_RGBA8888_Premultiplied);
    faint.fill(QColor(235, 235, 235, 128));
    EXPECT_FALSE(DockBadgeInk::measure(faint).isLight);
}

} // namespace
} // namespace brivel
