// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "DesktopLayerFakes.h"
#include "desktop/layer/DesktopDragPreview.h"
#include "desktop/layer/DesktopRenameField.h"
#include "desktop/layer/DragDiagnosticPoint.h"
#include "foundation/ReadableText.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace brivel {
namespace {

QUrl interactionTestUrl(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + name);
}

/// One drag as the runner saw it.
struct SeenIconDrag
{
    QList<QUrl> urls;
    QSize pixmapSize;
    qreal pixmapRatio = 0;
    QPoint hotSpot;
    Qt::DropActions offered;
    QObject *source = nullptr;
};

class IconInteractionViewTest : public ::testing::Test
{
protected:
    IconInteractionViewTest()
    {
        // The grid sits in a window at (100, 50), so window and grid coordinates differ.
        window.resize(600, 500);
        view = new DesktopIconGrid(&window);
        view->move(100, 50);
        DesktopItem item;
        item.name = item.displayName = pressed.fileName();
        item.url = pressed;
        test::showOneIcon(*view, item, ThemedIcon(), false, &handler, false,
                          DesktopStyle::standard());
        hit = view->hitRect(pressed).topLeft();
        view->setDragRunner([this](QDrag &drag, Qt::DropActions offered) {
            seen.append({drag.mimeData()->urls(), drag.pixmap().size(),
                         drag.pixmap().devicePixelRatio(), drag.hotSpot(), offered, drag.source()});
            return dragResult;
        });
    }

    /// Sends a mouse event of `type` at `local` (from the icon's click area's top left) with the
    /// left button.
    void mouse(QEvent::Type type, QPointF local, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF inGrid = local + hit;
        const QPointF scene = inGrid + QPointF(view->pos());
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                         : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, inGrid, scene, view->mapToGlobal(inGrid), button, held, modifiers);
        QApplication::sendEvent(view, &event);
    }

    const QUrl pressed = interactionTestUrl(QStringLiteral("b.txt"));
    test::RecordingItemActions handler;
    QWidget window;
    DesktopIconGrid *view = nullptr;
    QPointF hit;
    QList<SeenIconDrag> seen;
    Qt::DropAction dragResult = Qt::MoveAction;
};

TEST_F(IconInteractionViewTest, ADragStartsThreePixelsFromThePressWithTheWholeSelection)
{
    const QList<QUrl> folderOrder = {interactionTestUrl(QStringLiteral("a.txt")), pressed,
                                     interactionTestUrl(QStringLiteral("c.txt"))};
    handler.dragSelection = folderOrder;
    QImage picture(80, 80, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::red);
    handler.dragPicture = PaintedImage(picture, 2); // 40 × 40 points

    mouse(QEvent::MouseButtonPress, QPointF(20, 20));
    mouse(QEvent::MouseMove, QPointF(22.9, 20)); // 2.9 px: not yet
    mouse(QEvent::MouseMove, QPointF(20, 22.9));
    EXPECT_TRUE(seen.isEmpty());
    mouse(QEvent::MouseMove, QPointF(22, 21)); // √5 px, from the press: still not
    EXPECT_TRUE(seen.isEmpty());
    mouse(QEvent::MouseMove, QPointF(20, 23)); // 3.0 px
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].urls, folderOrder);
    EXPECT_EQ(handler.dragImageRequests, QList<QList<QUrl>>{folderOrder});
    EXPECT_EQ(seen[0].pixmapSize, QSize(80, 80));
    EXPECT_EQ(seen[0].pixmapRatio, 2);
    // The picture stays centred on the press point, which the pointer has left by (0, 3).
    EXPECT_EQ(seen[0].hotSpot, QPoint(20, 23));
    EXPECT_EQ(seen[0].offered, Qt::CopyAction | Qt::LinkAction | Qt::MoveAction);
    EXPECT_EQ(seen[0].source, view); // our own targets know the drag is ours
    ASSERT_EQ(handler.dragEnds.size(), 1);
    EXPECT_EQ(handler.dragEnds[0].urls, folderOrder);
    EXPECT_EQ(handler.dragEnds[0].operation, DesktopIconInteracting::kDragMove);
    EXPECT_TRUE(view->draggedUrls().isEmpty());

    // The rest of this press starts no second drag.
    mouse(QEvent::MouseMove, QPointF(60, 60));
    EXPECT_EQ(seen.size(), 1);
    // Nor does moving without a press.
    mouse(QEvent::MouseButtonRelease, QPointF(60, 60));
    mouse(QEvent::MouseMove, QPointF(5, 5));
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(IconInteractionViewTest, TheTargetsAnswerReachesTheHandlerAsOperationBits)
{
    const std::pair<Qt::DropAction, quint32> cases[] = {
        {Qt::CopyAction, 1},   {Qt::LinkAction, 2},        {Qt::MoveAction, 16},
        {Qt::IgnoreAction, 0}, {Qt::TargetMoveAction, 16},
    };
    test::LogCapture log;
    for (const auto &[result, bits] : cases) {
        dragResult = result;
        log.clear();
        mouse(QEvent::MouseButtonPress, QPointF(10, 10));
        mouse(QEvent::MouseMove, QPointF(10, 20));
        ASSERT_FALSE(handler.dragEnds.isEmpty());
        EXPECT_EQ(handler.dragEnds.last().operation, bits) << int(result);
        EXPECT_TRUE(
            log.contains(QStringLiteral("drag began at "), QStringLiteral("DragDiagnostics")));
        EXPECT_TRUE(log.contains(QStringLiteral(" operation %1").arg(bits)));
        // An unselected icon is dragged alone.
        EXPECT_EQ(handler.dragEnds.last().urls, QList<QUrl>{pressed});
    }
}

