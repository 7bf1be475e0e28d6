// SPDX-License-Identifier: MIT
#include "LibraryWindowFixture.h"

#include "library/LibraryBrowserModel.h"
#include "library/window/LibraryDetailPanel.h"
#include "library/window/LibraryLargePreview.h"
#include "platform/files/ImageDecoding.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LibraryDetailPanelTest : public test::LibraryWindowFixture
{
protected:
    struct Calls
    {
        QStringList used;
        QList<LibraryItem> deleted;
        bool canRepaint = false;
        QList<LibraryActions::DockApp> apps;
    };

    LibraryActions actions()
    {
        LibraryActions actions;
        actions.dockApps = [this] { return m_calls.apps; };
        actions.useForApp = [this](const LibraryItem &item, const QString &key,
                                   const QString &name) {
            m_calls.used.append(item.id + " for " + key + " " + name);
        };
        actions.useInThisWorld = [this](const LibraryItem &item) { m_calls.used.append(item.id); };
        actions.canRepaint = [this](const LibraryItem &) { return m_calls.canRepaint; };
        actions.repaint = [this](const LibraryItem &item) {
            m_calls.used.append("repaint " + item.id);
        };
        return actions;
    }

    /// A panel over a library of `items`, showing the first.
    LibraryDetailPanel &panel(const QList<LibraryItem> &items)
    {
        m_model = std::make_unique<LibraryBrowserModel>(library(items));
        m_panel = std::make_unique<LibraryDetailPanel>(
            *m_model, m_thumbnails, actions(),
            [this](const LibraryItem &item) { m_calls.deleted.append(item); });
        m_panel->resize(LibraryDetailPanel::kWidth, 900);
        m_panel->setItem(items.first());
        return *m_panel;
    }

    QStringList texts() const
    {
        QStringList texts;
        for (const QLabel *label : m_panel->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    Calls m_calls;
    std::unique_ptr<LibraryBrowserModel> m_model;
    std::unique_ptr<LibraryDetailPanel> m_panel;
};

TEST_F(LibraryDetailPanelTest,
       APictureFillsItsFrameForABackgroundAndIsFittedInsideItsPaddingOtherwise)
{
    struct Case
    {
        LibraryItemKind kind;
        QSize frame;
        qreal inset;
    };
    for (const Case &c : {Case{LibraryItemKind::Wallpaper, QSize(272, 170), 0},
                          Case{LibraryItemKind::LivingLoop, QSize(272, 170), 0},
                          Case{LibraryItemKind::DockObject, QSize(272, 272), 32.64}}) {
        SCOPED_TRACE(int(c.kind));
        const LibraryItem item = piece("p", c.kind);
        panel({item});
        thumbnail(item, Qt::red, QSize(100, 100));
        EXPECT_EQ(m_panel->picture()->size(), c.frame);
        EXPECT_DOUBLE_EQ(LibraryDetailPanel::pictureInset(item), c.inset);

        const QImage shot = m_panel->picture()->grab().toImage();
        const int middle = c.frame.height() / 2;
        EXPECT_EQ(QColor(shot.pixel(c.frame.width() / 2, middle)), QColor(Qt::red));
        // 20 points in from the side: the picture for a background, the well for a fitted one.
        EXPECT_EQ(QColor(shot.pixel(20, middle)) == QColor(Qt::red), c.inset == 0);
    }
}

TEST_F(LibraryDetailPanelTest, TheWishAndTheVersionsShowOnlyWhenThereIsSomethingToShow)
{
    LibraryItem lone = piece("lone", LibraryItemKind::Badge);
    panel({lone});
    EXPECT_FALSE(texts().contains("THE WISH"));
    EXPECT_FALSE(texts().contains("VERSIONS"));
    EXPECT_TRUE(m_panel->versionButtons().isEmpty());

    LibraryItem a = piece("a", LibraryItemKind::DockObject, 0);
    a.subject = "com.example.mail";
    a.prompt = "A brass mailbox on a shelf";
    LibraryItem b = a;
    b.id = "b";
    b.createdAt = a.createdAt.addSecs(-600);
    LibraryItem c = a;
    c.id = "c";
    c.createdAt = a.createdAt.addSecs(-1200);
    panel({c, b, a});
    m_panel->setItem(b);
    EXPECT_TRUE(texts().contains("THE WISH"));
    EXPECT_TRUE(texts().contains("A brass mailbox on a shelf"));
    EXPECT_TRUE(texts().contains("VERSIONS"));
    ASSERT_EQ(m_panel->versionButtons().size(), 3);
    EXPECT_EQ(m_panel->versionButtons()[0]->accessibleName(),
              "Version from " + LibraryDetailPanel::dateText(a.createdAt, QLocale()));

    // The shown version has the bright outline, the others the faint one.
    const QColor gold(227, 189, 114);
    EXPECT_EQ(m_panel->versionButtons()[1]->grab().toImage().pixelColor(26, 1), gold);
    EXPECT_NE(m_panel->versionButtons()[0]->grab().toImage().pixelColor(26, 1), gold);

    m_panel->versionButtons()[2]->click();
    EXPECT_EQ(m_model->selection(), std::optional<QString>("c"));
}

TEST_F(LibraryDetailPanelTest, TheUseRowFollowsTheKind)
{
    struct Case
    {
        LibraryItemKind kind;
        bool useFor;
        bool useInWorld;
        bool dragHint;
    };
    const QString hint = "Drag it onto a folder or file to use it.";
    for (const Case &c : {Case{LibraryItemKind::Wallpaper, false, true, false},
                          Case{LibraryItemKind::FrameSwatch, false, true, false},
                          Case{LibraryItemKind::Badge, false, true, false},
                          Case{LibraryItemKind::DockObject, true, false, false},
                          Case{LibraryItemKind::TrashObject, true, true, false},
                          Case{LibraryItemKind::MinimizedObject, true, true, false},
                          Case{LibraryItemKind::ScenePainting, false, false, true},
                          Case{LibraryItemKind::WidgetFrame, false, false, false},
                          Case{LibraryItemKind::LivingLoop, false, false, false}}) {
        SCOPED_TRACE(int(c.kind));
        panel({piece("p", c.kind)});
        EXPECT_EQ(m_panel->useForButton() != nullptr, c.useFor);
        EXPECT_EQ(m_panel->useInWorldButton() != nullptr, c.useInWorld);
        EXPECT_EQ(texts().contains(hint), c.dragHint);
        // Every piece keeps repaint, favourite and delete.
        ASSERT_NE(m_panel->repaintButton(), nullptr);
        EXPECT_EQ(m_panel->favoriteButton()->text(), "Favorite");
        EXPECT_EQ(m_panel->deleteButton()->text(), "Delete…");
    }
}

TEST_F(LibraryDetailPanelTest, AWidgetFrameOffersADisabledRepaintThatSaysWhy)
{
    panel({piece("frame", LibraryItemKind::WidgetFrame)});
    EXPECT_FALSE(m_panel->repaintButton()->isEnabled());
    EXPECT_EQ(m_panel->repaintButton()->toolTip(), "Show this world to repaint its pieces");

    m_calls.canRepaint = true;
    panel({piece("mail", LibraryItemKind::DockObject)});
    EXPECT_TRUE(m_panel->repaintButton()->isEnabled());
    EXPECT_EQ(m_panel->repaintButton()->toolTip(),
              "Paint a new one (asks first; costs a few cents)");
    m_panel->repaintButton()->click();
    EXPECT_EQ(m_calls.used, QStringList{"repaint mail"});
}

TEST_F(LibraryDetailPanelTest, TheFactsNameTheWorldOrAnEarlierOneAndTheKind)
{
    panel({piece("p", LibraryItemKind::DockObject, 0, QString(), QString())});
    EXPECT_TRUE(texts().contains("From an earlier world · Dock object"));
    panel({piece("p", LibraryItemKind::ScenePainting)});
    EXPECT_TRUE(texts().contains("Tide · Folder & file painting"));
}

TEST_F(LibraryDetailPanelTest, UseForListsTheDockAsItIsWhenTheMenuOpens)
{
    panel({piece("trash", LibraryItemKind::TrashObject)});
    QMenu *menu = m_panel->useForButton()->menu();
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(menu->actions().isEmpty());

    m_calls.apps = {{"Mail & More", "com.example.mail"}, {"Notes", "com.example.notes"}};
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Mail && More");
    menu->actions()[0]->trigger();
    m_panel->useInWorldButton()->click();
    EXPECT_EQ(m_calls.used, (QStringList{"trash for com.example.mail Mail & More", "trash"}));
}

TEST_F(LibraryDetailPanelTest, CloseKeepsTheSelectionFavoriteWritesTheKeeperAndDeleteOnlyAsks)
{
    const LibraryItem item = piece("p", LibraryItemKind::Wallpaper);
    panel({item});
    m_model->setSelection(item.id);
    m_model->setShowsDetail(true);
    m_panel->closeButton()->click();
    EXPECT_FALSE(m_model->showsDetail());
    EXPECT_EQ(m_model->selection(), std::optional<QString>("p"));

    m_panel->favoriteButton()->click();
    ASSERT_TRUE(m_keeper->items().first().isFavorite);
    m_panel->setItem(m_keeper->items().first());
    EXPECT_EQ(m_panel->favoriteButton()->text(), "Remove from Favorites");

    m_panel->deleteButton()->click();
    ASSERT_EQ(m_calls.deleted.size(), 1);
    EXPECT_EQ(m_calls.deleted.first().id, "p");
    EXPECT_EQ(m_keeper->items().size(), 1);
}

TEST_F(LibraryDetailPanelTest, DatesReadAsALongDateWithoutTheWeekdayAndAShortTime)
{
    const QDateTime time(QDate(2026, 12, 14), QTime(17, 38));
    QString text = LibraryDetailPanel::dateText(time,
                                                QLocale(QLocale::English, QLocale::UnitedStates));
    text.replace(QChar(0x202f), QLatin1Char(' '));
    EXPECT_EQ(text, "December 14, 2026, 5:38 PM") << text.toStdString();
    EXPECT_FALSE(text.contains("Monday"));
}

// A PNG whose header claims `side` × `side` pixels over the pixels of a tiny picture: a crafted
// file that must never be allocated in full.
QByteArray pngClaiming(quint32 side)
{
    QImage tiny(2, 2, QImage::Format_RGB32);
    tiny.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "PNG");
    // The IHDR chunk's data starts at 16; its CRC covers the type and data (12 … 29).
    for (int i = 0; i < 2; ++i) {
        for (int b = 0; b < 4; ++b)
            bytes[16 + 4 * i + b] = char((side >> (24 - 8 * b)) & 0xff);
    }
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int b = 0; b < 4; ++b)
        bytes[29 + b] = char((crc >> (24 - 8 * b)) & 0xff);
    return bytes;
}

