// SPDX-License-Identifier: MIT
#include "userfiles/ImageFilePreviews.h"

#include "userfiles/DesktopItem.h"
#include "userfiles/DocumentPageThumbnail.h"
#include "userfiles/ImagesHaveSamePixels.h"
#include "art/pixels/PngData.h"
#include "platform/files/ImageDecoding.h"
#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <cmath>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace brivel {
namespace {

DesktopItem previewItem(const QString &path, std::optional<double> secondsSince2001,
                        std::optional<FileIdentity> identity = std::nullopt)
{
    DesktopItem item;
    item.url = QUrl::fromLocalFile(path);
    item.name = item.url.fileName();
    item.displayName = item.name;
    if (secondsSince2001)
        item.contentModificationDate = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)
                                           .addMSecs(std::llround(*secondsSince2001 * 1000));
    item.identity = identity;
    return item;
}

QImage solidPicture(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(color);
    return image;
}

class ImageFilePreviewsTest : public test::TestHomeTest
{
protected:
    QString path(const QString &name) const { return m_home.root() + "/" + name; }

    // The previews with a thumbnailer that answers `answer` and counts its calls.
    void answerWith(std::function<std::optional<QImage>(const QUrl &)> answer)
    {
        m_previews.setThumbnailer([this, answer](const QUrl &url) {
            ++m_requests;
            return answer(url);
        });
    }
    bool settled()
    {
        return QTest::qWaitFor([this] { return m_previews.pending().isEmpty(); }, 5000);
    }

    ImageFilePreviews m_previews;
    std::atomic<int> m_requests = 0;
};

