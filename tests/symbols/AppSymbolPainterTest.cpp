// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolPainter.h"

#include "foundation/TaskHandle.h"
#include "support/Await.h"
#include "support/FakeImageGenerator.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;
using Range = AppSymbolPainter::SheetRange;

const AppSymbolWorld kPainterWorld{QStringLiteral("f00d"), QStringLiteral("Harbour"), {}, {}};

QByteArray painterPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A transparent sheet of columns × rows cells of `cell` pixels with a round object in each of the
// first `count` cells; the cells listed in `boxed` hold a filled square instead (a painted card).
GeneratedImage painterSheet(int columns, int rows, int count, double cost = 0.01,
                            QList<int> boxed = {}, int cell = 64)
{
    QImage sheet(columns * cell, rows * cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(180, 90, 40));
    for (int index = 0; index < count; ++index) {
        const QRect box(index % columns * cell + cell / 4, index / columns * cell + cell / 4,
                        cell / 2, cell / 2);
        if (boxed.contains(index))
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    }
    painter.end();
    return GeneratedImage{painterPng(sheet), 10, 20, 1, cost};
}

// A picture of `side` pixels whose visible part spans the given shares of its width and height.
QImage objectPicture(int side, double widthShare, double heightShare)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int width = int(side * widthShare);
    const int height = int(side * heightShare);
    painter.fillRect((side - width) / 2, (side - height) / 2, width, height, QColor(20, 120, 200));
    return image;
}

QList<AppSymbolDesign> someDesigns(int count)
{
    QList<AppSymbolDesign> designs;
    for (int index = 0; index < count; ++index)
        designs.append({QStringLiteral("object %1").arg(index), QStringLiteral("brass, worn"), {}});
    return designs;
}

class AppSymbolPainterTest : public ::testing::Test
{
protected:
    // Without a reference picture unless a test puts one in the folder.
    AppSymbolPainter painterWith(DockObjectQuality quality = AppSymbolPainter::standardQuality())
    {
        return AppSymbolPainter(generator, sleeper, StyleReferences{referenceFolder.path()},
                                quality);
    }

    QTemporaryDir referenceFolder;

    std::shared_ptr<FakeImageGenerator> generator = std::make_shared<FakeImageGenerator>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>();
};

TEST(AppSymbolPainterSplit, SpreadsObjectsEvenlyOverSheets)
{
    EXPECT_EQ(AppSymbolPainter::splitIntoSheets(10, 4), (QList<Range>{{0, 3}, {4, 6}, {7, 9}}));
    EXPECT_EQ(AppSymbolPainter::splitIntoSheets(5, 4), (QList<Range>{{0, 2}, {3, 4}}));
    EXPECT_EQ(AppSymbolPainter::splitIntoSheets(6, 4), (QList<Range>{{0, 2}, {3, 5}}));
    EXPECT_EQ(AppSymbolPainter::splitIntoSheets(1, 4), (QList<Range>{{0, 0}}));
    EXPECT_TRUE(AppSymbolPainter::splitIntoSheets(0, 4).isEmpty());
    EXPECT_TRUE(AppSymbolPainter::splitIntoSheets(3, 0).isEmpty());
}

TEST(AppSymbolPainterEntries, DescribesTheLightUnlit)
{
    EXPECT_EQ(
        AppSymbolPainter::entryText({QStringLiteral("tea set"), QStringLiteral("blue china"), {}}),
        QStringLiteral("tea set (blue china)"));
    const AppSymbolDesign candle{
        QStringLiteral("candle"), QStringLiteral("beeswax"),
        DockLight{DockLightKind::Flame, defaultColor(DockLightKind::Flame)}};
    EXPECT_EQ(AppSymbolPainter::entryText(candle),
              QStringLiteral("candle (beeswax; painted unlit: a cold wick with no flame, no glow, "
                             "no light cast)"));
}

