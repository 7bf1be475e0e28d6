// SPDX-License-Identifier: MIT
#include "desktop/widgets/ClockWidgetContent.h"

#include "desktop/widgets/WidgetDateText.h"
#include "foundation/Timeline.h"

#include <QLocale>
#include <QPainter>

namespace brivel {

namespace {

QFont trackedClockFont(QFont font, double tracking)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

} // namespace

ClockWidgetContent::ClockWidgetContent(Timeline *timeline, QWidget *parent)
    : QWidget(parent)
    , m_timeline(timeline)
    , m_style(DesktopStyle::standard())
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (timeline)
        connect(timeline, &Timeline::minuteTicked, this, qOverload<>(&QWidget::update));
}

void ClockWidgetContent::setStyle(const DesktopStyle &style)
{
    m_style = style;
    m_linesKey.clear();
    update();
}

QList<WidgetTextLine> ClockWidgetContent::lines(const DesktopStyle &style, const QDateTime &moment)
{
    QList<WidgetTextLine> result;
    WidgetTextLine time;
    time.text = WidgetDateText::cased(WidgetDateText::clockTime(moment, style.clockFormat),
                                      style.widgetTimeCase);
    time.font = trackedClockFont(style.widgetTimeFont, style.widgetTimeTracking);
    time.color = style.widgetTextColor.toQColor();
    time.minimumScale = 0.6;
    time.tabularDigits = true;
    result.append(time);
    if (style.clockShowsDate) {
        WidgetTextLine date;
        date.text = WidgetDateText::cased(
            WidgetDateText::withSkeleton(moment, QStringLiteral("EEEEMMMMd")),
            style.widgetDateCase);
        date.font = trackedClockFont(style.widgetDateFont, style.widgetDateTracking);
        date.color = style.widgetSecondaryTextColor.toQColor();
        date.minimumScale = 0.6;
        result.append(date);
    }
    return result;
}

const QList<WidgetTextLine> &ClockWidgetContent::linesFor(const QDateTime &moment)
{
    // Formatting builds ICU formatters, far dearer than the drawing; the text only changes with
    // the minute, the zone's offset or the locale.
    const QString key = QString::number(moment.toSecsSinceEpoch() / 60) + u' '
                        + QString::number(moment.offsetFromUtc()) + u' ' + QLocale().name();
    if (key != m_linesKey) {
        m_lines = lines(m_style, moment);
        m_linesKey = key;
    }
    return m_lines;
}

void ClockWidgetContent::paintEvent(QPaintEvent *)
{
    const QDateTime now = m_timeline ? m_timeline->now() : QDateTime::currentDateTime();
    const QList<WidgetTextLine> &shown = linesFor(now);
    QStringList spoken;
    for (const WidgetTextLine &line : shown)
        spoken.append(line.text);
    // One accessible element reads time and date together.
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    WidgetTextLine::paintStack(painter, QRectF(rect()), shown, m_style.widgetLineSpacing);
}

} // namespace brivel