TEST_F(ImageFilePreviewsTest, KeysAreTheAssignmentKeyAndTheShortestSeconds)
{
    const FileIdentity v42{"V", 42};
    const struct
    {
        const char *name;
        DesktopItem item;
        QString want;
    } cases[] = {
        {"wholeSeconds", previewItem("/d/photo.png", 10, v42), "V:42|10.0"},
        {"noDate", previewItem("/d/photo.png", std::nullopt, v42), "V:42|"},
        {"noIdentity", previewItem("/d/photo.png", 10.25), "name:photo.png|10.25"},
        {"millisecond", previewItem("/d/photo.png", 0.001, v42), "V:42|0.001"},
        {"largeWhole", previewItem("/d/photo.png", 800000000, v42), "V:42|800000000.0"},
        {"beforeTheReferenceDate", previewItem("/d/photo.png", -1.5, v42), "V:42|-1.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageFilePreviews::cacheKey(c.item), c.want);
        EXPECT_TRUE(c.want.startsWith(ImageFilePreviews::keyPrefix(c.item)));
    }
}

TEST_F(ImageFilePreviewsTest, OnePassOfDrawingStartsOneRequestAndChangesNothingObserved)
{
    answerWith([](const QUrl &) { return solidPicture({8, 8}, Qt::red); });
    QStringList marks;
    m_previews.setPaintingMarks(
        [&marks](const QSet<QString> &keys) { marks << "start " + *keys.begin(); },
        [&marks](const QSet<QString> &keys) { marks << "stop " + *keys.begin(); });
    QSignalSpy images(&m_previews, &ImageFilePreviews::imagesChanged);
    const DesktopItem item = previewItem(path("a.png"), 10, FileIdentity{"V", 1});

    EXPECT_TRUE(m_previews.preview(item).isNull());
    EXPECT_TRUE(m_previews.preview(item).isNull());
    EXPECT_EQ(m_previews.pending(), QSet<QString>{"V:1|10.0"});
    EXPECT_TRUE(marks.isEmpty()) << "nothing observed may change while a view draws";

    ASSERT_TRUE(settled());
    EXPECT_EQ(m_requests, 1);
    EXPECT_EQ(images.count(), 1);
    EXPECT_EQ(marks, QStringList({"start V:1|10.0", "stop V:1|10.0"}));
    EXPECT_EQ(m_previews.preview(item).size(), QSize(8, 8));
    EXPECT_EQ(m_previews.fingerprints().keys(), QStringList{"V:1|10.0"});
    EXPECT_EQ(m_requests, 1);
}

TEST_F(ImageFilePreviewsTest, EmptyFilesAndFifosEndMissingWithoutBlocking)
{
    test::writeFile(path("empty.png"), {});
    const QString fifo = path("x.png");
    ASSERT_EQ(mkfifo(qPrintable(fifo), 0600), 0);
    const auto direct = test::withoutHanging(fifo, [&fifo] {
        return ImageFilePreviews::quickPreviewThumbnail(QUrl::fromLocalFile(fifo));
    });
    ASSERT_TRUE(direct.has_value()) << "the thumbnailer blocked on a FIFO";
    EXPECT_FALSE(*direct);

    const DesktopItem empty = previewItem(path("empty.png"), 1);
    const DesktopItem pipe = previewItem(fifo, 1);
    m_previews.preview(empty);
    m_previews.preview(pipe);
    const bool done = QTest::qWaitFor([this] { return m_previews.missing().size() == 2; }, 5000);
    if (!done) { // release a blocked worker so the pool can be torn down
        for (int attempt = 0; attempt < 50 && !m_previews.pending().isEmpty(); ++attempt) {
            const int fd = ::open(qPrintable(fifo), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            (void)QTest::qWaitFor([this] { return m_previews.pending().isEmpty(); }, 100);
        }
    }
    ASSERT_TRUE(done) << "a thumbnail blocked";
    EXPECT_EQ(m_previews.missing(), QSet<QString>({"name:empty.png|1.0", "name:x.png|1.0"}));
    EXPECT_TRUE(m_previews.images().isEmpty());
}

TEST_F(ImageFilePreviewsTest, TransparentAndUndrawableThumbnailsHaveZeroFingerprints)
{
    const PreviewFingerprint zero;
    QImage clear(40, 30, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    EXPECT_EQ(PreviewFingerprint::make(clear), zero);
    EXPECT_EQ(PreviewFingerprint::make(QImage()), zero);

    const PreviewFingerprint red = PreviewFingerprint::make(solidPicture({40, 30}, Qt::red));
    EXPECT_NE(red, zero);
    EXPECT_EQ(red.pixels[0], 255);
    EXPECT_EQ(red.pixels[1], 0);
    EXPECT_EQ(red.pixels[3], 255);
    EXPECT_EQ(red, PreviewFingerprint::make(solidPicture({400, 300}, Qt::red)));

    answerWith([clear](const QUrl &) { return clear; });
    const DesktopItem item = previewItem(path("clear.png"), 5);
    m_previews.preview(item);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(m_previews.preview(item).isNull()) << "a transparent thumbnail is still cached";
    EXPECT_EQ(m_previews.fingerprints().value("name:clear.png|5.0"), zero);
}

TEST_F(ImageFilePreviewsTest, ANewVersionReplacesTheOldEntryOnlyOnceItsThumbnailIsMade)
{
    std::atomic<bool> fail = true;
    answerWith([&fail](const QUrl &) -> std::optional<QImage> {
        if (fail)
            return std::nullopt;
        return solidPicture({4, 4}, Qt::blue);
    });
    const FileIdentity id{"V", 7};
    m_previews.preview(previewItem(path("p.png"), std::nullopt, id));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.missing(), QSet<QString>{"V:7|"});
    m_previews.preview(previewItem(path("p.png"), std::nullopt, id));
    EXPECT_TRUE(m_previews.pending().isEmpty()) << "a missing key is not tried again";

    fail = false;
    m_previews.preview(previewItem(path("p.png"), 10, id));
    EXPECT_EQ(m_previews.missing(), QSet<QString>{"V:7|"}) << "the old entry stays until then";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(m_previews.missing().isEmpty());
    EXPECT_EQ(m_previews.images().keys(), QStringList{"V:7|10.0"});

    m_previews.preview(previewItem(path("p.png"), 20, id));
    EXPECT_EQ(m_previews.images().keys(), QStringList{"V:7|10.0"});
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.images().keys(), QStringList{"V:7|20.0"});
    EXPECT_EQ(m_previews.fingerprints().keys(), QStringList{"V:7|20.0"});
    EXPECT_EQ(m_requests, 3);

    // Clearing `missing` lets a failed key be tried again; an equal set notifies nobody.
    fail = true;
    m_previews.preview(previewItem(path("q.png"), 1));
    ASSERT_TRUE(settled());
    QSignalSpy missing(&m_previews, &ImageFilePreviews::missingChanged);
    m_previews.setMissing(m_previews.missing());
    EXPECT_EQ(missing.count(), 0);
    m_previews.setMissing({});
    EXPECT_EQ(missing.count(), 1);
    m_previews.preview(previewItem(path("q.png"), 1));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_requests, 5);
}

