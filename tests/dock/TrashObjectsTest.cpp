// SPDX-License-Identifier: MIT
#include "symbols/TrashObjects.h"

#include "foundation/MeasuredBounds.h"
#include "art/pixels/PngData.h"
#include "foundation/AppNotifications.h"
#include "support/FakeImageGenerator.h"
#include "support/LocaleScope.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

const QString kTrashWorld = QString(64, u'b');

// A round bin of 60 × 80 pixels in the middle of a transparent 200 × 200 square.
QImage trashObjectPicture()
{
    QImage image(200, 200, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 120, 60));
    painter.drawEllipse(QRect(70, 60, 60, 80));
    painter.end();
    return image;
}

class TrashObjectsTest : public TestHomeTest
{
protected:
    QString m_root = m_home.dataHome() + "/Brivel/app-symbols";
    FakeImageGenerator m_generator;
    AppNotifications m_notifications;
    TrashObjects m_objects{{m_root, &m_generator, nullptr, &m_notifications}};

    void answer(double cost = 0.042)
    {
        GeneratedImage generated;
        generated.data = *pngData(trashObjectPicture());
        generated.costUSD = cost;
        m_generator.sheets.append(generated);
    }
    void fail() { m_generator.sheets.append(ImageGenerationError::server(503)); }
    QString fileOf(const QString &world) const { return m_root + "/" + world + "/trash-full.png"; }
    void writeFullTrash(const QString &world)
    {
        ASSERT_TRUE(QDir().mkpath(m_root + "/" + world));
        ASSERT_TRUE(trashObjectPicture().save(fileOf(world)));
    }
};

TEST_F(TrashObjectsTest, AFullTrashOnDiskLoadsOnceWithItsBoundsAndIsNotPaintedAgain)
{
    writeFullTrash(kTrashWorld);
    const PaintedImage first = m_objects.fullTrashImage(kTrashWorld);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(m_objects.fullTrashImage(kTrashWorld).identity(), first.identity());
    const std::optional<ObjectBounds> bounds = MeasuredBounds::attached(first);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, ObjectBounds::measure(trashObjectPicture(), 24));

    m_objects.paintFullTrash(kTrashWorld, trashObjectPicture());
    EXPECT_TRUE(m_generator.requests.isEmpty());
    EXPECT_TRUE(m_objects.fullTrashImage(QString(64, u'c')).isNull()) << "no file";
}

TEST_F(TrashObjectsTest, OnlyARecipeIdNamesAWorldFolder)
{
    for (const QString &world : {u"notes"_s, u"../app-symbols/x"_s, QString(64, u'B')}) {
        SCOPED_TRACE(world.toStdString());
        writeFullTrash(world);
        EXPECT_TRUE(m_objects.fullTrashImage(world).isNull()) << "never read";
        answer();
        m_objects.paintFullTrash(world, trashObjectPicture());
        EXPECT_TRUE(m_generator.requests.isEmpty()) << "never painted";
        m_generator.sheets.clear();
    }
}

TEST_F(TrashObjectsTest, OneJobPerWorldAskingTheModelToRepaintTheEmptyObject)
{
    m_generator.sheetGate.emplace();
    answer();
    const QImage empty = trashObjectPicture();
    m_objects.paintFullTrash(kTrashWorld, empty);
    m_objects.paintFullTrash(kTrashWorld, empty);
    EXPECT_TRUE(m_objects.isPainting(kTrashWorld));

    ASSERT_EQ(m_generator.requests.size(), 1);
    const ArtImageRequest &request = m_generator.requests.first();
    EXPECT_EQ(request.prompt, TrashObjects::prompt());
    EXPECT_TRUE(request.prompt.startsWith(
        u"The attached image is a painted object. Paint the SAME object again"_s));
    EXPECT_EQ(request.width, 1024);
    EXPECT_EQ(request.height, 1024);
    EXPECT_EQ(request.quality, ArtImageRequest::Quality::Medium);
    EXPECT_TRUE(request.transparentBackground);
    EXPECT_EQ(request.format, ArtImageRequest::Format::Png);
    ASSERT_EQ(request.references.size(), 1);
    EXPECT_EQ(request.references.first().name, u"trash-empty"_s);
    EXPECT_EQ(request.references.first().mimeType, u"image/png"_s);
    EXPECT_EQ(request.references.first().png, *pngData(empty));
    EXPECT_FALSE(request.model);
    EXPECT_EQ(request.touchUp, TouchUp{TouchUp::Trash{kTrashWorld}});

    m_generator.sheetGate->fire();
    EXPECT_FALSE(m_objects.isPainting(kTrashWorld));
    m_objects.paintFullTrash(kTrashWorld, empty);
    EXPECT_EQ(m_generator.requests.size(), 1) << "painted: nothing more to do";
}

TEST_F(TrashObjectsTest, APaintedFullTrashIsSavedAnnouncedMeasuredAndPriced)
{
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    QSignalSpy changed(&m_objects, &TrashObjects::fullChanged);
    LogCapture log;
    answer(0.042);
    m_objects.paintFullTrash(kTrashWorld, trashObjectPicture());

    ASSERT_TRUE(QFile::exists(fileOf(kTrashWorld)));
    EXPECT_EQ(saved.size(), 1);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().first().toString(), kTrashWorld);
    const PaintedImage full = m_objects.fullTrashImage(kTrashWorld);
    ASSERT_FALSE(full.isNull());
    EXPECT_TRUE(MeasuredBounds::attached(full));
    EXPECT_TRUE(log.contains(u"Incremental add: the full Trash, $0.042"_s, u"ArtPipeline"_s));
}

TEST_F(TrashObjectsTest, AFailedPaintLeavesNoFileAndIsTriedOnceMoreThenNotAgain)
{
    LogCapture log;
    fail();
    fail();
    answer();
    for (int ask = 0; ask < 4; ++ask)
        m_objects.paintFullTrash(kTrashWorld, trashObjectPicture());
    EXPECT_TRUE(log.contains(u"Full Trash failed: server(503)"_s, u"ArtPipeline"_s));
    EXPECT_EQ(m_generator.requests.size(), TrashObjects::maxAttempts);
    EXPECT_FALSE(QFile::exists(fileOf(kTrashWorld)));
    EXPECT_FALSE(m_objects.isPainting(kTrashWorld));
    EXPECT_TRUE(m_objects.fullTrashImage(kTrashWorld).isNull());

    // Attempts are counted per world.
    const QString other(64, u'd');
    m_objects.paintFullTrash(other, trashObjectPicture());
    EXPECT_FALSE(m_objects.fullTrashImage(other).isNull());
}

TEST_F(TrashObjectsTest, AFileThatCannotBeWrittenIsNotAnnouncedButTheImageIsUsed)
{
    // A plain file where the app-symbol root should be: no world folder can be made under it.
    ASSERT_TRUE(QDir().mkpath(m_home.dataHome() + "/Brivel"));
    QFile blocker(m_root);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    answer();
    m_objects.paintFullTrash(kTrashWorld, trashObjectPicture());
    EXPECT_EQ(saved.size(), 0);
    EXPECT_FALSE(m_objects.fullTrashImage(kTrashWorld).isNull());
}

} // namespace
} // namespace brivel::test
