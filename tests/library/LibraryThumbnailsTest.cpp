// SPDX-License-Identifier: MIT
#include "library/LibraryThumbnails.h"
#include "platform/thumbnails/FakeThumbnailer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

LibraryItem thumbnailPiece(const QString &id, LibraryItemKind kind = LibraryItemKind::DockObject)
{
    LibraryItem item;
    item.id = id;
    item.kind = kind;
    return item;
}

QImage thumbnailPicture()
{
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    return picture;
}

TEST(LibraryThumbnailsTest, TwoAsksBeforeTheAnswerMakeOneRequestThenTheCacheAnswers)
{
    FakeThumbnailer thumbnailer;
    LibraryThumbnails cache(thumbnailer);
    QSignalSpy changed(&cache, &LibraryThumbnails::imagesChanged);
    EXPECT_FALSE(cache.image(thumbnailPiece("a"), "/x/a.png").has_value());
    EXPECT_FALSE(cache.image(thumbnailPiece("a"), "/x/a.png").has_value());
    ASSERT_EQ(thumbnailer.requests().size(), 1);
    EXPECT_EQ(thumbnailer.requests()[0], (ThumbnailRequest{"/x/a.png", QSizeF(280, 280), 2}));
    EXPECT_EQ(cache.pending(), QSet<QString>{"a"});
    EXPECT_EQ(changed.count(), 0);

    thumbnailer.answer(0, thumbnailPicture());
    EXPECT_TRUE(cache.pending().isEmpty());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cache.image(thumbnailPiece("a"), "/x/a.png"), thumbnailPicture());
    EXPECT_EQ(thumbnailer.requests().size(), 1);
}

TEST(LibraryThumbnailsTest, BackgroundsAreAskedWide)
{
    FakeThumbnailer thumbnailer;
    LibraryThumbnails cache(thumbnailer);
    cache.image(thumbnailPiece("w", LibraryItemKind::Wallpaper), "/w");
    cache.image(thumbnailPiece("l", LibraryItemKind::LivingLoop), "/l");
    cache.image(thumbnailPiece("d", LibraryItemKind::DockObject), "/d");
    ASSERT_EQ(thumbnailer.requests().size(), 3);
    EXPECT_EQ(thumbnailer.requests()[0].maximumSize, QSizeF(560, 280));
    EXPECT_EQ(thumbnailer.requests()[1].maximumSize, QSizeF(560, 280));
    EXPECT_EQ(thumbnailer.requests()[2].maximumSize, QSizeF(280, 280));
    for (const ThumbnailRequest &request : thumbnailer.requests())
        EXPECT_EQ(request.scale, 2);
}

TEST(LibraryThumbnailsTest, AFailureOnlyEndsTheRequest)
{
    FakeThumbnailer thumbnailer;
    LibraryThumbnails cache(thumbnailer);
    cache.image(thumbnailPiece("a"), "/a");
    thumbnailer.answer(0, thumbnailPicture());
    cache.image(thumbnailPiece("b"), "/b");
    QSignalSpy changed(&cache, &LibraryThumbnails::imagesChanged);
    thumbnailer.answer(1, QImage());
    EXPECT_EQ(cache.images().keys(), QStringList{"a"});
    EXPECT_EQ(cache.order(), QStringList{"a"});
    EXPECT_TRUE(cache.pending().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    cache.image(thumbnailPiece("b"), "/b");
    EXPECT_EQ(thumbnailer.requests().size(), 3);
}

TEST(LibraryThumbnailsTest, The601stStoreEvictsTheFirstStoredEvenIfJustRead)
{
    FakeThumbnailer thumbnailer;
    LibraryThumbnails cache(thumbnailer);
    for (int i = 0; i < LibraryThumbnails::kCapacity; ++i)
        cache.store(QString::number(i), thumbnailPicture());
    EXPECT_TRUE(cache.image(thumbnailPiece("0"), "/0").has_value());
    cache.store("new", thumbnailPicture());
    EXPECT_EQ(cache.images().size(), LibraryThumbnails::kCapacity);
    EXPECT_FALSE(cache.images().contains("0"));
    EXPECT_EQ(cache.order().first(), "1");
    EXPECT_EQ(cache.order().last(), "new");
    // Asked again, the evicted piece is made anew and stored as the newest.
    EXPECT_FALSE(cache.image(thumbnailPiece("0"), "/0").has_value());
    thumbnailer.answer(0, thumbnailPicture());
    EXPECT_EQ(cache.order().last(), "0");
    EXPECT_FALSE(cache.images().contains("1"));
}

TEST(LibraryThumbnailsTest, TwoCachesKeepSeparatePicturesAndADestroyedCacheIsNotCalled)
{
    FakeThumbnailer thumbnailer;
    LibraryThumbnails window(thumbnailer);
    {
        LibraryThumbnails versions(thumbnailer);
        window.image(thumbnailPiece("a"), "/a");
        versions.image(thumbnailPiece("a"), "/a");
        ASSERT_EQ(thumbnailer.requests().size(), 2);
        thumbnailer.answer(0, thumbnailPicture());
        EXPECT_TRUE(window.images().contains("a"));
        EXPECT_FALSE(versions.images().contains("a"));
        EXPECT_TRUE(versions.pending().contains("a"));
    }
    thumbnailer.answer(1, thumbnailPicture());
}

} // namespace
} // namespace brivel
