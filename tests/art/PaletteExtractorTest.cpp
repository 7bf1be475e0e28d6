// SPDX-License-Identifier: MIT
#include "recipe/ArtAnalysis.h"
#include "art/palette/PaletteExtractor.h"
#include "style/RecipeCoding.h"

#include "TestPictures.h"

#include <QColorSpace>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brivel {
namespace {

using test::canvas;
using test::paintRect;

using Swatch = ArtAnalysis::Swatch;

const ThemeColor kBlack(0, 0, 0);
const ThemeColor kWhite(1, 1, 1);

// An 80 × 50 picture reaches the sample grid unresampled, so each painted pixel is one sample.
QImage gridPicture(const QColor &fill = Qt::black)
{
    return canvas(PaletteExtractor::gridWidth, PaletteExtractor::gridHeight, fill);
}

double weightSum(const QList<Swatch> &swatches)
{
    double sum = 0;
    for (const Swatch &swatch : swatches)
        sum += swatch.weight;
    return sum;
}

TEST(PaletteExtractor, UniformPictureGivesOneWholeSwatchAndEqualBackdrops)
{
    const QColor fill(40, 120, 200);
    const QString hex = QStringLiteral("#2878C8");
    for (const QSize size :
         {QSize(2304, 1440), QSize(80, 50), QSize(1, 1), QSize(1, 4000), QSize(4000, 1)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const auto analysis = PaletteExtractor::analyze(canvas(size.width(), size.height(), fill),
                                                        GridAlignment::Right, 0.2);
        ASSERT_TRUE(analysis);
        ASSERT_EQ(analysis->swatches.size(), 1);
        EXPECT_EQ(analysis->swatches[0].weight, 1.0);
        EXPECT_EQ(analysis->swatches[0].color.hexString(), hex);
        EXPECT_EQ(analysis->labelBackdrop.hexString(), hex);
        EXPECT_EQ(analysis->clockBackdrop.hexString(), hex);
        EXPECT_EQ(analysis->pillBackdrop.hexString(), hex);
    }
}

TEST(PaletteExtractor, NoAnalysisWithoutAPicture)
{
    EXPECT_FALSE(PaletteExtractor::analyze(QImage(), GridAlignment::Left, 0.25));
}

TEST(PaletteExtractor, PictureIsSampledInSRGB)
{
    QImage wide = canvas(160, 100, QColor(200, 100, 50));
    wide.setColorSpace(QColorSpace::DisplayP3);
    const auto analysis = PaletteExtractor::analyze(wide, GridAlignment::Right, 0.2);
    ASSERT_TRUE(analysis);
    ASSERT_EQ(analysis->swatches.size(), 1);
    EXPECT_GT(analysis->swatches[0].color.red(), 200 / 255.0)
        << "the same P3 bytes are a more saturated sRGB red";
}

TEST(PaletteExtractor, TransparentPartsCountAsBlackAndTranslucentOnesAsTheirColour)
{
    QImage picture = gridPicture(Qt::transparent);
    paintRect(picture, QRect(40, 0, 40, 50), Qt::white);
    const auto analysis = PaletteExtractor::analyze(picture, GridAlignment::Right, 0.2);
    ASSERT_TRUE(analysis);
    // Equal weights keep the darker cluster first.
    EXPECT_EQ(analysis->swatches, (QList<Swatch>{{kBlack, 0.5}, {kWhite, 0.5}}));
    EXPECT_EQ(analysis->labelBackdrop, kWhite);
    EXPECT_EQ(analysis->clockBackdrop, kBlack) << "transparent, not left out";
    EXPECT_EQ(analysis->pillBackdrop, ThemeColor(0.5, 0.5, 0.5)) << "half black, half white";

    // Premultiplied bytes are divided back out: half-covered red is a red sample.
    const std::vector<std::uint8_t> grid{128, 0, 0, 128, 0, 0, 0, 0};
    EXPECT_EQ(PaletteExtractor::averageColor(2, 1, grid, QRectF(0, 0, 1, 1)),
              ThemeColor(0.5, 0, 0));
    EXPECT_EQ(PaletteExtractor::averageColor(2, 1, grid, QRectF(0, 0, 0.5, 1)),
              ThemeColor(1, 0, 0));
}

struct BackdropCase
{
    const char *name;
    GridAlignment alignment;
    double zoneWidth;
    ThemeColor ArtAnalysis::*field;
    QRect cells; // the grid cells the backdrop must cover exactly
};

TEST(PaletteExtractor, BackdropsCoverExactlyTheirCells)
{
    const BackdropCase cases[] = {
        {"label right fifth", GridAlignment::Right, 0.2, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(64, 1), QPoint(79, 46))},
        {"label right quarter", GridAlignment::Right, 0.25, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(60, 1), QPoint(79, 46))},
        {"label right third", GridAlignment::Right, 0.33, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(53, 1), QPoint(79, 46))},
        {"label left fifth", GridAlignment::Left, 0.2, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(0, 1), QPoint(15, 46))},
        {"label left quarter", GridAlignment::Left, 0.25, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(0, 1), QPoint(19, 46))},
        {"label left third", GridAlignment::Left, 0.33, &ArtAnalysis::labelBackdrop,
         QRect(QPoint(0, 1), QPoint(26, 46))},
        {"clock right", GridAlignment::Right, 0.25, &ArtAnalysis::clockBackdrop,
         QRect(QPoint(0, 0), QPoint(15, 7))},
        {"clock left", GridAlignment::Left, 0.25, &ArtAnalysis::clockBackdrop,
         QRect(QPoint(64, 0), QPoint(79, 7))},
        {"pill right", GridAlignment::Right, 0.33, &ArtAnalysis::pillBackdrop,
         QRect(QPoint(30, 44), QPoint(49, 48))},
        {"pill left", GridAlignment::Left, 0.2, &ArtAnalysis::pillBackdrop,
         QRect(QPoint(30, 44), QPoint(49, 48))},
    };
    const QRect grid(0, 0, PaletteExtractor::gridWidth, PaletteExtractor::gridHeight);
    for (const BackdropCase &c : cases) {
        SCOPED_TRACE(c.name);
        // White in the four corner cells of the range, red just outside each of its edges: the
        // backdrop is grey (no red) exactly when it covers the corners and nothing beyond.
        QImage picture = gridPicture();
        for (const QPoint corner :
             {c.cells.topLeft(), c.cells.topRight(), c.cells.bottomLeft(), c.cells.bottomRight()})
            paintRect(picture, QRect(corner, QSize(1, 1)), Qt::white);
        for (const QPoint outside :
             {c.cells.topLeft() - QPoint(1, 0), c.cells.topRight() + QPoint(1, 0),
              c.cells.topLeft() - QPoint(0, 1), c.cells.bottomLeft() + QPoint(0, 1)}) {
            if (grid.contains(outside))
                paintRect(picture, QRect(outside, QSize(1, 1)), Qt::red);
        }
        const auto analysis = PaletteExtractor::analyze(picture, c.alignment, c.zoneWidth);
        ASSERT_TRUE(analysis);
        const double grey = 4.0 / (c.cells.width() * c.cells.height());
        EXPECT_EQ((*analysis).*c.field, ThemeColor(grey, grey, grey));
    }
}