TEST_F(ImageFilePreviewsTest, PicturesAreKeptAtTheSizeTheLargestViewShowsThem)
{
    QImage page(384, 320, QImage::Format_RGBA8888);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            page.setPixelColor(x, y, QColor(x % 7 * 30, y % 5 * 50, (x ^ y) & 255));
    }
    answerWith([page](const QUrl &url) {
        return url.fileName() == "small.png" ? solidPicture({8, 8}, Qt::red) : page;
    });
    const DesktopItem doc = previewItem(path("doc.txt"), 1);
    const DesktopItem small = previewItem(path("small.png"), 1);
    QObject smallIcons;
    m_previews.setShownSide(&smallIcons, 64);
    m_previews.preview(doc);
    m_previews.preview(small);
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.preview(doc).size(), QSize(64, 53));
    EXPECT_EQ(m_previews.preview(small).size(), QSize(8, 8)) << "never scaled up";
    EXPECT_EQ(m_previews.fingerprints().value(ImageFilePreviews::cacheKey(doc)),
              PreviewFingerprint::make(page))
        << "repeats are found from the picture as made, whatever the icon size";

    // A second window with larger icons: the picture made small goes and comes back sharp; the
    // one that was never scaled stays.
    QSignalSpy images(&m_previews, &ImageFilePreviews::imagesChanged);
    auto largeIcons = std::make_unique<QObject>();
    m_previews.setShownSide(largeIcons.get(), 160);
    EXPECT_EQ(images.count(), 1);
    EXPECT_TRUE(m_previews.preview(doc).isNull());
    EXPECT_FALSE(m_previews.preview(small).isNull());
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.preview(doc).size(), QSize(160, 133));
    EXPECT_EQ(m_requests, 3);

    // When that window goes, smaller pictures are made from then on; the sharp one stays.
    largeIcons.reset();
    EXPECT_EQ(m_previews.shownSide(), 64);
    EXPECT_EQ(m_previews.preview(doc).size(), QSize(160, 133));
    m_previews.preview(previewItem(path("other.txt"), 1));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.preview(previewItem(path("other.txt"), 1)).size(), QSize(64, 53));
}

TEST_F(ImageFilePreviewsTest, PicturesStayWithinTheBudgetAndAreMadeAgainOnceDropped)
{
    answerWith([](const QUrl &) { return solidPicture({100, 100}, Qt::green); });
    const qint64 pictureBytes = solidPicture({100, 100}, Qt::green).sizeInBytes();
    m_previews.setBudgetBytes(3 * pictureBytes);
    QList<DesktopItem> items;
    for (int i = 0; i < 5; ++i) {
        items.append(previewItem(path(QString("p%1.png").arg(i)), 1));
        m_previews.preview(items.last());
        ASSERT_TRUE(settled());
        // The first one is asked for on every pass, as an icon on screen is.
        m_previews.preview(items.first());
    }
    EXPECT_LE(m_previews.imageBytes(), 3 * pictureBytes);
    EXPECT_EQ(m_previews.images().size(), 3);
    EXPECT_TRUE(m_previews.images().contains(ImageFilePreviews::cacheKey(items[0])))
        << "the picture asked for lately stays";
    EXPECT_FALSE(m_previews.images().contains(ImageFilePreviews::cacheKey(items[1])));
    EXPECT_EQ(m_previews.fingerprints().size(), 5) << "fingerprints outlive their pictures";
    EXPECT_EQ(m_requests, 5);

    EXPECT_TRUE(m_previews.preview(items[1]).isNull());
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_requests, 6);
    EXPECT_EQ(m_previews.preview(items[1]).size(), QSize(100, 100));
    EXPECT_LE(m_previews.imageBytes(), 3 * pictureBytes);

    m_previews.setBudgetBytes(0);
    EXPECT_EQ(m_previews.images().keys(), QStringList{ImageFilePreviews::cacheKey(items[1])})
        << "the newest picture is kept even over the budget";
}