TEST(AppSymbolPainterShowcase, JudgesObjectsTooSmallByTheirShape)
{
    // 600 < 2 × 345.6 / 0.8 = 864; 768 ≥ 2 × 172.8 / 0.5 = 691.2.
    EXPECT_TRUE(AppSymbolPainter::isTooSmallForShowcase(objectPicture(600, 0.6, 0.8)));
    EXPECT_FALSE(AppSymbolPainter::isTooSmallForShowcase(objectPicture(768, 0.9, 0.5)));
    EXPECT_FALSE(AppSymbolPainter::isTooSmallForShowcase(QImage()));
}

TEST_F(AppSymbolPainterTest, RequestsEverySheetBeforeAwaitingAny)
{
    QFile reference(referenceFolder.filePath(QStringLiteral("dock-objects.png")));
    ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
    reference.write("reference bytes");
    reference.close();

    generator->sheets = {painterSheet(1, 3, 3, 0.02), painterSheet(2, 1, 2, 0.03)};
    generator->sheetGate.emplace();
    QList<AppSymbolDesign> designs = someDesigns(5);
    designs[4].light = DockLight{DockLightKind::Neon, defaultColor(DockLightKind::Neon)};
    AppSymbolPainter painter = painterWith();

    const auto painting = TaskHandle<AppSymbolPaintResult>::start(
        [&painter, designs](CancelToken) { return painter.paint(designs, kPainterWorld, {}); });
    EXPECT_EQ(generator->requests.size(), 2);
    generator->sheetGate->fire();
    const AppSymbolPaintResult result = await(painting.result());

    ASSERT_EQ(generator->requests.size(), 2);
    const ArtImageRequest &first = generator->requests.at(0);
    EXPECT_EQ(QSize(first.width, first.height), QSize(768, 2304));
    EXPECT_EQ(QSize(generator->requests.at(1).width, generator->requests.at(1).height),
              QSize(1536, 768));
    EXPECT_EQ(first.model, QStringLiteral("gpt-image-2.5-sunburst"));
    EXPECT_EQ(first.quality, ArtImageRequest::Quality::Medium);
    EXPECT_TRUE(first.transparentBackground);
    EXPECT_EQ(first.format, ArtImageRequest::Format::Png);
    EXPECT_EQ(first.references,
              (QList<StyleReference>{{QStringLiteral("dock-objects"), QByteArray("reference bytes"),
                                      QStringLiteral("image/png")}}));
    EXPECT_EQ(first.touchUp,
              (TouchUp{TouchUp::Repaint{QStringLiteral("f00d"), designs.mid(0, 3)}}));
    EXPECT_EQ(generator->requests.at(1).touchUp,
              (TouchUp{TouchUp::Repaint{QStringLiteral("f00d"), designs.mid(3, 2)}}));
    EXPECT_TRUE(first.prompt.contains(QStringLiteral("object 0 (brass, worn)")));
    EXPECT_TRUE(
        generator->requests.at(1).prompt.contains(QStringLiteral("unlit neon glass tubes")));

    EXPECT_EQ(result.symbols.keys(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(result.sheets.size(), 2);
    EXPECT_EQ(result.prompts, (QStringList{first.prompt, generator->requests.at(1).prompt}));
    EXPECT_DOUBLE_EQ(result.costUSD, 0.05);
    EXPECT_EQ(result.cellIssues, 0);
    EXPECT_TRUE(result.rejected.isEmpty());
    EXPECT_TRUE(result.unpainted.isEmpty());
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.enlarged, 0);
}

TEST_F(AppSymbolPainterTest, SendsNoReferenceWhenNoneCanBeRead)
{
    generator->sheets = {painterSheet(1, 1, 1)};
    AppSymbolPainter painter = painterWith();

    await(painter.paint(someDesigns(1), kPainterWorld, {}));

    ASSERT_EQ(generator->requests.size(), 1);
    EXPECT_TRUE(generator->requests.at(0).references.isEmpty());
    EXPECT_EQ(QSize(generator->requests.at(0).width, generator->requests.at(0).height),
              QSize(816, 816));
}

TEST_F(AppSymbolPainterTest, NoDesignsMeansNoRequest)
{
    AppSymbolPainter painter = painterWith();
    const AppSymbolPaintResult result = await(painter.paint({}, kPainterWorld, {}));
    EXPECT_TRUE(generator->requests.isEmpty());
    EXPECT_TRUE(result.symbols.isEmpty());
    EXPECT_TRUE(result.prompts.isEmpty());
    EXPECT_EQ(result.costUSD, 0);
}

TEST_F(AppSymbolPainterTest, ARejectedSheetIsNotAskedAgainAndSparesTheOthers)
{
    generator->sheets = {ImageGenerationError::rejected(QStringLiteral("unsafe")),
                         painterSheet(2, 1, 2)};
    AppSymbolPainter painter = painterWith();

    const AppSymbolPaintResult result = await(painter.paint(someDesigns(5), kPainterWorld, {}));

    EXPECT_EQ(generator->requests.size(), 2);
    EXPECT_EQ(result.symbols.keys(), (QList<int>{3, 4}));
    EXPECT_EQ(result.unpainted, (QList<int>{0, 1, 2}));
    EXPECT_EQ(result.reasons.value(1), SymbolFailureReason::RejectedByAPI);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->code(), ImageGenerationError::Code::Rejected);
    EXPECT_EQ(result.cellIssues, 3);
    EXPECT_EQ(result.sheets.size(), 1);
    EXPECT_EQ(result.prompts.size(), 2);
}

