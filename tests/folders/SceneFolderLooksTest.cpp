// SPDX-License-Identifier: MIT
#include "look/DesktopStyle.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/SerialWrites.h"
#include "foundation/Preferences.h"
#include "recipe/ThemeArtwork.h"
#include "look/AppearanceSettings.h"
#include "symbols/AppSymbolActivity.h"
#include "support/HangGuard.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

QImage looksSolid(QColor colour, int side = 8)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    return image;
}

class SceneFolderLooksTest : public test::TestHomeTest
{
protected:
    SceneFolderLooksTest()
    {
        m_coordinator.setAppearance(&m_appearance);
        m_previews.setThumbnailer([this](const QUrl &url) -> std::optional<QImage> {
            ++m_thumbnailsMade;
            const auto found = m_thumbnails.constFind(url.fileName());
            return found == m_thumbnails.cend() ? std::nullopt : std::optional(*found);
        });
        m_coordinator.setPreviews(&m_previews);
        for (const QColor &colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
            m_paintings->images.append(looksSolid(colour));
        m_paintings->recipeID = m_world;
        m_style.artwork = std::make_shared<const ThemeArtwork>(
            u"art"_s, QImage(), QMap<IconCategory, QImage>(), ArtAnalysis());
        m_style.sceneFolders = m_paintings;
        m_style.worldID = m_world;
    }

    DesktopItem item(const QString &name, const QString &type = QString()) const
    {
        DesktopItem item;
        item.name = item.displayName = name;
        item.url = QUrl::fromLocalFile(m_home.root() + u"/Desktop/"_s + name);
        item.isDirectory = type.isEmpty();
        if (!type.isEmpty())
            item.contentType = QMimeDatabase().mimeTypeForName(type);
        return item;
    }
    QString keyOf(const DesktopItem &item) const { return SceneFolderAssignments::key(item); }

    // Asks for the items' thumbnails and waits until each is made or known missing.
    void makeThumbnails(const QList<DesktopItem> &items)
    {
        for (const DesktopItem &each : items)
            m_previews.preview(each);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_previews.pending().isEmpty(); }));
    }

    QMap<QString, QImage> appearance(const QList<DesktopItem> &items)
    {
        return m_coordinator.itemAppearance(
            items, m_paintings, m_world, [](const QString &) { return std::optional<GridSlot>(); });
    }

    QString m_world = QString(64, u'c');
    Preferences m_defaults{m_home.configHome() + u"/defaults.json"_s};
    SceneFolderSettings m_settings{&m_defaults};
    SceneVignetteStore m_store{m_home.root() + u"/scene-folders"_s,
                               std::make_shared<SerialWrites>()};
    SceneFolderCoordinator m_coordinator{m_store, nullptr, nullptr, &m_settings};
    AppearanceSettings m_appearance;
    // Before the previews, whose thumbnailer reads them until the previews are gone.
    QHash<QString, QImage> m_thumbnails; // by file name
    std::atomic<int> m_thumbnailsMade = 0;
    ImageFilePreviews m_previews;
    std::shared_ptr<SceneVignetteSet> m_paintings = std::make_shared<SceneVignetteSet>();
    DesktopStyle m_style = DesktopStyle::standard();
    ThemedIcon m_plain = ThemedIcon::plain(PaintedImage(looksSolid(Qt::gray)));
};

TEST_F(SceneFolderLooksTest, AClassicWorldKeepsEveryPlainLook)
{
    m_appearance.setOverride(AppearanceOption::FolderStyle, u"classic"_s, m_world);
    const DesktopItem folder = item(u"Folder"_s);
    const DesktopItem photo = item(u"photo.png"_s, u"image/png"_s);
    m_thumbnails.insert(photo.name, looksSolid(Qt::yellow));
    makeThumbnails({photo});

    const QMap<QString, QImage> pictures = appearance({folder, photo});
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_EQ(m_coordinator.look(m_plain, folder, pictures, m_style), m_plain);
    const ThemedIcon shown = m_coordinator.look(m_plain, photo, pictures, m_style);
    EXPECT_FALSE(shown.sceneFrame);
    EXPECT_TRUE(shown.isPainted);
    EXPECT_EQ(shown.image.image().pixelColor(0, 0), QColor(Qt::yellow));
    // A world not painted yet draws the same plain looks.
    m_appearance.removeOverride(AppearanceOption::FolderStyle, m_world);
    m_style.artwork.reset();
    EXPECT_EQ(m_coordinator.look(m_plain, folder, appearance({folder}), m_style), m_plain);
}

