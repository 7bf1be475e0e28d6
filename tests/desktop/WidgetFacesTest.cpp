// SPDX-License-Identifier: MIT
#include "DesktopLayerFakes.h"

#include "desktop/widgets/ClockWidgetContent.h"
#include "desktop/widgets/ClockWidgetView.h"
#include "desktop/widgets/DesktopWidgetContent.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "desktop/widgets/WidgetDateText.h"
#include "foundation/Timeline.h"

#include "support/FakeClock.h"
#include "support/LocaleScope.h"
#include "support/TimeZoneScope.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace brivel {
namespace {

QDateTime localMoment(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

class WidgetFacesTest : public ::testing::Test
{
protected:
    test::LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    test::TimeZoneScope m_zone{"America/New_York"};
};

TEST_F(WidgetFacesTest, ClockTimeFollowsTheWorldNotTheSystem)
{
    DesktopStyle style = DesktopStyle::standard();
    style.clockFormat = ClockFormat::TwelveHour;
    EXPECT_EQ(ClockWidgetContent::lines(style, localMoment(2025, 3, 5, 21, 7))[0].text,
              QString::fromUtf8("9:07\u2009PM"));
    EXPECT_EQ(ClockWidgetContent::lines(style, localMoment(2025, 3, 5, 0, 5))[0].text,
              QString::fromUtf8("12:05\u2009AM"));
    style.widgetTimeCase = TextCase::Lowercase;
    EXPECT_EQ(ClockWidgetContent::lines(style, localMoment(2025, 3, 5, 21, 7))[0].text,
              QString::fromUtf8("9:07\u2009pm"));

    style.clockFormat = ClockFormat::TwentyFourHour;
    {
        // A system that asks for 12-hour time changes nothing.
        test::LocaleScope twelve(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(ClockWidgetContent::lines(style, localMoment(2025, 3, 5, 0, 5))[0].text, "00:05");
    }
    const QList<WidgetTextLine> both = ClockWidgetContent::lines(style,
                                                                 localMoment(2025, 3, 5, 21, 7));
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[1].text, "Wednesday, March 5");
    EXPECT_TRUE(both[0].tabularDigits);
    EXPECT_DOUBLE_EQ(both[0].minimumScale, 0.6);

    style.clockShowsDate = false;
    EXPECT_EQ(ClockWidgetContent::lines(style, localMoment(2025, 3, 5, 21, 7)).size(), 1);
}

TEST_F(WidgetFacesTest, CountdownCountsCalendarDays)
{
    const QDateTime target = localMoment(2025, 3, 9, 12, 0); // the day clocks spring forward
    struct Case
    {
        QDateTime now;
        const char *shown;
    };
    const Case cases[] = {
        {localMoment(2025, 3, 9, 0, 0), "Today"},
        {localMoment(2025, 3, 9, 23, 59), "Today"},
        {localMoment(2025, 3, 8, 0, 1), "1 day"},
        {localMoment(2025, 3, 8, 23, 59), "1 day"},
        {localMoment(2025, 3, 7, 12, 0), "2 days"},
        {localMoment(2025, 3, 10, 0, 0), "1 day ago"},
        {localMoment(2025, 2, 25, 12, 0), "12 days"},
        {localMoment(2025, 3, 21, 12, 0), "12 days ago"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(WidgetDateText::countdownText(DesktopWidgetContent::daysUntil(c.now, target)),
                  c.shown);
    }
}

TEST_F(WidgetFacesTest, DateAndCountdownLines)
{
    const QDateTime wednesday = localMoment(2025, 3, 5, 15, 30);
    DesktopWidget countdown = DesktopWidget::defaultWidget();
    countdown.kind = WidgetKind::Countdown;
    countdown.countdown = WidgetCountdown{localMoment(2025, 3, 5, 9, 0).toUTC(), QString()};
    EXPECT_EQ(DesktopWidgetContent(countdown, nullptr, nullptr).textLines(wednesday)[1].text,
              "March 5, 2025");
    countdown.countdown->label = "  ";
    EXPECT_EQ(DesktopWidgetContent(countdown, nullptr, nullptr).textLines(wednesday)[1].text, "  ");
    countdown.countdown.reset();
    const QList<WidgetTextLine> none =
        DesktopWidgetContent(countdown, nullptr, nullptr).textLines(wednesday);
    EXPECT_EQ(none[0].text, "Today");
    EXPECT_EQ(none[1].text, "");

    DesktopWidget date = DesktopWidget::defaultWidget();
    date.kind = WidgetKind::Date;
    DesktopWidgetContent face(date, nullptr, nullptr);
    DesktopStyle style = DesktopStyle::standard();
    style.widgetTimeCase = TextCase::Uppercase;
    face.setStyle(style);
    const QList<WidgetTextLine> lines = face.textLines(wednesday);
    EXPECT_EQ(lines[0].text, "WEDNESDAY");
    EXPECT_EQ(lines[1].text, "March 5, 2025");
    EXPECT_DOUBLE_EQ(lines[1].minimumScale, 0.5);
}

TEST_F(WidgetFacesTest, NextMidnightAndTheTicks)
{
    EXPECT_EQ(Timeline::nextMidnight(localMoment(2025, 3, 4, 23, 59, 30)),
              localMoment(2025, 3, 5, 0, 0));
    EXPECT_EQ(Timeline::nextMinute(localMoment(2025, 3, 4, 23, 59, 30)),
              localMoment(2025, 3, 5, 0, 0));
    EXPECT_EQ(Timeline::nextMinute(localMoment(2025, 3, 4, 10, 0)), localMoment(2025, 3, 4, 10, 1));

    test::FakeClock clock(localMoment(2025, 3, 4, 23, 59, 30).toUTC());
    Timeline timeline(&clock);
    QSignalSpy minutes(&timeline, &Timeline::minuteTicked);
    QSignalSpy midnights(&timeline, &Timeline::midnightPassed);
    clock.set(localMoment(2025, 3, 5, 0, 0).toUTC());
    timeline.tick();
    EXPECT_EQ(minutes.count(), 1);
    ASSERT_EQ(midnights.count(), 1);
    EXPECT_EQ(midnights[0][0].toDateTime(), localMoment(2025, 3, 5, 0, 0));
    timeline.tick();
    EXPECT_EQ(midnights.count(), 1);
}

// The date formats are made once and kept: a change of the system's zone or of the locale still
// shows in the next text.
TEST_F(WidgetFacesTest, KeptDateFormatsFollowTheZoneAndTheLocale)
{
    const QDateTime moment(QDate(2025, 3, 5), QTime(3, 30), Qt::UTC);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(WidgetDateText::withPattern(moment, QStringLiteral("HH:mm EEEE"), english),
              "22:30 Tuesday"); // New York
    {
        test::TimeZoneScope tokyo{"Asia/Tokyo"};
        EXPECT_EQ(WidgetDateText::withPattern(moment, QStringLiteral("HH:mm EEEE"), english),
                  "12:30 Wednesday");
    }
    EXPECT_EQ(WidgetDateText::withSkeleton(moment, QStringLiteral("EEEE"), english), "Tuesday");
    EXPECT_EQ(
        WidgetDateText::withSkeleton(moment, QStringLiteral("EEEE"), QLocale(QLocale::French)),
        "mardi");
    EXPECT_EQ(WidgetDateText::withSkeleton(moment, QStringLiteral("EEEE"), english), "Tuesday");
}

// The app hands its timeline the system clock: the desk clock stood still at the minute the app
// started, as only a timeline without a clock ticked by itself (issue 77).
TEST_F(WidgetFacesTest, OnlyATestClockIsTickedByHand)
{
    const SystemClock system;
    EXPECT_TRUE(Timeline(&system).ticksByItself());
    EXPECT_TRUE(Timeline().ticksByItself());
    const test::FakeClock fake(localMoment(2025, 3, 4, 10, 0).toUTC());
    EXPECT_FALSE(Timeline(&fake).ticksByItself());
}

TEST_F(WidgetFacesTest, CalendarFace)
{
    DesktopWidget calendar = DesktopWidget::defaultWidget();
    calendar.kind = WidgetKind::Calendar;
    const QDateTime now = localMoment(2025, 3, 4, 9, 0);
    const QList<WidgetTextLine> alone =
        DesktopWidgetContent(calendar, nullptr, nullptr).textLines(now);
    ASSERT_EQ(alone.size(), 2);
    EXPECT_EQ(alone[0].text, "Up Next");
    EXPECT_EQ(alone[1].text, "Nothing scheduled");

    test::FakeWidgetController widgets;
    widgets.calendar.access = false;
    EXPECT_EQ(DesktopWidgetContent(calendar, widgets.get(), nullptr).textLines(now)[1].text,
              "Calendar access is off");

    widgets.calendar.access = true;
    widgets.calendar.listed = {CalendarEventSummary{"a", "Holiday", localMoment(2025, 3, 5, 0, 0),
                                                    localMoment(2025, 3, 6, 0, 0), true},
                               CalendarEventSummary{"b", "Tea", localMoment(2025, 3, 5, 15, 30),
                                                    localMoment(2025, 3, 5, 16, 0), false}};
    const QList<WidgetTextLine> rows =
        DesktopWidgetContent(calendar, widgets.get(), nullptr).textLines(now);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1].text, "Holiday");
    EXPECT_EQ(rows[2].text, "Wed, Mar 5");
    EXPECT_EQ(rows[3].text, "Tea");
    EXPECT_EQ(rows[4].text, QString::fromUtf8("Wed 3:30\u202FPM")); // ICU's own narrow space
}

TEST_F(WidgetFacesTest, NoteFieldWritesEveryEditToTheStore)
{
    DesktopWidget note = DesktopWidget::defaultWidget();
    note.kind = WidgetKind::Note;
    note.note = QString("old");
    test::FakeWidgetController widgets({note});
    DesktopWidgetContent face(note, widgets.get(), nullptr);
    ASSERT_NE(face.noteField(), nullptr);
    EXPECT_EQ(face.noteField()->placeholderText(), "Note");
    EXPECT_EQ(face.noteField()->toPlainText(), "old");
    face.noteField()->setPlainText("milk");
    EXPECT_EQ(widgets.store().widget(note.id)->note, QString("milk"));
    EXPECT_EQ(DesktopWidgetContent(note, nullptr, nullptr).noteField(), nullptr);
}

QImage grabbedAt(QWidget &widget, double ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

TEST_F(WidgetFacesTest, PhotoWhoseFileIsGoneShowsThePlaceholder)
{
    DesktopWidget photo = DesktopWidget::defaultWidget();
    photo.kind = WidgetKind::Photo;
    photo.photoBookmark = QByteArray("/nowhere/gone.png");
    test::FakeWidgetController widgets({photo});
    DesktopWidgetContent face(photo, widgets.get(), nullptr);
    DesktopStyle style = DesktopStyle::standard();
    style.widgetSecondaryTextColor = ThemeColor(1, 0, 0, 1);
    face.setStyle(style);
    face.resize(120, 80);
    const QImage image = grabbedAt(face, 1);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).red() > 200 && qAlpha(image.pixel(x, y)) > 200)
                ++red;
    EXPECT_GT(red, 20); // the "photo" symbol in the secondary colour
    EXPECT_LT(red, 120 * 80 / 2);
}