TEST(PaletteExtractor, AverageColorClipsRangesAndRefusesBadGrids)
{
    // A 2 × 2 grid.
    const std::vector<std::uint8_t> grid{255, 255, 255, 255, 255, 0, 0,   255,  // white, red
                                         0,   255, 0,   255, 0,   0, 255, 255}; // green, blue
    const ThemeColor all(0.5, 0.5, 0.5);
    EXPECT_EQ(PaletteExtractor::averageColor(2, 2, grid, QRectF(0, 0, 1, 1)), all);
    EXPECT_EQ(PaletteExtractor::averageColor(2, 2, grid, QRectF(-3, -3, 9, 9)), all) << "clipped";
    EXPECT_EQ(PaletteExtractor::averageColor(2, 2, grid, QRectF(0.6, 0.6, 0.1, 0.1)),
              ThemeColor(0, 0, 1))
        << "a sliver reaches the pixel it touches";
    EXPECT_EQ(PaletteExtractor::averageColor(2, 2, grid, QRectF(0.1, 0.5, 0.2, 0.5)),
              ThemeColor(0, 1, 0));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = std::numeric_limits<double>::max();
    const struct
    {
        const char *name;
        int width, height;
        std::vector<std::uint8_t> bytes;
        QRectF fractions;
    } blackCases[] = {
        {"reversed", 2, 2, grid, QRectF(QPointF(1, 1), QPointF(0.5, 0.5))},
        {"outside", 2, 2, grid, QRectF(1.5, 0, 1, 1)},
        {"not a number", 2, 2, grid, QRectF(nan, 0, 1, 1)},
        {"beyond any int", 2, 2, grid, QRectF(huge, huge, huge, huge)},
        {"bytes too short", 2, 2, std::vector<std::uint8_t>(grid.begin(), grid.end() - 1),
         QRectF(0, 0, 1, 1)},
        {"bytes too long", 1, 2, grid, QRectF(0, 0, 1, 1)},
        {"no bytes", 0, 0, {}, QRectF(0, 0, 1, 1)},
        {"negative sides", -2, -2, grid, QRectF(0, 0, 1, 1)},
    };
    for (const auto &c : blackCases)
        EXPECT_EQ(PaletteExtractor::averageColor(c.width, c.height, c.bytes, c.fractions), kBlack)
            << c.name;
}

