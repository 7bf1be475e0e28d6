// SPDX-License-Identifier: MIT
#include "dock/view/DockStackView.h"

#include "recipe/ArtAnalysis.h"
#include "look/DesktopStyle.h"
#include "recipe/ThemeArtwork.h"

#include "ViewPixels.h"

#include <gtest/gtest.h>

#include <memory>

namespace brivel::test {
namespace {

DockStackItem stackFile(const QString &name, std::optional<QString> type = std::nullopt)
{
    DockStackItem item;
    item.url = QUrl::fromLocalFile(QStringLiteral("/home/me/Stack/") + name);
    item.name = name;
    item.contentType = std::move(type);
    return item;
}

DockStackView stackOf(qsizetype count)
{
    DockStackView view;
    view.folder = QUrl::fromLocalFile(QStringLiteral("/home/me/Stack"));
    view.metrics.tileSize = 48;
    for (qsizetype i = 0; i < count; ++i)
        view.items.append(stackFile(QStringLiteral("f%1.txt").arg(i)));
    return view;
}

PaintedImage solidIcon(const QColor &colour)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return PaintedImage(image);
}

TEST(DockStackView, GridSizesFollowTheItemCount)
{
    const DockStackView full = stackOf(24);
    EXPECT_DOUBLE_EQ(full.cellWidth(), 76.8);
    EXPECT_DOUBLE_EQ(full.layout().size.width(), 407.2);
    EXPECT_DOUBLE_EQ(full.layout().backdrop.width(), 375.2);
    EXPECT_EQ(full.rows(), 6);

    const DockStackView six = stackOf(6);
    const DockStackView::Layout l = six.layout();
    EXPECT_EQ(six.columns(), 4);
    EXPECT_EQ(six.rows(), 2);
    ASSERT_EQ(l.cells.size(), 6);
    // The second row holds two cells in its first two columns.
    EXPECT_DOUBLE_EQ(l.cells[4].frame.left(), l.cells[0].frame.left());
    EXPECT_DOUBLE_EQ(l.cells[5].frame.left(), l.cells[1].frame.left());
    EXPECT_DOUBLE_EQ(l.cells[4].frame.top(), l.cells[0].frame.bottom() + DockStackView::spacing);
    EXPECT_DOUBLE_EQ(l.cells[1].frame.left() - l.cells[0].frame.right(), DockStackView::spacing);
    EXPECT_DOUBLE_EQ(l.cells[0].icon.width(), 0.9 * 48);
    // The button stands 12 points under the grid; the backdrop keeps 16 around the content.
    EXPECT_DOUBLE_EQ(l.button.top(), l.cells[5].frame.bottom() + DockStackView::spacing);
    EXPECT_DOUBLE_EQ(l.backdrop.bottom(), l.button.bottom() + DockStackView::margin);
    EXPECT_DOUBLE_EQ(l.size.height(), l.backdrop.bottom() + DockStackView::margin);

    EXPECT_EQ(stackOf(1).columns(), 1);
    EXPECT_EQ(stackOf(2).columns(), 2);
    EXPECT_EQ(stackOf(3).columns(), 3);
}

TEST(DockStackView, AnEmptyFolderShowsTheTextAndTheButton)
{
    const DockStackView empty = stackOf(0);
    const DockStackView::Layout l = empty.layout();
    EXPECT_TRUE(l.cells.isEmpty());
    EXPECT_FALSE(l.emptyText.isEmpty());
    EXPECT_DOUBLE_EQ(l.button.top(), l.emptyText.bottom() + DockStackView::spacing);
    EXPECT_EQ(empty.urlAt(l.button.center()), empty.folder);
    EXPECT_EQ(empty.urlAt(l.emptyText.center()), std::nullopt);
    EXPECT_EQ(DockStackView::emptyText(), QStringLiteral("This folder is empty."));
    EXPECT_EQ(DockStackView::buttonTitle(), QStringLiteral("Open in Files"));
}

TEST(DockStackView, ClicksOpenTheCellUnderThem)
{
    const DockStackView view = stackOf(6);
    const DockStackView::Layout l = view.layout();
    EXPECT_EQ(view.urlAt(l.cells[5].name.center()), view.items[5].url);
    EXPECT_EQ(view.urlAt(l.cells[0].icon.center()), view.items[0].url);
    EXPECT_EQ(view.urlAt(l.button.center()), view.folder);
    EXPECT_EQ(view.urlAt({l.cells[5].frame.right() + 20, l.cells[5].frame.center().y()}),
              std::nullopt)
        << "the empty third column of the second row";
    EXPECT_EQ(view.urlAt({2, 2}), std::nullopt);
}

TEST(DockStackView, LongNamesKeepTheirStartAndEndInTwoLines)
{
    const DockStackView view = stackOf(1);
    EXPECT_EQ(view.nameLines(QStringLiteral("a.txt")), QStringList{"a.txt"});

    const QString longName = QStringLiteral("Quarterly report for the northern region with "
                                            "every appendix and all the figures final-v7.pdf");
    const QStringList lines = view.nameLines(longName);
    ASSERT_EQ(lines.size(), 2);
    const QString shown = lines.join(u' ');
    EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Quarterly"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("v7.pdf"))) << shown.toStdString();

    // Markup is only text.
    EXPECT_EQ(view.nameLines(QStringLiteral("<b>x</b>")), QStringList{"<b>x</b>"});
}

class DockStackIcons : public ::testing::Test
{
protected:
    DockStackIcons()
    {
        m_view = stackOf(0);
        m_view.icon = [this](const DockStackItem &) { return m_plain; };
        m_view.desktopStyle = &m_style;
    }