TEST_F(WidgetFacesTest, SurfaceGeometry)
{
    EXPECT_DOUBLE_EQ(ThemedWidgetSurface::frameUnit(170), 25.6);
    EXPECT_DOUBLE_EQ(ThemedWidgetSurface::frameUnit(100), 16);
    const QRectF panel = ThemedWidgetSurface::panelRect(QSizeF(300, 170));
    EXPECT_NEAR(panel.left(), 17.92, 1e-9);
    EXPECT_NEAR(0.7 * ThemedWidgetSurface::frameUnit(170) / 3, 5.973, 1e-3);
    EXPECT_NEAR(ThemedWidgetSurface::seamInset(QSizeF(340, 160)), 14.4, 1e-9);

    DesktopStyle style = DesktopStyle::standard();
    EXPECT_EQ(ThemedWidgetSurface::contentRect(style, QSizeF(200, 100)),
              QRectF(16, 12, 200 - 32, 100 - 24));
}

QImage bodyAt(const DesktopStyle &style, QSizeF size, const QImage &backdrop = {})
{
    QImage image(size.toSize(), QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ThemedWidgetSurface::paintBody(painter, style, size, backdrop);
    return image;
}

TEST_F(WidgetFacesTest, PlainSurfaceLayers)
{
    DesktopStyle style = DesktopStyle::standard();
    style.widgetFill = ThemeColor(0, 0, 1, 0.5);
    style.widgetCornerRadius = 10;
    QImage backdrop(40, 20, QImage::Format_RGBA8888_Premultiplied);
    backdrop.fill(Qt::red);

    style.widgetMaterial = WidgetMaterial::Solid;
    const QColor solid = bodyAt(style, QSizeF(120, 60), backdrop).pixelColor(60, 30);
    EXPECT_EQ(solid.red(), 0);
    style.widgetMaterial = WidgetMaterial::Glass;
    const QColor glass = bodyAt(style, QSizeF(120, 60), backdrop).pixelColor(60, 30);
    EXPECT_GT(glass.red(), 60); // the blurred wallpaper shows under the fill

    style.widgetMaterial = WidgetMaterial::Solid;
    style.widgetFill = ThemeColor(0, 0, 0, 0);
    style.widgetBorderColor = ThemeColor(0, 1, 0, 1);
    style.widgetBorderWidth = 0;
    EXPECT_EQ(qAlpha(bodyAt(style, QSizeF(120, 60)).pixel(60, 1)), 0);
    style.widgetBorderWidth = 2;
    EXPECT_GT(bodyAt(style, QSizeF(120, 60)).pixelColor(60, 1).green(), 200);
}

TEST_F(WidgetFacesTest, FramedFaceDrawsInTheTokensTextColour)
{
    DesktopStyle style = DesktopStyle::standard();
    style.widgetTextColor = ThemeColor(1, 0, 0, 1);
    style.widgetSecondaryTextColor = ThemeColor(1, 0, 0, 1);
    WidgetFrameTokens tokens = WidgetFrameTokens::make(
        WidgetFrameMaterial::Wood, style.dock, ThemeColor(0, 1, 0, 1), ThemeColor(0, 1, 0, 1));
    QImage frame(320, 200, QImage::Format_RGBA8888_Premultiplied);
    frame.fill(QColor(20, 20, 20));
    tokens = tokens.withArt(std::make_shared<WidgetFrameArt>(
        "ab", frame, ThemeColor(0.08, 0.08, 0.08, 1), std::nullopt));
    style.widgetFrame = tokens;
    style.clockShowsDate = false;
    QFont big = style.widgetTimeFont;
    big.setPixelSize(40);
    style.widgetTimeFont = big;

    auto *clock = new ClockWidgetContent(nullptr);
    ThemedWidgetSurface surface(QSizeF(338, 176), clock);
    surface.setStyle(style);
    surface.placeBody(QRectF(0, 0, 338, 176));
    const QImage image = grabbedAt(surface, 2);
    int red = 0, tokenColoured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 80;
            tokenColoured += c.green() > 150 && c.red() < 120;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(tokenColoured, 50);
}

TEST_F(WidgetFacesTest, ClockViewStandsOnItsOwnSurfaceAndFollowsTheMinutes)
{
    test::FakeClock clock(localMoment(2025, 3, 5, 21, 7).toUTC());
    Timeline timeline(&clock);
    ClockWidgetView view(&timeline);
    DesktopStyle style = DesktopStyle::standard();
    style.widgetSize = QSizeF(300, 140);
    style.widgetShadowRadius = 12;
    style.clockFormat = ClockFormat::TwelveHour;
    view.setStyle(style);
    EXPECT_EQ(view.size(), QSize(336, 176)); // the body and 18 points of shadow room each side
    EXPECT_EQ(view.surface()->surfaceSize(), QSizeF(300, 140));
    EXPECT_EQ(view.surface()->geometry(), view.rect());
    EXPECT_TRUE(view.surface()->geometry().contains(view.content()->geometry().translated(18, 18)));

    grabbedAt(view, 1);
    EXPECT_EQ(view.content()->accessibleName(), u"9:07\u2009PM, Wednesday, March 5");
    clock.set(localMoment(2025, 3, 5, 21, 8).toUTC());
    timeline.tick();
    grabbedAt(view, 1);
    EXPECT_EQ(view.content()->accessibleName(), u"9:08\u2009PM, Wednesday, March 5");
}

/// The rows of `image` (in points) that hold ink.
std::pair<double, double> clockInkRows(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 24) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    const double ratio = image.devicePixelRatio();
    return {first / ratio, (last + 1) / ratio};
}

