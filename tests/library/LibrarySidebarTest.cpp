// SPDX-License-Identifier: MIT
#include "LibraryWindowHost.h"
#include "library/window/LibraryFooter.h"
#include "library/window/LibraryLook.h"
#include "library/window/LibrarySidebar.h"

#include <QApplication>
#include <QFontMetricsF>

#include <QLabel>
#include <QLocale>
#include <QPainter>

#include <memory>

#include <gtest/gtest.h>

namespace brivel {
namespace {

LibraryItem sidebarPiece(const QString &id, LibraryItemKind kind, const QString &world,
                         const QString &worldName, bool favorite = false)
{
    LibraryItem item;
    item.id = id;
    item.kind = kind;
    item.world = world;
    item.worldName = worldName;
    item.isFavorite = favorite;
    item.fileName = id + QStringLiteral(".png");
    item.createdAt = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    return item;
}

class LibrarySidebarTest : public test::LibraryWindowHost
{
protected:
    LibrarySidebar &makeSidebar(const QList<LibraryItem> &items)
    {
        makeLibrary(items);
        m_sidebar = std::make_unique<LibrarySidebar>(*m_model, *m_thumbnails);
        m_sidebar->resize(LibrarySidebar::fittingWidth(), 700);
        m_sidebar->show();
        return *m_sidebar;
    }
    QStringList labels(const QList<LibrarySidebarRow *> &rows) const
    {
        QStringList shown;
        for (const LibrarySidebarRow *row : rows)
            shown.append(row->accessibleName());
        return shown;
    }

