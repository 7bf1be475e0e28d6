// SPDX-License-Identifier: MIT
#include "library/ArtLibraryKeeper.h"
#include "library/LibraryThumbnails.h"
#include "library/window/LibraryVersionsPanel.h"
#include "library/window/LibraryVersionsView.h"
#include "platform/thumbnails/FakeThumbnailer.h"
#include "support/FakeSleeper.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LibraryVersionsPanelTest : public ::testing::Test
{
protected:
    ArtLibraryStore versionsStore() const { return ArtLibraryStore(m_dir.filePath("library")); }
    LibraryItem version(const QString &id, std::optional<QString> subjectName, QString prompt) const
    {
        LibraryItem item;
        item.id = id;
        item.fileName = id + ".png";
        item.subjectName = std::move(subjectName);
        item.prompt = std::move(prompt);
        item.createdAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6), Qt::UTC);
        return item;
    }
    QStringList labelTexts(QWidget *panel) const
    {
        QStringList texts;
        for (const QLabel *label : panel->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    QTemporaryDir m_dir;
    test::FakeSleeper m_sleeper;
    ArtLibraryKeeper m_keeper{
        versionsStore(),
        ArtLibraryImporter(versionsStore(),
                           {m_dir.filePath("a"), m_dir.filePath("b"), m_dir.filePath("c"),
                            m_dir.filePath("d"), m_dir.filePath("e"), m_dir.filePath("f")}),
        m_sleeper};
    FakeThumbnailer m_thumbnailer;
};

TEST_F(LibraryVersionsPanelTest, AnEmptyListShowsTheNoteUnderAnyHeadingInAVersionsWindow)
{
    LibraryVersionsPanel versions(m_thumbnailer);
    versions.show(
        QStringLiteral("The wallpaper"), {}, m_keeper, [](const LibraryItem &) {},
        QRect(0, 0, 1000, 800));
    ASSERT_NE(versions.panel(), nullptr);
    EXPECT_EQ(versions.panel()->windowTitle(), QStringLiteral("Versions"));
    EXPECT_TRUE(labelTexts(versions.panel()).contains(QStringLiteral("The wallpaper")));
    EXPECT_TRUE(labelTexts(versions.panel())
                    .contains(QStringLiteral(
                        "No other versions yet. Every repaint is kept here from now on.")));
    EXPECT_EQ(versions.panel()->size(), QSize(520, 360));
}

TEST_F(LibraryVersionsPanelTest, APickRunsTheActionThenClosesAndASecondShowLeavesOnePanel)
{
    LibraryVersionsPanel versions(m_thumbnailer);
    QStringList picked;
    const QList<LibraryItem> items{
        version("v1", QStringLiteral("Sunset"), QStringLiteral("a sunset")),
        version("v2", std::nullopt, QStringLiteral("a meadow"))};
    versions.show(QStringLiteral("Wallpaper"), items, m_keeper, [&](const LibraryItem &item) {
        EXPECT_TRUE(versions.panel()->isVisible());
        picked.append(item.id);
    });
    QPointer<QWidget> first = versions.panel();
    versions.show(
        QStringLiteral("Wallpaper"), items, m_keeper,
        [&](const LibraryItem &item) {
            EXPECT_TRUE(versions.panel()->isVisible());
            picked.append(item.id);
        },
        QRect(0, 0, 500, 400));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(versions.panel()->size(), QSize(425, 340));

    auto *view = versions.panel()->findChild<LibraryVersionsView *>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->cells().size(), 2);
    EXPECT_EQ(view->cells()[0]->toolTip(), QStringLiteral("Sunset"));
    EXPECT_EQ(view->cells()[1]->toolTip(), QStringLiteral("a meadow"));
    EXPECT_EQ(m_thumbnailer.requests().size(), 2);
    view->cells()[1]->click();
    EXPECT_EQ(picked, QStringList{"v2"});
    EXPECT_FALSE(versions.panel()->isVisible());
}

TEST_F(LibraryVersionsPanelTest, TheGridHasAsManyColumnsAsTheWidthHolds)
{
    // Cells 116 points wide with 12 between them.
    for (const auto &[width, columns] :
         {std::pair{0, 1}, {243, 1}, {244, 2}, {371, 2}, {372, 3}, {1000, 7}})
        EXPECT_EQ(LibraryVersionsView::columnCount(width), columns) << width;

    LibraryThumbnails thumbnails(m_thumbnailer);
    QList<LibraryItem> items;
    for (int i = 0; i < 7; ++i)
        items.append(version(QStringLiteral("v%1").arg(i), std::nullopt, QStringLiteral("p")));
    LibraryVersionsView view(QStringLiteral("Wallpaper"), items, m_keeper, thumbnails,
                             [](const LibraryItem &) {});
    const auto rowOf = [&](int index) { return view.cells()[index]->y(); };
    for (const auto &[width, columns] : {std::pair{900, 6}, {320, 2}, {520, 3}}) {
        view.resize(width, 360);
        view.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(view.columns(), columns) << width;
        EXPECT_EQ(rowOf(columns - 1), rowOf(0)) << width;
        EXPECT_GT(rowOf(columns), rowOf(0)) << width;
    }
}

} // namespace
} // namespace brivel