TEST_F(WidgetFacesTest, ClockDateStaysInsideTheWidgetInEveryFaceAndScale)
{
    // Tall faces the recipes can choose (a script and an old-style serif) and the default, in
    // the standard widget and in the shortest one a recipe makes (padding and clock at 0.8).
    const QStringList families{QStringLiteral("Dancing Script"), QStringLiteral("EB Garamond"),
                               QStringLiteral("DejaVu Sans")};
    const QList<QSizeF> sizes{QSizeF(220, 96), QSizeF(220, 76.8)};
    for (const QString &family : families) {
        for (const QSizeF &size : sizes) {
            for (const double ratio : {1.0, 2.0}) {
                SCOPED_TRACE(qPrintable(QStringLiteral("%1 %2x%3 at %4x")
                                            .arg(family)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(ratio)));
                DesktopStyle style = DesktopStyle::standard();
                style.widgetSize = size;
                QFont time(family);
                time.setPointSizeF(34 * size.height() / 96);
                QFont date(family);
                date.setPointSizeF(13);
                style.widgetTimeFont = time;
                style.widgetDateFont = date;
                style.clockShowsDate = true;
                const QRectF content = ThemedWidgetSurface::contentRect(style, size);
                const QList<WidgetTextLine> lines = ClockWidgetContent::lines(
                    style, localMoment(2025, 3, 5, 21, 7));
                ASSERT_EQ(lines.size(), 2);

                // Drawn without the widget's own clip: whatever leaves the area is seen.
                const double margin = 40;
                QImage canvas((content.size() + QSizeF(2 * margin, 2 * margin)).toSize() * ratio,
                              QImage::Format_ARGB32_Premultiplied);
                canvas.setDevicePixelRatio(ratio);
                canvas.fill(Qt::transparent);
                {
                    QPainter painter(&canvas);
                    WidgetTextLine::paintStack(painter,
                                               QRectF(QPointF(margin, margin), content.size()),
                                               lines, style.widgetLineSpacing);
                }
                const auto [top, bottom] = clockInkRows(canvas);
                EXPECT_GE(top, margin - 1);
                EXPECT_LE(bottom, margin + content.height() + 1);
                // The date is drawn, not dropped: ink reaches the lower third.
                EXPECT_GT(bottom, margin + content.height() * 2 / 3);
            }
        }
    }
}