TEST(PaletteExtractor, ClusteringSeedsAtEvenLuminancePositionsAndBreaksTiesLow)
{
    // 4,000 greys p / 4096 (exact in binary, so distances tie exactly), handed over out of order.
    // After one round the clusters split halfway between the seeds 333, 1000, 1666, 2333, 3000
    // and 3666; the midpoints 1333 and 3333 tie and go to the lower seed.
    constexpr int n = 4000;
    QList<ThemeColor> samples;
    for (int i = 0; i < n; ++i) {
        const double grey = (i * 1237 % n) / 4096.0;
        samples.append(ThemeColor(grey, grey, grey));
    }
    const auto grey = [](double p) { return ThemeColor(p / 4096, p / 4096, p / 4096); };
    const QList<Swatch> expected{
        {grey(333), 667 / 4000.0},    // 0 … 666
        {grey(1000), 667 / 4000.0},   // 667 … 1333
        {grey(2333), 667 / 4000.0},   // 2000 … 2666
        {grey(3000), 667 / 4000.0},   // 2667 … 3333
        {grey(1666.5), 666 / 4000.0}, // 1334 … 1999
        {grey(3666.5), 666 / 4000.0}, // 3334 … 3999
    };
    EXPECT_EQ(PaletteExtractor::clusterSwatches(samples, 6, 1), expected);
}

TEST(PaletteExtractor, ClusteringSmallAndEmptyInputs)
{
    const QList<ThemeColor> two{kWhite, kBlack};
    EXPECT_EQ(PaletteExtractor::clusterSwatches(two, 6, 12),
              (QList<Swatch>{{kBlack, 0.5}, {kWhite, 0.5}}));
    EXPECT_EQ(PaletteExtractor::clusterSwatches({kWhite}, 6, 12), (QList<Swatch>{{kWhite, 1.0}}));
    EXPECT_TRUE(PaletteExtractor::clusterSwatches({}, 6, 12).isEmpty());
    EXPECT_TRUE(PaletteExtractor::clusterSwatches(two, 0, 12).isEmpty());
    EXPECT_TRUE(PaletteExtractor::clusterSwatches(two, -1, 12).isEmpty());
    EXPECT_TRUE(PaletteExtractor::clusterSwatches(two, 6, 0).isEmpty()) << "nothing was assigned";
}

TEST(PaletteExtractor, SwatchesOfAPaintedPictureAreHeaviestFirstAndAddUpToOne)
{
    QImage picture = gridPicture(QColor(20, 30, 90));
    paintRect(picture, QRect(0, 0, 80, 10), QColor(250, 220, 40)); // 800 samples
    paintRect(picture, QRect(0, 10, 30, 40), QColor(200, 40, 40)); // 1,200 samples
    const auto analysis = PaletteExtractor::analyze(picture, GridAlignment::Left, 0.33);
    ASSERT_TRUE(analysis);
    // Each swatch is the mean of thousands of equal samples: compared as the bytes it stands for.
    const struct
    {
        const char *hex;
        double weight;
    } expected[] = {{"#141E5A", 0.5}, {"#C82828", 0.3}, {"#FADC28", 0.2}};
    ASSERT_EQ(analysis->swatches.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(analysis->swatches[i].color.hexString(), QLatin1String(expected[i].hex));
        EXPECT_EQ(analysis->swatches[i].weight, expected[i].weight);
    }
    EXPECT_DOUBLE_EQ(weightSum(analysis->swatches), 1.0);
}

// ArtAnalysis JSON