TEST_F(ImageFilePreviewsTest, ThumbnailsRunOnAtMostFourThreadsOfTheirOwn)
{
    // Regression (issue 30): every picture on the Desktop queued its decode on the shared pool.
    std::atomic<int> running = 0;
    std::atomic<int> mostAtOnce = 0;
    std::atomic<bool> release = false;
    answerWith([&](const QUrl &) {
        const int now = ++running;
        for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        release.wait(false);
        --running;
        return solidPicture({2, 2}, Qt::green);
    });
    for (int i = 0; i < 12; ++i)
        m_previews.preview(previewItem(path(QString("p%1.png").arg(i)), 1));
    const bool started = QTest::qWaitFor([&] { return running >= 4; }, 5000);
    QTest::qWait(100); // room for a fifth that must not start
    EXPECT_TRUE(started);
    EXPECT_EQ(running, 4);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
    release = true;
    release.notify_all();
    ASSERT_TRUE(settled());
    EXPECT_EQ(mostAtOnce, ImageFilePreviews::maxThumbnailThreads);
    EXPECT_EQ(m_previews.images().size(), 12);
}

TEST_F(ImageFilePreviewsTest, TheThumbnailerDecodesPicturesScaledElseUsesAMatchingCachedThumbnail)
{
    const auto thumbnail = [this](const QString &name) {
        return ImageFilePreviews::quickPreviewThumbnail(QUrl::fromLocalFile(path(name)));
    };
    test::writeFile(path("wide.png"), *pngData(solidPicture({1000, 500}, Qt::red)));
    test::writeFile(path("small.png"), *pngData(solidPicture({100, 50}, Qt::red)));
    test::writeFile(path("broken.png"), "not a picture");
    ASSERT_TRUE(thumbnail("wide.png"));
    EXPECT_EQ(thumbnail("wide.png")->size(), QSize(384, 192));
    EXPECT_EQ(thumbnail("small.png")->size(), QSize(100, 50));
    EXPECT_FALSE(thumbnail("broken.png"));
    EXPECT_FALSE(thumbnail("gone.png"));
    ASSERT_TRUE(QDir().mkpath(path("folder.png")));
    EXPECT_FALSE(thumbnail("folder.png"));

    // A document: the freedesktop cache's thumbnail when it is of this version, else a page.
    const QString document = path("report 1.pdf");
    test::writeFile(document, "%PDF-1.4");
    struct utimbuf times = {1000000, 1000000};
    ASSERT_EQ(utime(qPrintable(document), &times), 0);
    const QByteArray uri = QUrl::fromLocalFile(document).toEncoded();
    const QString cached = m_home.cacheHome() + "/thumbnails/large/"
                           + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()
                           + ".png";
    const QSize page(384, 320);
    ASSERT_TRUE(thumbnail("report 1.pdf"));
    EXPECT_EQ(thumbnail("report 1.pdf")->size(), page);
    QImage stored = solidPicture({256, 200}, Qt::yellow);
    stored.setText("Thumb::MTime", "1000000");
    test::writeFile(cached, *pngData(stored));
    ASSERT_TRUE(thumbnail("report 1.pdf"));
    EXPECT_EQ(thumbnail("report 1.pdf")->size(), QSize(256, 200));
    stored.setText("Thumb::MTime", "999999");
    test::writeFile(cached, *pngData(stored));
    EXPECT_EQ(thumbnail("report 1.pdf")->size(), page)
        << "a thumbnail of an older version is stale";
}

/// The share of a picture's pixels that are dark ink on a light page.
double inkShare(const QImage &image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128;
    }
    return double(ink) / (image.width() * image.height());
}