TEST_F(IconInteractionViewTest, ClicksSelectByModifierAndTheClickCountOpens)
{
    DesktopSelection selection;
    handler.selectionInUse = &selection;
    const QUrl other = interactionTestUrl(QStringLiteral("a.txt"));
    selection.setSelectedURLs({pressed, other});

    // Ctrl wins over Shift and deselects a selected icon, which still becomes the anchor.
    mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::ControlModifier | Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{other});
    EXPECT_EQ(selection.anchor(), pressed);
    EXPECT_TRUE(handler.opened.isEmpty());

    // A Shift double click extends once, then opens once.
    mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, QPointF(10, 10), Qt::ShiftModifier);
    EXPECT_EQ(handler.opened, QList<QUrl>{pressed});
    ASSERT_EQ(handler.selects.size(), 2);
    EXPECT_EQ(handler.selects[0].mode, SelectionMode::Toggle);
    EXPECT_EQ(handler.selects[1].mode, SelectionMode::Extend);
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{pressed, other}));

    // A plain click replaces.
    mouse(QEvent::MouseButtonPress, QPointF(10, 10));
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{pressed});
}

TEST_F(IconInteractionViewTest, AReleaseLogsItsWindowPoint)
{
    test::LogCapture log;
    mouse(QEvent::MouseButtonPress, QPointF(2, 2));
    // Released far off the icon: (412, 300.5) in the window.
    mouse(QEvent::MouseButtonRelease, QPointF(312, 250.5) - hit);
    const QList<test::LogCapture::Line> lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].category, QStringLiteral("com.quillforge.brivel.DragDiagnostics"));
    EXPECT_EQ(lines[0].message, QStringLiteral("icon mouseUp at (412.0, 300.5)"));
    // A release after a press elsewhere is not the icon's.
    log.clear();
    mouse(QEvent::MouseButtonRelease, QPointF(2, 2));
    EXPECT_TRUE(log.lines().isEmpty());

    EXPECT_EQ(dragDiagnosticPoint(QPointF(-0.25, 1e6)), QStringLiteral("(-0.25, 1000000.0)"));
    EXPECT_EQ(dragDiagnosticPoint(QPointF(0.1 + 0.2, 7)),
              QStringLiteral("(0.30000000000000004, 7.0)"));
}

TEST_F(IconInteractionViewTest, AGoneHandlerTakesNoActionAndGivesNoMenu)
{
    std::unique_ptr<QMenu> menu = view->contextMenu(pressed);
    EXPECT_NE(menu, nullptr);
    EXPECT_EQ(handler.iconMenus, QList<QUrl>{pressed});

    auto shortLived = std::make_unique<test::RecordingItemActions>();
    DesktopItem item;
    item.name = item.displayName = pressed.fileName();
    item.url = pressed;
    test::showOneIcon(*view, item, ThemedIcon(), false, shortLived.get(), false,
                      DesktopStyle::standard());
    shortLived.reset();
    mouse(QEvent::MouseButtonPress, QPointF(10, 10));
    mouse(QEvent::MouseMove, QPointF(40, 40));
    mouse(QEvent::MouseButtonDblClick, QPointF(40, 40));
    mouse(QEvent::MouseButtonRelease, QPointF(40, 40));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(view->contextMenu(pressed), nullptr);
    const QPoint onIcon = (hit + QPointF(10, 10)).toPoint();
    QContextMenuEvent request(QContextMenuEvent::Mouse, onIcon, view->mapToGlobal(onIcon));
    QApplication::sendEvent(view, &request);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Only the live handler of the start was ever asked.
    EXPECT_TRUE(handler.selects.isEmpty());
    EXPECT_TRUE(handler.opened.isEmpty());
    EXPECT_EQ(handler.iconMenus.size(), 1);
}