TEST_F(AppSymbolPainterTest, AsksOnceMoreOnlyAfterPassingTroubles)
{
    struct Case
    {
        const char *name;
        QList<FakeImageGenerator::Answer> answers;
        int requests;
        bool painted;
        double cost;
        std::optional<SymbolFailureReason> reason;
    };
    const GeneratedImage unreadable{QByteArray("not a picture"), 0, 0, 1, 0.01};
    const QList<Case> cases{
        {"unreadable_then_good",
         {unreadable, painterSheet(1, 1, 1, 0.02)},
         2,
         true,
         0.03,
         std::nullopt},
        {"unreadable_twice",
         {unreadable, unreadable},
         2,
         false,
         0.02,
         SymbolFailureReason::UnreadableImage},
        {"network_then_good",
         {ImageGenerationError::network(QStringLiteral("down")), painterSheet(1, 1, 1)},
         2,
         true,
         0.01,
         std::nullopt},
        {"timeout_twice",
         {ImageGenerationError::timeout(), ImageGenerationError::timeout()},
         2,
         false,
         0,
         SymbolFailureReason::Timeout},
        {"quota",
         {ImageGenerationError::quotaExhausted()},
         1,
         false,
         0,
         SymbolFailureReason::QuotaExhausted},
        {"client_invalid_response",
         {ImageGenerationError::invalidResponse(QStringLiteral("bad"))},
         1,
         false,
         0,
         SymbolFailureReason::UnreadableImage},
        {"unauthorized",
         {ImageGenerationError::unauthorized()},
         1,
         false,
         0,
         SymbolFailureReason::Unauthorized},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        generator->requests.clear();
        generator->sheets = c.answers;
        AppSymbolPainter painter = painterWith();
        const AppSymbolPaintResult result = await(painter.paint(someDesigns(1), kPainterWorld, {}));
        EXPECT_EQ(generator->requests.size(), c.requests);
        EXPECT_EQ(generator->requests.first(), generator->requests.last());
        EXPECT_EQ(result.symbols.contains(0), c.painted);
        EXPECT_NEAR(result.costUSD, c.cost, 1e-9);
        EXPECT_EQ(result.failure.has_value(), !c.painted);
        EXPECT_EQ(result.sheets.size(), c.painted ? 1 : 0);
        EXPECT_EQ(result.cellIssues, c.painted ? 0 : 1);
        if (c.reason) {
            EXPECT_EQ(result.reasons.value(0), *c.reason);
        }
    }
}

TEST_F(AppSymbolPainterTest, RejectsACellHoldingACardAndSaysWhy)
{
    LogCapture log;
    generator->sheets = {painterSheet(1, 3, 3, 0.01, {1})};
    AppSymbolPainter painter = painterWith();

    const AppSymbolPaintResult result = await(painter.paint(someDesigns(3), kPainterWorld, {}));

    EXPECT_EQ(result.symbols.keys(), (QList<int>{0, 2}));
    EXPECT_EQ(result.rejected, (QList<int>{1}));
    EXPECT_EQ(result.reasons.value(1), SymbolFailureReason::Boxed);
    EXPECT_EQ(result.cellIssues, 1);
    EXPECT_FALSE(result.failure);
    EXPECT_TRUE(log.contains(QStringLiteral("Symbol sheet attempt 1: 1 cells not isolated (boxed)"),
                             QStringLiteral("ArtPipeline")));
}