ArtAnalysis storedAnalysis()
{
    ArtAnalysis analysis;
    analysis.swatches = {{ThemeColor(1, 0.2, 0), 0.625}, {ThemeColor(0, 0, 0.4), 0.375}};
    analysis.labelBackdrop = ThemeColor(0.2, 0.4, 0.6);
    analysis.clockBackdrop = ThemeColor(1, 1, 1);
    analysis.pillBackdrop = ThemeColor(0, 0.8, 0.2);
    return analysis;
}

TEST(ArtAnalysisJson, RoundTripsWithItsKeys)
{
    const ArtAnalysis analysis = storedAnalysis();
    const QJsonObject json = analysis.toJson();
    EXPECT_EQ(json, QJsonDocument::fromJson(R"({
        "swatches": [{"color": "#FF3300", "weight": 0.625}, {"color": "#000066", "weight": 0.375}],
        "labelBackdrop": "#336699", "clockBackdrop": "#FFFFFF", "pillBackdrop": "#00CC33"
    })")
                        .object());
    EXPECT_EQ(ArtAnalysis::fromJson(json), analysis);
}

TEST(ArtAnalysisJson, StoredValuesDecodeUnchecked)
{
    // Weights neither summing to 1 nor in order, and no swatches at all, are taken as stored.
    QJsonObject json = storedAnalysis().toJson();
    json.insert(QStringLiteral("swatches"), QJsonDocument::fromJson(R"([
        {"color": "#101010", "weight": 0.1}, {"color": "#202020", "weight": 0.7}])")
                                                .array());
    const ArtAnalysis decoded = ArtAnalysis::fromJson(json);
    ASSERT_EQ(decoded.swatches.size(), 2);
    EXPECT_EQ(decoded.swatches[0].weight, 0.1);
    EXPECT_EQ(decoded.swatches[1].weight, 0.7);
    EXPECT_EQ(decoded.swatches[1].color.hexString(), QStringLiteral("#202020"));

    json.insert(QStringLiteral("swatches"), QJsonArray());
    EXPECT_TRUE(ArtAnalysis::fromJson(json).swatches.isEmpty());
}

TEST(ArtAnalysisJson, MissingOrBadFieldsFailNamingThePath)
{
    const QJsonObject good = storedAnalysis().toJson();
    const auto without = [&good](const char *key) {
        QJsonObject json = good;
        json.remove(QLatin1String(key));
        return json;
    };
    const auto withSwatches = [&good](const char *swatches) {
        QJsonObject json = good;
        json.insert(QStringLiteral("swatches"), QJsonDocument::fromJson(swatches).array());
        return json;
    };
    QJsonObject nullPill = good;
    nullPill.insert(QStringLiteral("pillBackdrop"), QJsonValue::Null);
    QJsonObject badLabel = good;
    badLabel.insert(QStringLiteral("labelBackdrop"), QStringLiteral("#12"));
    QJsonObject swatchesObject = good;
    swatchesObject.insert(QStringLiteral("swatches"), QJsonObject());

    const struct
    {
        QJsonValue json;
        const char *path;
    } cases[] = {
        {without("pillBackdrop"), "analysis.pillBackdrop"},
        {nullPill, "analysis.pillBackdrop"},
        {without("swatches"), "analysis.swatches"},
        {without("labelBackdrop"), "analysis.labelBackdrop"},
        {without("clockBackdrop"), "analysis.clockBackdrop"},
        {badLabel, "analysis.labelBackdrop"},
        {swatchesObject, "analysis.swatches"},
        {withSwatches(R"([{"color": "#FFFFFF", "weight": 1}, {"color": "#FFFFFF"}])"),
         "analysis.swatches[1].weight"},
        {withSwatches(R"([{"weight": 1}])"), "analysis.swatches[0].color"},
        {withSwatches(R"([{"color": "red", "weight": 1}])"), "analysis.swatches[0].color"},
        {withSwatches(R"([{"color": "#FFFFFF", "weight": "1"}])"), "analysis.swatches[0].weight"},
        {withSwatches(R"([7])"), "analysis.swatches[0]"},
        {QJsonValue(QStringLiteral("analysis")), "analysis"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        try {
            ArtAnalysis::fromJson(c.json, QStringLiteral("analysis"));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.path(), QLatin1String(c.path)) << error.what();
        }
    }
}

} // namespace
} // namespace brivel