class DesktopRenameFieldTest : public ::testing::Test
{
protected:
    DesktopRenameFieldTest()
    {
        style = DesktopStyle::standard();
        style.iconSize = 16; // a cell narrower than the field's minimum
        item.name = QStringLiteral("Report.pdf");
        item.displayName = QStringLiteral("Report");
        item.url = interactionTestUrl(item.name);
        handler.selectionInUse = &selection;
        selection.setRenamingURL(item.url);
        window.resize(400, 300);
        icon = new DesktopIconGrid(&window);
        test::showOneIcon(*icon, item, ThemedIcon(), true, &handler, true, style);
        elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(200, 200, 100, 24);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    DesktopRenameField *field() const { return icon->renameField(); }

    DesktopStyle style;
    DesktopItem item;
    DesktopSelection selection;
    test::RecordingItemActions handler;
    QWidget window;
    DesktopIconGrid *icon = nullptr;
    QLineEdit *elsewhere = nullptr;
};

TEST_F(DesktopRenameFieldTest, ShowsTheFileNameFocusedAndAtLeastSixtyWide)
{
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), QStringLiteral("Report.pdf"));
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_GE(field()->width(), DesktopRenameField::kMinimumWidth);
    // The field stands on the grid, centred under the artwork unless that would put it past the
    // grid's left edge.
    EXPECT_EQ(field()->parentWidget(), icon);
    const double centre = std::max(icon->artworkRect(item.url).center().x(),
                                   field()->width() / 2.0);
    EXPECT_NEAR(field()->geometry().center().x(), centre, 1);
    EXPECT_FALSE(field()->hasFrame());
    EXPECT_EQ(field()->palette().color(QPalette::Text), style.labelColor.toQColor());
}

TEST_F(DesktopRenameFieldTest, EscapeEndsTheRenameUnsaved)
{
    QTest::keyClicks(field(), QStringLiteral("Plans"));
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_EQ(handler.renameEnds, 1);
    EXPECT_TRUE(handler.renames.isEmpty());
    EXPECT_EQ(selection.renamingURL(), std::nullopt);
}

TEST_F(DesktopRenameFieldTest, TheFocusGoingElsewhereEndsTheRenameUnsaved)
{
    QTest::keyClicks(field(), QStringLiteral("Plans"));
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(handler.renameEnds, 1);
    EXPECT_TRUE(handler.renames.isEmpty());
}

TEST_F(DesktopRenameFieldTest, ARefusedNameKeepsTheTextAndTheFocus)
{
    handler.refusedNames = {QString()};
    // The refusal's notice takes the focus while the commit runs, as a modal box does.
    handler.notice = [this] { elsewhere->setFocus(Qt::ActiveWindowFocusReason); };
    field()->clear();
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_EQ(handler.renames.size(), 1);
    EXPECT_EQ(handler.renames[0].second, QString());
    EXPECT_EQ(handler.renameEnds, 0);
    ASSERT_NE(field(), nullptr);
    EXPECT_TRUE(field()->hasFocus());

    // Editing goes on; an accepted name is committed with the text as typed.
    QTest::keyClicks(field(), QStringLiteral("Plans.pdf"));
    QTest::keyClick(field(), Qt::Key_Return);
    ASSERT_EQ(handler.renames.size(), 2);
    EXPECT_EQ(handler.renames[1].second, QStringLiteral("Plans.pdf"));
    EXPECT_EQ(handler.renameEnds, 0);
}

