// SPDX-License-Identifier: MIT
#include "DesktopLayerFakes.h"

#include "desktop/widgets/WidgetGallery.h"
#include "desktop/widgets/WidgetGalleryView.h"

#include "support/Await.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace brivel {
namespace {

int topLevelGalleryWindows()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->isVisible() && widget->windowTitle() == QLatin1String("Add Widget");
    return count;
}

TEST(WidgetGallery, OneWindowThatFitsTheVisibleArea)
{
    test::FakeWidgetController widgets;
    const QRect visible(100, 40, 800, 500);
    WidgetGallery gallery(
        *widgets.get(), [visible] { return std::optional<QRect>(visible); }, widgets.clock);
    widgets.get()->setGallery(&gallery);
    widgets.get()->showGallery();
    QWidget *window = gallery.window();
    ASSERT_NE(window, nullptr);
    widgets.get()->showGallery();
    EXPECT_EQ(gallery.window(), window);
    EXPECT_EQ(topLevelGalleryWindows(), 1);

    EXPECT_TRUE(visible.contains(window->frameGeometry()));
    EXPECT_LE(window->minimumWidth(), 420);
    EXPECT_LE(window->minimumHeight(), 280);
    EXPECT_EQ(window->size(),
              QSize(560, 500 - (window->frameGeometry().height() - window->height())));

    EXPECT_EQ(gallery.view()->countdownDate(),
              widgets.clock.now().toLocalTime().date().addDays(30));
    EXPECT_EQ(gallery.view()->countdownLabel(), QString());

    // The untouched countdown row adds a countdown dated 30 days on and closes the window.
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->accessibleName() == QLatin1String("Countdown"))
            button->click();
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(widgets.store().widgets().size(), 1);
    EXPECT_EQ(widgets.store().widgets().first().countdown->label, QString());
    EXPECT_EQ(widgets.store().widgets().first().countdown->date.toLocalTime().date(),
              widgets.clock.now().toLocalTime().date().addDays(30));
    EXPECT_FALSE(window->isVisible());
}

TEST(WidgetGallery, ShowsARefusedCalendarNoticeAndRenders)
{
    test::FakeWidgetController widgets;
    WidgetGallery gallery(
        *widgets.get(), [] { return std::optional<QRect>(); }, widgets.clock);
    gallery.showGallery();
    EXPECT_EQ(gallery.window()->size(), QSize(560, 520));
    test::await(widgets.get()->add(WidgetKind::Calendar));
    QCoreApplication::processEvents();
    bool shown = false;
    for (QLabel *label : gallery.window()->findChildren<QLabel *>())
        shown = shown || (label->isVisible() && label->text() == WidgetController::calendarNotice);
    EXPECT_TRUE(shown);

    if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty()) {
        for (const qreal scale : {1.0, 2.0}) {
            QImage image(gallery.window()->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(gallery.window()->palette().color(QPalette::Window));
            gallery.window()->render(&image);
            image.save(
                QStringLiteral("%1/gallery-%2x.png").arg(QString::fromLocal8Bit(out)).arg(scale));
        }
    }
}

} // namespace
} // namespace brivel