TEST_F(ImageFilePreviewsTest, DocumentsGetAPageThatTellsThemFromPicturesAndFolders)
{
    const auto thumbnail = [this](const QString &name) {
        return ImageFilePreviews::quickPreviewThumbnail(QUrl::fromLocalFile(path(name)));
    };
    const QImage blankText = DocumentPageThumbnail::textPage(QString(), 384);
    const QImage blankType = DocumentPageThumbnail::typePage(QString(), 384);
    const QByteArray text = "name,amount\nrent,900\nfood,300\nbooks,45\n";
    test::writeFile(path("Budget.csv"), text);
    test::writeFile(path("Notes for the meeting.txt"), "Remember the milk.\tCall the plumber.\n");
    test::writeFile(path("README"), text); // no extension: known as text by its content
    test::writeFile(path("Manual.pdf"), "%PDF-1.4 not really");
    test::writeFile(path("archive.bin"), QByteArray("\x00\x01\x02\xff", 4));
    test::writeFile(path("empty.txt"), "");
    const QStringList names{QStringLiteral("Budget.csv"),
                            QStringLiteral("Notes for the meeting.txt"), QStringLiteral("README"),
                            QStringLiteral("Manual.pdf"), QStringLiteral("archive.bin")};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const std::optional<QImage> page = thumbnail(name);
        ASSERT_TRUE(page);
        // A sheet of light paper with some ink: never a picture's or a folder's look.
        EXPECT_EQ(page->size(), QSize(384, 320));
        EXPECT_GT(qGray(page->pixel(page->width() / 2, 4)), 230);
        EXPECT_GT(inkShare(*page), 0.0);
    }
    // The text files show their lines; the others a band with their type, which text lacks.
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage page = *thumbnail(name);
        const bool isText = !name.endsWith(QStringLiteral(".pdf"))
                            && !name.endsWith(QStringLiteral(".bin"));
        const int band = qGray(page.pixel(page.width() / 10, int(page.height() * 0.68)));
        EXPECT_EQ(band > 230, isText) << band;
    }
    // An empty file has nothing to show, as before.
    EXPECT_FALSE(thumbnail(QStringLiteral("empty.txt")));
    // Pages of a size start from one sheet drawn once: none keeps the ink of another.
    EXPECT_EQ(DocumentPageThumbnail::textPage(QString(), 384), blankText);
    EXPECT_EQ(DocumentPageThumbnail::typePage(QString(), 384), blankType);

    // Two PDFs get the same sheet by design: it carries no fingerprint, so neither is set aside
    // as a repeat of the other (and drawn with a world painting instead).
    test::writeFile(path("Other manual.pdf"), "%PDF-1.4 another");
    m_previews.preview(previewItem(path("Manual.pdf"), 1));
    m_previews.preview(previewItem(path("Other manual.pdf"), 1));
    ASSERT_TRUE(settled());
    EXPECT_EQ(m_previews.images().size(), 2);
    EXPECT_TRUE(m_previews.fingerprints().isEmpty());
}

TEST(PreviewImageHelpers, PngDataRoundTripsPixelExactly)
{
    QImage image(7, 5, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                QColor(x * 37 % 256, y * 51, (x * y * 13) % 256, 40 + x * 30));
    }
    const std::optional<QByteArray> png = pngData(image);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_EQ(decodeImage(*png).convertToFormat(QImage::Format_RGBA8888), image);
    EXPECT_FALSE(pngData(QImage()));
}

TEST(PreviewImageHelpers, SamePixelsNeedTheSameSize)
{
    QImage image = solidPicture({6, 4}, Qt::red);
    image.setPixelColor(2, 1, Qt::blue);
    const QImage doubled = image.scaled(12, 8);
    EXPECT_FALSE(imagesHaveSamePixels(image, doubled));
    EXPECT_TRUE(imagesHaveSamePixels(image, image.convertToFormat(QImage::Format_ARGB32)));
    QImage changed = image;
    changed.setPixelColor(5, 3, Qt::green);
    EXPECT_FALSE(imagesHaveSamePixels(image, changed));
    EXPECT_FALSE(imagesHaveSamePixels(QImage(), QImage()));
}

} // namespace
} // namespace brivel