TEST_F(SceneFolderLooksTest, PlainPreviewsShowTheirThumbnailUntilItRepeats)
{
    m_appearance.setOverride(AppearanceOption::ImageFiles, u"plainPreview"_s, m_world);
    const DesktopItem first = item(u"a.png"_s, u"image/png"_s);
    const DesktopItem repeat = item(u"b.png"_s, u"image/png"_s);
    const DesktopItem folder = item(u"Folder"_s);
    m_thumbnails.insert(first.name, looksSolid(Qt::yellow));
    m_thumbnails.insert(repeat.name, looksSolid(Qt::yellow));
    makeThumbnails({first, repeat});

    // The later file in key order is the duplicate, whichever comes first on the desktop.
    const QMap<QString, QImage> pictures = appearance({repeat, folder, first});
    EXPECT_EQ(m_coordinator.duplicatePreviews(), QSet<QString>{repeat.url.toString()});

    const ThemedIcon plain = m_coordinator.look(m_plain, first, pictures, m_style);
    EXPECT_FALSE(plain.sceneFrame);
    EXPECT_TRUE(plain.isPainted);
    EXPECT_EQ(plain.image.image().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(plain.painting, nullptr);

    const ThemedIcon framed = m_coordinator.look(m_plain, repeat, pictures, m_style);
    EXPECT_TRUE(framed.sceneFrame);
    ASSERT_TRUE(framed.sceneVignette);
    EXPECT_TRUE(m_paintings->images.contains(framed.sceneVignette->image()));
    EXPECT_TRUE(pictures.contains(folder.url.toString()));
    // Drawn again, the same pictures keep their identity (no needless repaint).
    EXPECT_EQ(m_coordinator.look(m_plain, repeat, appearance({repeat, folder, first}), m_style),
              framed);
}

// The pictures the looks wrapped stay within a byte budget, the least recently drawn going first:
// a picture still kept comes back as the same image, a dropped one as a new image.
TEST_F(SceneFolderLooksTest, WrappedPicturesStayWithinTheirBudgetLeastRecentlyDrawnFirst)
{
    const DesktopItem folder = item(u"Folder"_s);
    const auto shown = [&](const QImage &picture) {
        const ThemedIcon look = m_coordinator.look(m_plain, folder,
                                                   {{folder.url.toString(), picture}}, m_style);
        return look.sceneVignette.value_or(PaintedImage());
    };
    const QImage a = looksSolid(Qt::red, 64);
    const QImage b = looksSolid(Qt::green, 64);
    const QImage c = looksSolid(Qt::blue, 64);
    const qint64 each = a.sizeInBytes();
    m_coordinator.setPaintedBudgetBytes(2 * each);

    const PaintedImage firstA = shown(a);
    const PaintedImage firstB = shown(b);
    ASSERT_FALSE(firstA.isNull());
    EXPECT_EQ(shown(a), firstA) << "a is now the most recently drawn";
    const PaintedImage firstC = shown(c); // b goes
    EXPECT_EQ(m_coordinator.paintedBytes(), 2 * each);
    EXPECT_EQ(shown(a), firstA);
    EXPECT_NE(shown(b), firstB) << "dropped, so wrapped again"; // c goes
    EXPECT_NE(shown(c), firstC);
    EXPECT_EQ(m_coordinator.paintedBytes(), 2 * each);

    // One picture over the whole budget is still kept, alone, while it is the newest.
    const QImage large = looksSolid(Qt::black, 256);
    const PaintedImage firstLarge = shown(large);
    EXPECT_EQ(shown(large), firstLarge);
    EXPECT_EQ(m_coordinator.paintedBytes(), large.sizeInBytes());
    m_coordinator.setPaintedBudgetBytes(0);
    EXPECT_EQ(m_coordinator.paintedBytes(), large.sizeInBytes());

    // Within the default budget, tiny pictures are bounded by their number.
    m_coordinator.setPaintedBudgetBytes(SceneFolderCoordinator::kPaintedBudgetBytes);
    QList<QImage> tiny;
    for (int i = 0; i <= SceneFolderCoordinator::kPaintedPictureLimit; ++i)
        tiny.append(looksSolid(QColor::fromRgb(i), 1));
    const PaintedImage firstTiny = shown(tiny.first());
    for (const QImage &picture : tiny.mid(1))
        shown(picture);
    EXPECT_EQ(m_coordinator.paintedBytes(), SceneFolderCoordinator::kPaintedPictureLimit * 4);
    EXPECT_NE(shown(tiny.first()), firstTiny);
}

TEST_F(SceneFolderLooksTest, RealPreviewsAreFramedAndAnimatedWhileBeingMade)
{
    const DesktopItem photo = item(u"photo.png"_s, u"image/png"_s);
    m_thumbnails.insert(photo.name, looksSolid(Qt::yellow));

    QMap<QString, QImage> pictures = appearance({photo});
    ThemedIcon waiting = m_coordinator.look(m_plain, photo, pictures, m_style);
    EXPECT_TRUE(waiting.sceneFrame);
    EXPECT_FALSE(waiting.sceneVignette);
    EXPECT_TRUE(waiting.sceneStandIn);
    EXPECT_EQ(waiting.painting, m_coordinator.previewActivity());

    ASSERT_TRUE(QTest::qWaitFor([&] { return m_previews.pending().isEmpty(); }));
    pictures = appearance({photo});
    const ThemedIcon shown = m_coordinator.look(m_plain, photo, pictures, m_style);
    EXPECT_TRUE(shown.sceneFrame);
    ASSERT_TRUE(shown.sceneVignette);
    EXPECT_EQ(shown.sceneVignette->image().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(shown.painting, nullptr);

    // Known to have none: it takes a painting of the world instead.
    const DesktopItem blank = item(u"blank.png"_s, u"image/png"_s);
    makeThumbnails({blank});
    pictures = appearance({photo, blank});
    ASSERT_TRUE(pictures.contains(blank.url.toString()));
    EXPECT_TRUE(m_paintings->images.contains(pictures.value(blank.url.toString())));
}

TEST_F(SceneFolderLooksTest, HiddenPreviewsFrameEveryFileWithAPaintingAndAskForNoThumbnail)
{
    m_settings.setHidesFilePreviews(true);
    const QList<DesktopItem> files{item(u"photo.png"_s, u"image/png"_s),
                                   item(u"notes.txt"_s, u"text/plain"_s)};
    const QMap<QString, QImage> pictures = appearance(files);
    QCoreApplication::processEvents();
    for (const DesktopItem &file : files) {
        const ThemedIcon shown = m_coordinator.look(m_plain, file, pictures, m_style);
        EXPECT_TRUE(shown.sceneFrame) << file.name.toStdString();
        ASSERT_TRUE(shown.sceneVignette);
        EXPECT_TRUE(m_paintings->images.contains(shown.sceneVignette->image()));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(m_thumbnailsMade.load(), 0);
    EXPECT_TRUE(m_previews.pending().isEmpty());
}

TEST_F(SceneFolderLooksTest, AChosenPaintingIsShownAndNotPlacedElsewhere)
{
    const QList<DesktopItem> folders{item(u"A"_s), item(u"B"_s), item(u"C"_s), item(u"D"_s)};
    m_appearance.setOverride(AppearanceOption::Painting, u"3"_s, m_world,
                             keyOf(folders[0])); // 3 of 3
    m_appearance.setOverride(AppearanceOption::Painting, u"1"_s, m_world, keyOf(folders[1]));
    m_appearance.setOverride(AppearanceOption::ClassicLook, u"true"_s, m_world, keyOf(folders[3]));

    const QMap<QString, QImage> pictures = appearance(folders);
    EXPECT_EQ(pictures.value(folders[1].url.toString()), m_paintings->images[1]);
    EXPECT_EQ(pictures.values().count(m_paintings->images[1]), 1);
    EXPECT_EQ(pictures.size(), 3); // A and C placed from paintings 0 and 2
    EXPECT_FALSE(pictures.contains(folders[3].url.toString()));
    EXPECT_EQ(m_coordinator.look(m_plain, folders[3], pictures, m_style), m_plain);

    // The same desktop again: the cached placement, nothing read or asked for.
    const auto placed = m_coordinator.lastPlacements()->images;
    EXPECT_EQ(appearance(folders), pictures);
    EXPECT_EQ(m_coordinator.lastPlacements()->images, placed);
}

TEST_F(SceneFolderLooksTest, AnItemsSceneIsTheWorldsPaintingChosenForItOrPlacedOnIt)
{
    const QString own = m_home.root() + u"/own.bmp"_s;
    ASSERT_TRUE(looksSolid(Qt::magenta).save(own));
    const QList<DesktopItem> folders{item(u"A"_s), item(u"B"_s), item(u"C"_s), item(u"D"_s)};
    m_appearance.setOverride(AppearanceOption::Painting, u"1"_s, m_world, keyOf(folders[1]));
    m_appearance.setOverride(AppearanceOption::OwnImage, own, m_world, keyOf(folders[2]));
    m_appearance.setOverride(AppearanceOption::ClassicLook, u"true"_s, m_world, keyOf(folders[3]));
    EXPECT_FALSE(m_coordinator.sceneFor(folders[1], m_world)) << "nothing drawn yet";

    const QMap<QString, QImage> pictures = appearance(folders);
    EXPECT_EQ(m_coordinator.sceneFor(folders[1], m_world), m_paintings->images[1]);
    EXPECT_EQ(m_coordinator.sceneFor(folders[0], m_world),
              pictures.value(folders[0].url.toString()));
    EXPECT_TRUE(m_coordinator.sceneFor(folders[0], m_world));
    EXPECT_FALSE(m_coordinator.sceneFor(folders[2], m_world)) << "the user's own image";
    EXPECT_FALSE(m_coordinator.sceneFor(folders[3], m_world)) << "classic";
    EXPECT_FALSE(m_coordinator.sceneFor(folders[0], QString(64, u'd'))) << "another world";

    // Drawn for another world without paintings: none is left, and the looks let go of the
    // paintings they showed, which would otherwise outlive their world.
    for (const DesktopItem &folder : folders)
        m_coordinator.look(m_plain, folder, pictures, m_style);
    ASSERT_GT(m_coordinator.paintedBytes(), 0);
    m_coordinator.itemAppearance(folders, nullptr, QString(64, u'd'), {});
    EXPECT_FALSE(m_coordinator.sceneFor(folders[0], m_world));
    EXPECT_FALSE(m_coordinator.sceneFor(folders[0], QString(64, u'd')));
    EXPECT_EQ(m_coordinator.paintedBytes(), 0);
}

TEST_F(SceneFolderLooksTest, OtherItemsKeepTheirIconAndItemLabelsOnlyComeFromTheItem)
{
    const DesktopItem app = item(u"editor.desktop"_s, u"application/x-desktop"_s);
    const DesktopItem folder = item(u"Folder"_s);
    const QMap<QString, QImage> pictures = appearance({app, folder});
    EXPECT_EQ(m_coordinator.look(m_plain, app, pictures, m_style), m_plain);

    m_appearance.setOverride(AppearanceOption::Labels, u"never"_s, m_world);
    EXPECT_EQ(m_coordinator.look(m_plain, folder, pictures, m_style).labelPlacement, std::nullopt);
    m_appearance.setOverride(AppearanceOption::Labels, u"never"_s, m_world, keyOf(folder));
    EXPECT_EQ(m_coordinator.look(m_plain, folder, pictures, m_style).labelPlacement,
              LabelPlacement::Hidden);
    m_appearance.setOverride(AppearanceOption::FrameMaterial, u"none"_s, m_world, keyOf(folder));
    const ThemedIcon framed = m_coordinator.look(m_plain, folder, pictures, m_style);
    ASSERT_TRUE(framed.frameTokens);
    EXPECT_TRUE(framed.frameTokens->isFrameless);
}

TEST_F(SceneFolderLooksTest, OwnImagesAreReadOnlyFromBoundedRegularFilesAndCached)
{
    const QString desk = m_home.root() + u"/Desktop/"_s;
    QDir().mkpath(desk);
    const QString own = desk + u"own.bmp"_s;
    ASSERT_TRUE(looksSolid(Qt::magenta).save(own));
    const QString fifo = desk + u"pipe.png"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = desk + u"huge.bmp"_s;
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("BM"), 2);
        ASSERT_TRUE(file.resize(SceneFolderCoordinator::kOwnImageFileBytes + 1)); // sparse
    }

    const QList<DesktopItem> folders{item(u"A"_s), item(u"B"_s), item(u"C"_s)};
    m_appearance.setOverride(AppearanceOption::OwnImage, own, m_world, keyOf(folders[0]));
    m_appearance.setOverride(AppearanceOption::OwnImage, fifo, m_world, keyOf(folders[1]));
    m_appearance.setOverride(AppearanceOption::OwnImage, huge, m_world, keyOf(folders[2]));

    // A FIFO is never opened: opening it would wait for a writer and freeze the desktop.
    const std::optional<bool> skipped = test::withoutHanging(
        fifo, [&] { return m_coordinator.ownImage(fifo).isNull(); });
    ASSERT_TRUE(skipped) << "reading the FIFO blocked";
    EXPECT_TRUE(*skipped);
    const std::optional<QMap<QString, QImage>> pictures = appearance(folders);
    EXPECT_EQ(pictures->value(folders[0].url.toString()).pixelColor(0, 0), QColor(Qt::magenta));
    // Images that do not load keep their items out of the placement: no picture at all.
    EXPECT_FALSE(pictures->contains(folders[1].url.toString()));
    EXPECT_FALSE(pictures->contains(folders[2].url.toString()));
    EXPECT_TRUE(m_coordinator.ownImage(huge).isNull());

    // Same path, time and size: the picture read before, even though the bytes changed.
    const QDateTime modified = QFileInfo(own).lastModified();
    ASSERT_TRUE(looksSolid(Qt::cyan).save(own));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(m_coordinator.ownImage(own).pixelColor(0, 0), QColor(Qt::magenta));
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(m_coordinator.ownImage(own).pixelColor(0, 0), QColor(Qt::cyan));
}

TEST_F(SceneFolderLooksTest, EveryIngredientOfTheLooksIsSignalled)
{
    QSignalSpy looks(&m_coordinator, &SceneFolderCoordinator::looksChanged);
    m_appearance.setOverride(AppearanceOption::Labels, u"never"_s, m_world);
    EXPECT_EQ(looks.size(), 1);
    m_coordinator.activity().startPainting(QSet<QString>{m_world});
    EXPECT_EQ(looks.size(), 2);
    m_settings.setHidesFilePreviews(true);
    EXPECT_EQ(looks.size(), 3);
    m_settings.setHidesFilePreviews(false);
    const DesktopItem photo = item(u"photo.png"_s, u"image/png"_s);
    m_thumbnails.insert(photo.name, looksSolid(Qt::yellow));
    looks.clear();
    makeThumbnails({photo});
    EXPECT_GE(looks.size(), 3); // the thumbnail started, arrived and ended its animation
}

} // namespace
} // namespace brivel
