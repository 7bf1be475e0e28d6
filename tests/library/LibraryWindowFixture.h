// SPDX-License-Identifier: MIT
#pragma once

#include "library/ArtLibraryKeeper.h"
#include "foundation/SerialWrites.h"
#include "library/ArtLibraryStore.h"
#include "library/LibraryThumbnails.h"
#include "platform/thumbnails/FakeThumbnailer.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {

/// A small art library on disk for the Library window's tests: pieces written into the index with
/// a solid-coloured picture file each, a keeper over them, a thumbnail cache that the test fills.
class LibraryWindowFixture : public ::testing::Test
{
protected:
    /// The library's folder; its Trash only records the files sent to it.
    ArtLibraryStore store() const
    {
        return ArtLibraryStore(m_home.dataHome() + "/library", m_writes,
                               [this](const QString &path) { m_trashed.append(path); });
    }

    /// A piece of `kind` in world `world` ("w1" named "Tide" unless given), made `minutesAgo`
    /// before a fixed moment, whose file is a 64 × 40 (background) or 48 × 48 picture of `colour`.
    LibraryItem piece(const QString &id, LibraryItemKind kind, int minutesAgo = 0,
                      const QString &world = QStringLiteral("w1"),
                      const QString &worldName = QStringLiteral("Tide"),
                      const QColor &colour = QColor(200, 40, 40)) const
    {
        LibraryItem item;
        item.id = id;
        item.kind = kind;
        item.world = world;
        item.worldName = worldName;
        item.fileName = id + ".png";
        item.createdAt =
            QDateTime(QDate(2026, 12, 14), QTime(17, 38), Qt::UTC).addSecs(-60 * minutesAgo);
        QImage picture(item.isBackground() ? QSize(64, 40) : QSize(48, 48), QImage::Format_RGB32);
        picture.fill(colour);
        QDir().mkpath(store().assetsFolder());
        picture.save(store().assetsFolder() + "/" + item.fileName);
        return item;
    }

    /// Writes `items` as the library's index and makes the keeper over it.
    ArtLibraryKeeper &library(const QList<LibraryItem> &items)
    {
        ArtLibraryStore::Index index;
        index.items = items;
        store().save(index);
        const QString root = m_home.root();
        m_keeper = std::make_unique<ArtLibraryKeeper>(
            store(),
            ArtLibraryImporter(store(), {root + "/a", root + "/b", root + "/c", root + "/d",
                                         root + "/e", root + "/f"}),
            m_sleeper);
        return *m_keeper;
    }

    /// Stores a picture of `colour` for `item` as if the thumbnailer had made it.
    void thumbnail(const LibraryItem &item, const QColor &colour, QSize size = QSize(96, 96))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        m_thumbnails.store(item.id, picture);
    }

    TestHome m_home;
    std::shared_ptr<SerialWrites> m_writes = std::make_shared<SerialWrites>();
    mutable QStringList m_trashed;
    FakeSleeper m_sleeper;
    FakeThumbnailer m_thumbnailer;
    LibraryThumbnails m_thumbnails{m_thumbnailer};
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
};

} // namespace brivel::test