/// What the standard clock, date and all, draws in a surface framed by `frame` at `ratio`: how
/// many pixels its ink changes, and how many of those lie on the frame's red border.
struct ClockInk
{
    int ink = 0;
    int overBorder = 0;
};

ClockInk clockInkOnRedFrame(const WidgetFrameTokens &frame, double ratio)
{
    const auto drawn = [&](bool withClock) {
        DesktopStyle style = DesktopStyle::standard();
        style.widgetFrame = frame;
        style.clockShowsDate = true;
        auto *clock = new ClockWidgetContent(nullptr);
        ThemedWidgetSurface surface(style.widgetSize, clock);
        clock->setVisible(withClock);
        surface.setStyle(style);
        surface.placeBody(QRectF(QPointF(), style.widgetSize));
        return grabbedAt(surface, ratio);
    };
    const QImage bare = drawn(false);
    const QImage faced = drawn(true);
    ClockInk found;
    for (int y = 0; y < faced.height(); ++y) {
        for (int x = 0; x < faced.width(); ++x) {
            const QColor a = faced.pixelColor(x, y);
            const QColor b = bare.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
                    + std::abs(a.blue() - b.blue())
                < 90)
                continue;
            ++found.ink;
            found.overBorder += b.red() > 150 && b.green() < 90 && b.blue() < 90;
        }
    }
    return found;
}