    std::unique_ptr<LibrarySidebar> m_sidebar;
};

TEST_F(LibrarySidebarTest, AnEmptyLibraryListsEverySectionAtZeroAndTheWorldsHeadingAlone)
{
    LibrarySidebar &sidebar = makeSidebar({});
    EXPECT_GE(sidebar.width(), LibrarySidebar::kMinimumWidth);
    EXPECT_EQ(labels(sidebar.sectionRows()),
              (QStringList{"All, 0", "Worlds, 0", "Wallpapers, 0", "Dock Objects, 0",
                           "Folder & File Paintings, 0", "Frames & Shelves, 0", "Favorites, 0"}));
    EXPECT_TRUE(sidebar.sectionRows()[0]->isSelected());
    EXPECT_EQ(sidebar.worldsHeading()->text(), QStringLiteral("WORLDS"));
    EXPECT_TRUE(sidebar.worldRows().isEmpty());
    EXPECT_EQ(sidebar.sectionRows()[0]->height(), 30);
}

TEST_F(LibrarySidebarTest, EverySectionTitleFitsBesideItsCountWithTheScrollBarShown)
{
    // Thirty worlds overflow the column, so the scroll bar takes its share of the width.
    QList<LibraryItem> items;
    for (int i = 0; i < 150; ++i)
        items.append(sidebarPiece(QStringLiteral("p%1").arg(i), LibraryItemKind::ScenePainting,
                                  QStringLiteral("w%1").arg(i % 30),
                                  QStringLiteral("World %1").arg(i % 30)));
    LibrarySidebar &sidebar = makeSidebar(items);
    QApplication::processEvents();
    const QFontMetricsF metrics(libraryFont(13));
    for (const LibrarySidebarRow *row : sidebar.sectionRows()) {
        // Padding, icon and spacing; the title; the least space; the count; padding.
        const double needed = 8 + 26 + 8 + metrics.horizontalAdvance(row->title()) + 8
                              + metrics.horizontalAdvance(QString::number(row->count())) + 8;
        EXPECT_GE(row->width(), needed) << row->title().toStdString();
    }
    EXPECT_EQ(sidebar.sectionRows()[4]->accessibleName(),
              QStringLiteral("Folder & File Paintings, 150"));
}

TEST_F(LibrarySidebarTest, AWorldFilterNarrowsTheCountsAndChoosingItAgainClearsIt)
{
    QList<LibraryItem> items;
    for (int i = 0; i < 12; ++i)
        items.append(sidebarPiece(QStringLiteral("w%1").arg(i), LibraryItemKind::Wallpaper,
                                  QStringLiteral("t"), QStringLiteral("Tide")));
    items.append(sidebarPiece("d", LibraryItemKind::DockObject, "e", "Ember", true));
    items.append(sidebarPiece("b", LibraryItemKind::Badge, "e", "Ember"));
    items.append(sidebarPiece("f", LibraryItemKind::ScenePainting, "", ""));
    LibrarySidebar &sidebar = makeSidebar(items);
    EXPECT_EQ(labels(sidebar.sectionRows()),
              (QStringList{"All, 15", "Worlds, 2", "Wallpapers, 12", "Dock Objects, 2",
                           "Folder & File Paintings, 1", "Frames & Shelves, 0", "Favorites, 1"}));
    EXPECT_EQ(labels(sidebar.worldRows()), (QStringList{"Ember, 2", "Tide, 12"}));

    m_model->setSection(LibrarySection::Worlds);
    m_model->setSelection(QStringLiteral("d"));
    sidebar.worldRows()[0]->click();
    EXPECT_EQ(m_model->world(), std::optional<QString>(QStringLiteral("e")));
    EXPECT_EQ(m_model->section(), LibrarySection::All) << "a world is shown among all its pieces";
    EXPECT_TRUE(sidebar.worldRows()[0]->isSelected());
    EXPECT_TRUE(sidebar.sectionRows()[0]->isSelected());
    EXPECT_EQ(labels(sidebar.sectionRows()),
              (QStringList{"All, 2", "Worlds, 1", "Wallpapers, 0", "Dock Objects, 2",
                           "Folder & File Paintings, 0", "Frames & Shelves, 0", "Favorites, 1"}));
    EXPECT_EQ(labels(sidebar.worldRows()), (QStringList{"Ember, 2", "Tide, 12"}));

    sidebar.worldRows()[0]->click();
    EXPECT_FALSE(m_model->world());
    EXPECT_FALSE(sidebar.worldRows()[0]->isSelected());
    EXPECT_EQ(sidebar.sectionRows()[0]->accessibleName(), QStringLiteral("All, 15"));

    // A section row clears the selection even when the section stays.
    m_model->setSelection(QStringLiteral("d"));
    sidebar.sectionRows()[0]->click();
    EXPECT_FALSE(m_model->selection());
    sidebar.sectionRows()[2]->click();
    EXPECT_EQ(m_model->section(), LibrarySection::Wallpapers);
    EXPECT_TRUE(sidebar.sectionRows()[2]->isSelected());
    EXPECT_FALSE(sidebar.sectionRows()[0]->isSelected());
}

TEST_F(LibrarySidebarTest, TheSidebarAndFooterDrawAtBothScales)
{
    LibrarySidebar &sidebar = makeSidebar(
        {sidebarPiece("a", LibraryItemKind::Wallpaper, "t", "Tide"),
         sidebarPiece("b", LibraryItemKind::DockObject, "e", "Ember", true),
         sidebarPiece("c", LibraryItemKind::Badge, "l",
                      "A world with a name far too long to fit")});
    for (int i = 0; i < m_thumbnailer.requests().size(); ++i) {
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(QColor::fromHsv(i * 90, 150, 220));
        m_thumbnailer.answer(i, picture);
    }
    m_model->setWorld(QStringLiteral("e"));
    LibraryFooter footer(*m_keeper);
    footer.resize(760, footer.sizeHint().height());
    for (double ratio : {1.0, 2.0}) {
        for (QWidget *view : {static_cast<QWidget *>(&sidebar), static_cast<QWidget *>(&footer)}) {
            QImage image(view->size() * ratio, QImage::Format_RGBA8888_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(QColor(18, 6, 15));
            QPainter painter(&image);
            view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.end();
            // The divider along the trailing edge, and the footer's rule along its top.
            const QPoint edge = view == &sidebar ? QPoint(int(image.width() - 1), 10)
                                                 : QPoint(10, 0);
            EXPECT_GT(image.pixelColor(edge).red(), 40) << ratio;
            if (const QByteArray out = qgetenv("BRIVEL_LIBRARY_PNG"); !out.isEmpty())
                image.save(QStringLiteral("%1-%2@%3x.png")
                               .arg(QString::fromUtf8(out), view == &sidebar
                                                                ? QStringLiteral("sidebar")
                                                                : QStringLiteral("footer"))
                               .arg(ratio));
        }
    }
}

TEST_F(LibrarySidebarTest, AWorldsCoverArrivesFromTheThumbnailCache)
{
    LibrarySidebar &sidebar = makeSidebar(
        {sidebarPiece("d", LibraryItemKind::DockObject, "e", "Ember")});
    ASSERT_EQ(sidebar.worldRows().size(), 1);
    EXPECT_FALSE(sidebar.worldRows()[0]->hasCover());
    ASSERT_EQ(m_thumbnailer.requests().size(), 1);
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    m_thumbnailer.answer(0, picture);
    EXPECT_TRUE(sidebar.worldRows()[0]->hasCover());
}

TEST_F(LibrarySidebarTest, TheFooterCountsTheWholeLibrary)
{
    makeSidebar({});
    LibraryFooter footer(*m_keeper);
    EXPECT_EQ(footer.text(), QStringLiteral("0 pieces  ·  Zero KB  ·  kept until you delete them"));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(LibraryFooter::text(1234, 12'300'000, english),
              QStringLiteral("1,234 pieces  ·  12.3 MB  ·  kept until you delete them"));
}

} // namespace
} // namespace brivel