TEST_F(LibraryDetailPanelTest,
       TheLargePreviewShowsTheTitleAtOnceAndThePictureWhenDecodedOffTheGuiThread)
{
    LibraryItem item = piece("wall", LibraryItemKind::Wallpaper, 0, "w1", "Tide",
                             QColor(10, 200, 30));
    const QString path = *store().fileURL(item.fileName);
    const QString crafted = store().assetsFolder() + "/crafted.png";
    {
        QFile file(crafted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngClaiming(60000));
    }

    struct Case
    {
        const char *name;
        QString path;
        bool decodes;
    };
    for (const Case &c :
         {Case{"picture", path, true}, Case{"missing", path + ".gone", false},
          Case{"crafted header", crafted, false}, Case{"no file", QString(), false}}) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        LibraryLargePreview preview([&] { ++closed; });
        preview.resize(800, 600);
        QSignalSpy loaded(&preview, &LibraryLargePreview::pictureLoaded);
        preview.setItem(item, c.path);
        EXPECT_EQ(preview.accessibleName(), "Tide, large preview");
        EXPECT_TRUE(preview.picture().isNull());
        ASSERT_TRUE(loaded.count() > 0 || loaded.wait(5000));
        EXPECT_FALSE(preview.isLoading());
        EXPECT_EQ(!preview.picture().isNull(), c.decodes);
        const QImage shot = preview.grab().toImage();
        const QColor centre = shot.pixelColor(400, 250);
        EXPECT_EQ(centre.green() > 150, c.decodes) << centre.name().toStdString();
    }
}