    void paintWorld(const QMap<IconCategory, QImage> &icons)
    {
        m_style.artwork = std::make_shared<const ThemeArtwork>(QStringLiteral("art"), QImage(),
                                                               icons, ArtAnalysis());
    }

    PaintedImage m_plain = solidIcon(Qt::gray);
    DesktopStyle m_style = DesktopStyle::standard();
    DockStackView m_view;
};

TEST_F(DockStackIcons, APaintedWorldDrawsDocumentsButNotApps)
{
    DockStackItem pdf = stackFile(QStringLiteral("paper.pdf"), QStringLiteral("application/pdf"));
    DockStackItem app = stackFile(QStringLiteral("editor.desktop"),
                                  QStringLiteral("application/x-desktop"));
    app.isApplication = true;

    EXPECT_EQ(m_view.itemIcon(pdf), m_plain) << "no painted world";

    paintWorld({{IconCategory::Folder, solidIcon(Qt::blue).image()}});
    EXPECT_EQ(m_view.itemIcon(pdf), m_plain) << "the world painted no PDF";

    paintWorld({{IconCategory::Pdf, solidIcon(Qt::red).image()},
                {IconCategory::Application, solidIcon(Qt::green).image()}});
    EXPECT_EQ(m_view.itemIcon(pdf), m_style.artwork->iconImages().value(IconCategory::Pdf));
    EXPECT_EQ(m_view.itemIcon(app), m_plain);
}

TEST_F(DockStackIcons, PaintsTheItemsOnTheBackdropInsideAClearMargin)
{
    m_view = stackOf(2);
    m_view.icon = [](const DockStackItem &) { return solidIcon(QColor(255, 0, 0)); };
    const DockStackView::Layout l = m_view.layout();
    const QImage picture = paintedView(l.size, 2, [this](QPainter &p) { m_view.paint(p); });

    EXPECT_EQ(viewPixel(picture, 2, 2).alpha(), 0);
    EXPECT_GT(viewPixel(picture, l.backdrop.center().x(), l.backdrop.top() + 4).alpha(), 0);
    EXPECT_EQ(viewPixel(picture, l.cells[1].icon.center().x(), l.cells[1].icon.center().y()),
              QColor(255, 0, 0));
}

TEST_F(DockStackIcons, APictureShowsItsThumbnailWithItsShapeKeptEvenInAPaintedWorld)
{
    m_view = stackOf(0);
    m_view.desktopStyle = &m_style;
    m_view.icon = [](const DockStackItem &) { return solidIcon(QColor(255, 0, 0)); };
    m_view.items = {stackFile(QStringLiteral("beach.png"), QStringLiteral("image/png")),
                    stackFile(QStringLiteral("paper.pdf"), QStringLiteral("application/pdf"))};
    // A wide picture: twice as wide as high.
    QImage wide(80, 40, QImage::Format_ARGB32_Premultiplied);
    wide.fill(QColor(0, 0, 255));
    m_view.thumbnails.insert(m_view.items[0].url, PaintedImage(wide));
    paintWorld({{IconCategory::Image, solidIcon(Qt::green).image()},
                {IconCategory::Pdf, solidIcon(Qt::yellow).image()}});

    EXPECT_EQ(m_view.itemIcon(m_view.items[0]), m_view.thumbnails.value(m_view.items[0].url))
        << "not the world's painted easel";
    EXPECT_EQ(m_view.itemIcon(m_view.items[1]),
              m_style.artwork->iconImages().value(IconCategory::Pdf));

    const DockStackView::Layout l = m_view.layout();
    const QImage picture = paintedView(l.size, 2, [this](QPainter &p) { m_view.paint(p); });
    const QRectF square = l.cells[0].icon;
    EXPECT_EQ(viewPixel(picture, square.center().x(), square.bottom() - square.height() / 4),
              QColor(0, 0, 255))
        << "the picture stands on the square's bottom edge";
    EXPECT_NE(viewPixel(picture, square.center().x(), square.top() + 3), QColor(0, 0, 255))
        << "and is not stretched to the square's height";
}

TEST(DockStackView, WithoutACompositorThePanelKeepsToTheRoundedBackdrop)
{
    const DockStackView view = stackOf(3);
    const DockStackView::Layout l = view.layout();
    const QRegion shape = view.backdropRegion();
    EXPECT_TRUE(shape.contains(l.backdrop.center().toPoint()));
    EXPECT_TRUE(shape.contains(QPoint(int(l.backdrop.center().x()), int(l.backdrop.top()) + 1)));
    EXPECT_FALSE(shape.contains(QPoint(2, 2))) << "the clear margin";
    EXPECT_FALSE(shape.contains(l.backdrop.topLeft().toPoint() + QPoint(1, 1))) << "a round corner";
    EXPECT_TRUE(l.backdrop.toAlignedRect().contains(shape.boundingRect()));
}

} // namespace
} // namespace brivel::test
