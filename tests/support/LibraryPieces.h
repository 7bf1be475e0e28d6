// SPDX-License-Identifier: MIT
#pragma once

#include "library/ArtLibraryStore.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QImage>

namespace brivel::test {

/// Fills the user's Library (its default root, under the current XDG_DATA_HOME) with the pieces
/// `worlds` wishes leave there: for each world a painted wallpaper (a 2304 × 1440 JPEG),
/// `dockObjects` Dock objects and four folder paintings (512 × 512 PNGs) and a frame
/// (1024 × 1024), each world named "Misty Fjord <n>".
inline void fillLibraryWithWorlds(int worlds, int dockObjects = 12)
{
    const ArtLibraryStore store(ArtLibraryStore::defaultRoot());
    QDir().mkpath(store.assetsFolder());
    QList<LibraryItem> items;
    const QDateTime start(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC);
    int n = 0;
    const auto add = [&](LibraryItemKind kind, int world, QSize size, const char *format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv((world * 70 + n * 13) % 360, 140, 190));
        LibraryItem item;
        item.id = QStringLiteral("%1").arg(++n, 64, 10, QLatin1Char('0'));
        item.kind = kind;
        item.world = QStringLiteral("%1").arg(world, 64, 10, QLatin1Char('a'));
        item.worldName = QStringLiteral("Misty Fjord %1").arg(world);
        item.subjectName = QStringLiteral("Lantern %1").arg(n);
        item.prompt = QStringLiteral("a misty fjord at dawn, painted");
        item.wish = QStringLiteral("a misty fjord at dawn");
        item.createdAt = start.addSecs(qint64(n) * 60);
        item.fileName = item.id + QLatin1Char('.') + QString::fromLatin1(format);
        picture.save(QDir(store.assetsFolder()).filePath(item.fileName));
        items.append(item);
    };
    for (int world = 0; world < worlds; ++world) {
        add(LibraryItemKind::Wallpaper, world, QSize(2304, 1440), "jpg");
        for (int i = 0; i < dockObjects; ++i)
            add(LibraryItemKind::DockObject, world, QSize(512, 512), "png");
        for (int i = 0; i < 4; ++i)
            add(LibraryItemKind::ScenePainting, world, QSize(512, 512), "png");
        add(LibraryItemKind::FrameSwatch, world, QSize(1024, 1024), "png");
    }
    store.save(ArtLibraryStore::Index{items, {}});
}

} // namespace brivel::test