TEST_F(WidgetFacesTest, TheClockRunsOverNoBorderOfABareMaterial)
{
    // The materials whose border lies inside the body: a carpet's stitched seam, a neon tube.
    for (const WidgetFrameMaterial material :
         {WidgetFrameMaterial::Carpet, WidgetFrameMaterial::Neon}) {
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(
                qPrintable(QStringLiteral("material %1 at %2x").arg(int(material)).arg(ratio)));
            const DesktopStyle style = DesktopStyle::standard();
            WidgetFrameTokens tokens = WidgetFrameTokens::make(
                material, style.dock, ThemeColor(1, 1, 1, 1), ThemeColor(1, 1, 1, 1));
            tokens.shelfStyle.trimColor = ThemeColor(1, 0, 0, 1);
            tokens.shelfStyle.accentColor = ThemeColor(1, 0, 0, 1);
            const ClockInk drawn = clockInkOnRedFrame(tokens, ratio);
            EXPECT_GT(drawn.ink, 200 * ratio * ratio);
            EXPECT_EQ(drawn.overBorder, 0);
        }
    }
}

TEST_F(WidgetFacesTest, TheClockRunsOverNoPaintedFrameBorder)
{
    // A frame painted as asked: an even border an eighth of the picture's height deep around a
    // calm, flat centre. Its caps keep their painted size, so the border is drawn 20 points deep
    // in any widget, deeper than the frame unit of the standard clock (15.36).
    QImage picture(320, 200, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(200, 20, 20));
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(25, 25, 270, 150), QColor(90, 90, 90));
    }
    const ThemeColor centre(90 / 255.0, 90 / 255.0, 90 / 255.0, 1);
    const auto art = std::make_shared<const WidgetFrameArt>(QStringLiteral("ab"), picture, centre);
    const QMarginsF depth = art->borderDepth();
    for (const double side : {depth.left(), depth.top(), depth.right(), depth.bottom()})
        EXPECT_NEAR(side, 20, 1);
    EXPECT_EQ(WidgetFrameArt(QStringLiteral("ab"), picture, centre, centre).borderDepth(),
              QMarginsF())
        << "a calm panel covers the centre";

    const DesktopStyle style = DesktopStyle::standard();
    const WidgetFrameTokens tokens = WidgetFrameTokens::make(WidgetFrameMaterial::Wood, style.dock,
                                                             ThemeColor(1, 1, 1, 1),
                                                             ThemeColor(1, 1, 1, 1))
                                         .withArt(art);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const ClockInk drawn = clockInkOnRedFrame(tokens, ratio);
        EXPECT_GT(drawn.ink, 200 * ratio * ratio);
        EXPECT_EQ(drawn.overBorder, 0);
    }
}

} // namespace
} // namespace brivel