TEST_F(AppSymbolPainterTest, ASheetNoGridFitsCountsItsObjectsUnpainted)
{
    // Two 2000-pixel cells side by side would make a sheet wider than any model paints.
    const DockObjectQuality huge{QStringLiteral("huge"), QStringLiteral("m"),
                                 ArtImageRequest::Quality::High, 4, 2000};
    AppSymbolPainter painter = painterWith(huge);

    const AppSymbolPaintResult result = await(painter.paint(someDesigns(2), kPainterWorld, {}));

    EXPECT_TRUE(generator->requests.isEmpty());
    EXPECT_EQ(result.cellIssues, 2);
    EXPECT_EQ(result.unpainted, (QList<int>{0, 1}));
    EXPECT_EQ(result.reasons.value(0), SymbolFailureReason::UnreadableImage);
    EXPECT_EQ(result.prompts, QStringList{QString()});
    EXPECT_FALSE(result.failure);
}

TEST_F(AppSymbolPainterTest, PaintsQuotaRefusalsAgainAfterThePause)
{
    generator->sheets = {painterSheet(1, 3, 3, 0.01), ImageGenerationError::quotaExhausted(),
                         painterSheet(2, 1, 2, 0.02)};
    const QList<AppSymbolDesign> designs = someDesigns(5);
    AppSymbolPainter painter = painterWith();
    AppSymbolPaintResult result = await(painter.paint(designs, kPainterWorld, {}));
    ASSERT_EQ(result.unpainted, (QList<int>{3, 4}));

    await(painter.retryQuotaRefusals(result, designs, kPainterWorld, {}));

    EXPECT_EQ(sleeper->requested(), (QList<std::chrono::milliseconds>{20s}));
    ASSERT_EQ(generator->requests.size(), 3);
    EXPECT_EQ(generator->requests.at(2).touchUp,
              (TouchUp{TouchUp::Repaint{QStringLiteral("f00d"), designs.mid(3, 2)}}));
    EXPECT_EQ(result.symbols.keys(), (QList<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(result.unpainted.isEmpty());
    EXPECT_TRUE(result.reasons.isEmpty());
    EXPECT_FALSE(result.failure);
    EXPECT_DOUBLE_EQ(result.costUSD, 0.03);
    EXPECT_EQ(result.sheets.size(), 2);
    EXPECT_EQ(result.prompts.size(), 2);
}

TEST_F(AppSymbolPainterTest, NoQuotaRetryWhenNothingWasPainted)
{
    AppSymbolPaintResult result;
    result.unpainted = {0};
    result.reasons.insert(0, SymbolFailureReason::QuotaExhausted);
    AppSymbolPainter painter = painterWith();

    await(painter.retryQuotaRefusals(result, someDesigns(1), kPainterWorld, {}));

    EXPECT_TRUE(sleeper->requested().isEmpty());
    EXPECT_TRUE(generator->requests.isEmpty());
    EXPECT_EQ(result.unpainted, QList<int>{0});
}

TEST_F(AppSymbolPainterTest, EnlargesOnlyObjectsTooSmallForShowcase)
{
    LogCapture log;
    // One round object nearly filling a 1024-pixel cell: its cut-out is far above 600 pixels.
    generator->sheets = {painterSheet(1, 1, 1, 0.04, {}, 1024)};
    AppSymbolPaintResult result;
    result.symbols.insert(0, objectPicture(600, 0.6, 0.8));
    result.symbols.insert(1, objectPicture(768, 0.9, 0.5));
    result.costUSD = 0.01;
    AppSymbolPainter painter = painterWith();

    await(painter.enlargeForShowcase(result, someDesigns(2), kPainterWorld, {}));

    ASSERT_EQ(generator->requests.size(), 1);
    EXPECT_EQ(QSize(generator->requests.at(0).width, generator->requests.at(0).height),
              QSize(1024, 1024));
    EXPECT_TRUE(generator->requests.at(0).prompt.contains(QStringLiteral("object 0 (")));
    EXPECT_GT(result.symbols.value(0).width(), 600);
    EXPECT_EQ(result.symbols.value(1).width(), 768);
    EXPECT_EQ(result.enlarged, 1);
    EXPECT_DOUBLE_EQ(result.costUSD, 0.05);
    EXPECT_EQ(result.sheets.size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Enlarged 1 of 1 objects too small for Showcase"),
                             QStringLiteral("ArtPipeline")));
}

TEST_F(AppSymbolPainterTest, KeepsTheOldObjectWhenTheRepaintIsNoLarger)
{
    generator->sheets = {painterSheet(1, 1, 1, 0.04, {}, 64)};
    AppSymbolPaintResult result;
    result.symbols.insert(0, objectPicture(600, 0.6, 0.8));
    AppSymbolPainter painter = painterWith();

    await(painter.enlargeForShowcase(result, someDesigns(1), kPainterWorld, {}));

    EXPECT_EQ(generator->requests.size(), 1);
    EXPECT_EQ(result.symbols.value(0).width(), 600);
    EXPECT_EQ(result.enlarged, 0);
}

TEST_F(AppSymbolPainterTest, PresetsWithoutATallVariantEnlargeNothing)
{
    for (const DockObjectQuality &quality :
         {DockObjectQuality::defaultPreset(), DockObjectQuality::presets().last()}) {
        SCOPED_TRACE(quality.name.toStdString());
        AppSymbolPaintResult result;
        result.symbols.insert(0, objectPicture(600, 0.6, 0.8));
        AppSymbolPainter painter = painterWith(quality);
        await(painter.enlargeForShowcase(result, someDesigns(1), kPainterWorld, {}));
        EXPECT_TRUE(generator->requests.isEmpty());
        EXPECT_EQ(result.symbols.value(0).width(), 600);
    }
}

TEST_F(AppSymbolPainterTest, PaintsTheCategoriesOnOneSheet)
{
    generator->sheets = {painterSheet(6, 3, 18, 0.02, {2})};
    AppSymbolPainter painter = painterWith();

    const CategorySymbolPaintResult result = await(
        painter.paintCategories(kPainterWorld, {}, true));

    ASSERT_EQ(generator->requests.size(), 1);
    const ArtImageRequest &request = generator->requests.at(0);
    EXPECT_EQ(QSize(request.width, request.height), QSize(1536, 768));
    EXPECT_EQ(request.model, QStringLiteral("gpt-image-2.5-flare"));
    EXPECT_FALSE(request.touchUp);
    EXPECT_TRUE(request.prompt.contains(QStringLiteral("previous sheet painted backgrounds")));
    EXPECT_EQ(result.prompt, request.prompt);
    EXPECT_EQ(result.symbols.size(), 17);
    EXPECT_TRUE(result.symbols.contains(AppSymbolCategory::Browser));
    const AppSymbolCategory third = allAppSymbolCategories()[2];
    EXPECT_EQ(result.reasons,
              (QMap<AppSymbolCategory, SymbolFailureReason>{{third, SymbolFailureReason::Boxed}}));
    EXPECT_TRUE(result.sheet);
    EXPECT_DOUBLE_EQ(result.costUSD, 0.02);
    EXPECT_FALSE(result.failure);
}

TEST_F(AppSymbolPainterTest, CopiesPaintWithTheirOwnPreset)
{
    const AppSymbolPainter painter = painterWith();
    const std::shared_ptr<AppSymbolPainting> copy = painter.withQuality(
        DockObjectQuality::defaultPreset());
    EXPECT_EQ(copy->quality(), DockObjectQuality::defaultPreset());
    EXPECT_EQ(painter.quality().name, QStringLiteral("B · gpt-image-2.5-sunburst medium"));
    EXPECT_EQ(painter.limitPause(), 20s);
}

} // namespace
} // namespace brivel::test