TEST_F(DesktopRenameFieldTest, ReturnStopsAtTheField)
{
    // Gone on to the desktop window, the Return that commits the name would rename the item
    // again.
    ASSERT_NE(field(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    press.ignore();
    QApplication::sendEvent(field(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(handler.renames.size(), 1);
}

TEST_F(DesktopRenameFieldTest, TakingTheFieldAwayEndsNoRename)
{
    // Another item's rename has begun: this field goes, and must not end the new one.
    const QUrl next = interactionTestUrl(QStringLiteral("Next.txt"));
    selection.setRenamingURL(next);
    icon->setRenamingURL(std::nullopt);
    EXPECT_EQ(handler.renameEnds, 0);
    EXPECT_EQ(selection.renamingURL(), next);
}

// The field's text reads on what is drawn around it over the lightest and the darkest
// wallpaper, for light labels and for the dark labels a light world asks for; the part of the
// name picked for replacing reads on its highlight too.
TEST(DesktopRenameFieldLookTest, TheNameReadsOnTheFieldOverAnyWallpaper)
{
    for (const ThemeColor &label : {ThemeColor{1, 1, 1, 1}, ThemeColor{0.12, 0.12, 0.14, 1}}) {
        DesktopStyle style = DesktopStyle::standard();
        style.labelColor = label;
        DesktopItem item;
        item.name = QStringLiteral("ab");
        item.url = interactionTestUrl(item.name);
        DesktopRenameField field(item, nullptr, style);
        field.resize(120, 24);
        const QColor text = field.palette().color(QPalette::Text);
        for (const QColor wallpaper : {QColor(Qt::white), QColor(Qt::black)}) {
            QImage shown(field.size(), QImage::Format_ARGB32_Premultiplied);
            shown.fill(wallpaper);
            field.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
            // Beside the short centred name: only the field's own background.
            const QColor ground = shown.pixelColor(field.width() - 12, field.height() / 2);
            EXPECT_GE(ReadableText::contrast(text, ground), ReadableText::minimumContrast)
                << qPrintable(text.name()) << " over " << qPrintable(wallpaper.name());
        }
        const QPalette colours = field.palette();
        EXPECT_EQ(colours.color(QPalette::Active, QPalette::Highlight).alpha(), 255);
        EXPECT_GE(ReadableText::contrast(colours.color(QPalette::Active, QPalette::HighlightedText),
                                         colours.color(QPalette::Active, QPalette::Highlight)),
                  ReadableText::minimumContrast);
    }
}

// Writes the three states at 1x and 2x for a look: selected, renaming, and the drag image of
// three icons, over a dark wallpaper.
TEST(DesktopIconStatesTest, DrawsSelectedRenamingAndDraggedIcons)
{
    DesktopStyle style = DesktopStyle::standard();
    test::RecordingItemActions handler;
    QImage art(128, 128, QImage::Format_ARGB32_Premultiplied);
    art.fill(QColor(90, 160, 230));
    ThemedIcon icon;
    icon.image = PaintedImage(art, 2);
    auto stateItem = [](const QString &name) {
        DesktopItem item;
        item.name = name;
        item.displayName = name;
        item.url = interactionTestUrl(name);
        return item;
    };
    QWidget canvas;
    canvas.resize(420, 160);
    canvas.setAutoFillBackground(true);
    QPalette wallpaper = canvas.palette();
    wallpaper.setColor(QPalette::Window, QColor(30, 50, 80));
    canvas.setPalette(wallpaper);
    auto *grid = new DesktopIconGrid(&canvas);
    grid->resize(280, 160);
    DesktopIconGrid::Content content;
    content.layout.contentRect = QRectF(10, 10, 260, style.iconSize + 40);
    content.layout.cellSize = QSizeF(style.iconSize + 40, style.iconSize + 40);
    content.layout.spacing = QSizeF(40, 0);
    content.layout.alignment = GridAlignment::Left;
    content.items = {stateItem(QStringLiteral("Selected.txt")),
                     stateItem(QStringLiteral("Report.pdf"))};
    content.icon = [icon](const DesktopItem &) { return icon; };
    content.isSelected = [](const QUrl &) { return true; };
    content.handler = &handler;
    content.renamingURL = content.items.at(1).url;
    grid->setContent(content, style, false);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    ASSERT_NE(grid->renameField(), nullptr);

    QList<std::pair<DesktopItem, ThemedIcon>> dragged;
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        dragged.append({stateItem(name), icon});
    const QString folder = QDir::tempPath() + QStringLiteral("/brivel-icon-states");
    QDir().mkpath(folder);
    for (double ratio : {1.0, 2.0}) {
        QImage image(canvas.size() * ratio, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(ratio);
        canvas.render(&image);
        const std::optional<PaintedImage> drag = desktopDragPreviewImage(dragged, style, ratio);
        ASSERT_TRUE(drag.has_value());
        {
            QPainter painter(&image);
            painter.drawImage(QPointF(300, 20), drag->image());
        }
        image.save(folder + QStringLiteral("/icon-states@%1x.png").arg(ratio));
        // The rename field sits on the selection fill, lighter or darker than the wallpaper.
        const QPoint inField = grid->renameField()->mapTo(
            &canvas, QPoint(2, grid->renameField()->height() / 2));
        EXPECT_NE(image.pixelColor(inField * ratio), QColor(30, 50, 80));
    }
}

} // namespace
} // namespace brivel