TEST_F(LibraryDetailPanelTest, AClickAnywhereOnTheLargePreviewClosesIt)
{
    int closed = 0;
    LibraryLargePreview preview([&] { ++closed; });
    preview.resize(800, 600);
    preview.setItem(piece("wall", LibraryItemKind::Wallpaper), QString());
    for (const QPoint at : {QPoint(2, 2), QPoint(400, 300), QPoint(797, 597)})
        QTest::mouseClick(&preview, Qt::LeftButton, {}, at);
    EXPECT_EQ(closed, 3);

    // One accessible element whose one action closes it too.
    QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&preview);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Tide, large preview");
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->actionInterface()->actionNames(), QStringList{"Close"});
    element->actionInterface()->doAction("Close");
    EXPECT_EQ(closed, 4);
}

TEST_F(LibraryDetailPanelTest, TheLargePictureFitsWithinMostOfTheAreaAndKeepsTheTitleInView)
{
    // 84 % of 1000 × 800 holds a 1600 × 1000 picture at 840 × 525; title 30 high, 12 below.
    const QRectF wide = LibraryLargePreview::pictureRect(QSizeF(1000, 800), QSizeF(1600, 1000), 30);
    EXPECT_EQ(wide, QRectF(80, (800 - 525 - 12 - 30) / 2.0, 840, 525));
    // A tall picture is held by the height less the title.
    const QRectF tall = LibraryLargePreview::pictureRect(QSizeF(1000, 300), QSizeF(100, 1000), 30);
    EXPECT_DOUBLE_EQ(tall.height(), 252);
    EXPECT_TRUE(LibraryLargePreview::pictureRect(QSizeF(1000, 800), QSizeF(), 30).isEmpty());
}

} // namespace
} // namespace brivel
