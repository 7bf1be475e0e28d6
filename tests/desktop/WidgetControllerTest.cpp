// SPDX-License-Identifier: MIT
#include "DesktopLayerFakes.h"

#include "desktop/widgets/WidgetGalleryShowing.h"

#include "support/Await.h"
#include "support/LogCapture.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brivel {
namespace {

class WidgetControllerTest : public ::testing::Test
{
protected:
    test::FakeWidgetController m_widgets;
    WidgetController &m_controller = *m_widgets.get();
    test::LogCapture m_log;
};

TEST_F(WidgetControllerTest, AddsMediumWidgetsWithoutPositions)
{
    const auto clock = test::await(m_controller.add(WidgetKind::Clock));
    ASSERT_TRUE(clock.has_value());
    EXPECT_EQ(clock->size, WidgetSize::Medium);
    EXPECT_TRUE(clock->positions.isEmpty());
    EXPECT_TRUE(m_log.contains("Added a clock widget"));

    const auto note = test::await(m_controller.add(WidgetKind::Note));
    ASSERT_TRUE(note->note.has_value());
    EXPECT_TRUE(note->note->isEmpty());

    const auto countdown = test::await(m_controller.add(WidgetKind::Countdown));
    EXPECT_EQ(countdown->countdown, (WidgetCountdown{m_widgets.clock.now(), QString()}));
    EXPECT_EQ(m_widgets.store().widgets().size(), 3);
    EXPECT_EQ(WidgetStore(m_widgets.filePath(), true).widgets(), m_widgets.store().widgets());
}

TEST_F(WidgetControllerTest, CancelledPhotoAddsAndLogsNothing)
{
    EXPECT_FALSE(test::await(m_controller.add(WidgetKind::Photo)).has_value());
    EXPECT_EQ(m_widgets.photoPicker.asks, 1);
    EXPECT_TRUE(m_widgets.store().widgets().isEmpty());
    EXPECT_FALSE(m_log.contains("Added a"));

    m_widgets.photoPicker.answer = "/pictures/cat.png";
    const auto photo = test::await(m_controller.add(WidgetKind::Photo));
    EXPECT_EQ(photo->photoBookmark, QByteArray("/pictures/cat.png"));
}

TEST_F(WidgetControllerTest, CalendarExplainsAsksAndShowsTheNoticeWhenRefused)
{
    m_widgets.explainer.answer = false;
    EXPECT_FALSE(test::await(m_controller.add(WidgetKind::Calendar)).has_value());
    EXPECT_EQ(m_widgets.calendar.requests, 0);
    EXPECT_FALSE(m_controller.notice().has_value());

    m_widgets.explainer.answer = true;
    QSignalSpy noticed(&m_controller, &WidgetController::noticeChanged);
    EXPECT_FALSE(test::await(m_controller.add(WidgetKind::Calendar)).has_value());
    EXPECT_EQ(m_widgets.calendar.requests, 1);
    EXPECT_EQ(m_controller.notice(),
              "Brivel needs a folder of calendar files it can read to show your events. Choose one "
              "when you add the Calendar widget.");
    EXPECT_TRUE(m_widgets.store().widgets().isEmpty());

    ASSERT_TRUE(test::await(m_controller.add(WidgetKind::Clock)).has_value());
    EXPECT_FALSE(m_controller.notice().has_value());
    EXPECT_EQ(noticed.count(), 2);

    // With access already given there is no explanation and no request.
    m_widgets.calendar.access = true;
    m_widgets.explainer.explained.clear();
    EXPECT_TRUE(test::await(m_controller.add(WidgetKind::Calendar)).has_value());
    EXPECT_TRUE(m_widgets.explainer.explained.isEmpty());
    EXPECT_EQ(m_widgets.calendar.requests, 1);
}

TEST(WidgetControllerStart, ObservesTheCalendarOnlyWhenTheStoreHoldsACalendarWidget)
{
    test::FakeWidgetController plain({DesktopWidget::defaultWidget()});
    EXPECT_EQ(plain.calendar.observations, 0);
    DesktopWidget calendar = DesktopWidget::defaultWidget();
    calendar.kind = WidgetKind::Calendar;
    test::FakeWidgetController withCalendar({calendar});
    EXPECT_EQ(withCalendar.calendar.observations, 1);
}

TEST_F(WidgetControllerTest, PhotoImagesLoadFromRegularFilesOnly)
{
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath("cat.png")));
    const QByteArray fifo = folder.filePath("fifo.png").toUtf8();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);

    DesktopWidget photo = DesktopWidget::defaultWidget();
    photo.kind = WidgetKind::Photo;
    photo.photoBookmark = folder.filePath("cat.png").toUtf8();
    EXPECT_EQ(m_controller.photoImage(photo).size(), QSize(8, 8));
    QFile::remove(folder.filePath("cat.png"));
    EXPECT_FALSE(m_controller.photoImage(photo).isNull()); // cached

    DesktopWidget fromFifo = photo;
    fromFifo.id = QUuid::createUuid();
    fromFifo.photoBookmark = fifo;
    EXPECT_TRUE(m_controller.photoImage(fromFifo).isNull());
    DesktopWidget gone = photo;
    gone.id = QUuid::createUuid();
    EXPECT_TRUE(m_controller.photoImage(gone).isNull());
}

} // namespace
} // namespace brivel
