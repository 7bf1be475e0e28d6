// SPDX-License-Identifier: MIT
#include "desktop/widgets/DesktopWidgetContent.h"

#include "desktop/widgets/CalendarAccessing.h"
#include "desktop/widgets/ClockWidgetContent.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetDateText.h"
#include "desktop/widgets/WidgetStore.h"
#include "foundation/Timeline.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSvgRenderer>

namespace brivel {

namespace {

// Calendar rows: the stack's spacing, and the smaller one between an event's two lines.
constexpr double kCalendarSpacing = 6;
constexpr double kCalendarRowSpacing = 2;

WidgetTextLine faceLine(const QString &text, const QFont &font, const ThemeColor &color)
{
    WidgetTextLine line;
    line.text = text;
    line.font = font;
    line.color = color.toQColor();
    line.minimumScale = 0.5;
    return line;
}

QString calendarEventTime(const CalendarEventSummary &event)
{
    return WidgetDateText::withSkeleton(event.start.toLocalTime(), event.isAllDay
                                                                       ? QStringLiteral("EEEMMMd")
                                                                       : QStringLiteral("EEEjmm"));
}

} // namespace

DesktopWidgetContent::DesktopWidgetContent(DesktopWidget widget, WidgetController *controller,
                                           Timeline *timeline, QWidget *parent)
    : QWidget(parent)
    , m_widget(std::move(widget))
    , m_controller(controller)
    , m_timeline(timeline)
    , m_style(DesktopStyle::standard())
{
    setAttribute(Qt::WA_TranslucentBackground);
    switch (m_widget.kind) {
    case WidgetKind::Clock:
        m_clock = new ClockWidgetContent(timeline, this);
        break;
    case WidgetKind::Date:
    case WidgetKind::Countdown:
        if (timeline)
            connect(timeline, &Timeline::midnightPassed, this, qOverload<>(&QWidget::update));
        break;
    case WidgetKind::Calendar:
        if (controller)
            connect(&controller->calendar(), &CalendarAccessing::eventsChanged, this,
                    qOverload<>(&QWidget::update));
        break;
    case WidgetKind::Note:
        if (controller) {
            m_noteField = new QPlainTextEdit(this);
            m_noteField->setFrameShape(QFrame::NoFrame);
            m_noteField->setPlaceholderText(QStringLiteral("Note"));
            m_noteField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_noteField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_noteField->viewport()->setAutoFillBackground(false);
            m_noteField->setAutoFillBackground(false);
            m_noteField->setStyleSheet(QStringLiteral("background: transparent;"));
            refreshNote();
            connect(m_noteField, &QPlainTextEdit::textChanged, this, [this] {
                if (m_controller)
                    m_controller->store().setNote(m_widget.id, m_noteField->toPlainText());
            });
            connect(&controller->store(), &WidgetStore::widgetsChanged, this,
                    &DesktopWidgetContent::refreshNote);
        }
        break;
    case WidgetKind::Photo:
        break;
    }
    setStyle(m_style);
}

DesktopWidgetContent::~DesktopWidgetContent() = default;

void DesktopWidgetContent::setStyle(const DesktopStyle &style)
{
    m_style = style;
    if (m_clock)
        m_clock->setStyle(style);
    if (m_noteField) {
        m_noteField->setFont(style.widgetDateFont);
        QPalette palette = m_noteField->palette();
        palette.setColor(QPalette::Text, style.widgetTextColor.toQColor());
        palette.setColor(QPalette::PlaceholderText, style.widgetSecondaryTextColor.toQColor());
        palette.setColor(QPalette::Base, Qt::transparent);
        m_noteField->setPalette(palette);
    }
    update();
}

qint64 DesktopWidgetContent::daysUntil(const QDateTime &now, const QDateTime &target)
{
    if (!now.isValid() || !target.isValid())
        return 0;
    return now.toLocalTime().date().daysTo(target.toLocalTime().date());
}

QDateTime DesktopWidgetContent::now() const
{
    return m_timeline ? m_timeline->now() : QDateTime::currentDateTime();
}

QList<WidgetTextLine> DesktopWidgetContent::textLines(const QDateTime &moment) const
{
    const DesktopStyle &s = m_style;
    QList<WidgetTextLine> lines;
    switch (m_widget.kind) {
    case WidgetKind::Date:
        lines.append(faceLine(
            WidgetDateText::cased(WidgetDateText::withSkeleton(moment, QStringLiteral("EEEE")),
                                  s.widgetTimeCase),
            s.widgetTimeFont, s.widgetTextColor));
        lines.append(faceLine(WidgetDateText::withSkeleton(moment, QStringLiteral("yMMMMd")),
                              s.widgetDateFont, s.widgetSecondaryTextColor));
        break;
    case WidgetKind::Countdown: {
        const std::optional<WidgetCountdown> &countdown = m_widget.countdown;
        const qint64 days = countdown ? daysUntil(moment, countdown->date) : 0;
        lines.append(
            faceLine(WidgetDateText::countdownText(days), s.widgetTimeFont, s.widgetTextColor));
        QString second;
        if (countdown)
            second = !countdown->label.isEmpty()
                         ? countdown->label
                         : WidgetDateText::withSkeleton(countdown->date.toLocalTime(),
                                                        QStringLiteral("yMMMMd"));
        lines.append(faceLine(second, s.widgetDateFont, s.widgetSecondaryTextColor));
        break;
    }
    case WidgetKind::Calendar: {
        lines.append(
            faceLine(QStringLiteral("Up Next"), s.widgetDateFont, s.widgetSecondaryTextColor));
        if (m_controller && !m_controller->calendar().hasFullAccess()) {
            lines.append(faceLine(QStringLiteral("Calendar access is off"), s.widgetDateFont,
                                  s.widgetTextColor));
            break;
        }
        const QList<CalendarEventSummary> events = m_controller ? m_controller->calendar().events()
                                                                : QList<CalendarEventSummary>();
        if (events.isEmpty()) {
            lines.append(
                faceLine(QStringLiteral("Nothing scheduled"), s.widgetDateFont, s.widgetTextColor));
            break;
        }
        for (const CalendarEventSummary &event : events) {
            // Rows are cut off at the bottom edge, not shrunk.
            WidgetTextLine title = faceLine(event.title, s.widgetDateFont, s.widgetTextColor);
            title.minimumScale = 1;
            WidgetTextLine time = faceLine(calendarEventTime(event), s.widgetDateFont,
                                           s.widgetSecondaryTextColor);
            time.minimumScale = 1;
            lines.append(title);
            lines.append(time);
        }
        break;
    }
    case WidgetKind::Clock:
    case WidgetKind::Note:
    case WidgetKind::Photo:
        break;
    }
    return lines;
}

void DesktopWidgetContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(rect());
    switch (m_widget.kind) {
    case WidgetKind::Date:
    case WidgetKind::Countdown:
        WidgetTextLine::paintStack(painter, area, textLines(now()), m_style.widgetLineSpacing);
        return;
    case WidgetKind::Calendar: {
        painter.setClipRect(area);
        const QList<WidgetTextLine> lines = textLines(now());
        double y = area.top();
        for (qsizetype i = 0; i < lines.size() && y < area.bottom(); ++i) {
            const double h = lines[i].height();
            lines[i].paint(painter, QRectF(area.left(), y, area.width(), h));
            // Lines 1, 3, 5 … are event titles (or the one status line) followed by their time.
            const bool titleOfRow = i % 2 == 1 && i + 1 < lines.size();
            y += h + (titleOfRow ? kCalendarRowSpacing : kCalendarSpacing);
        }
        return;
    }
    case WidgetKind::Note:
        if (!m_noteField) {
            painter.setFont(m_style.widgetDateFont);
            painter.setPen(m_style.widgetTextColor.toQColor());
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             m_widget.note.value_or(QString()));
        }
        return;
    case WidgetKind::Photo:
        paintPhoto(painter);
        return;
    case WidgetKind::Clock:
        return;
    }
}

void DesktopWidgetContent::paintPhoto(QPainter &painter)
{
    const QRectF area(rect());
    const QImage photo = m_controller ? m_controller->photoImage(m_widget) : QImage();
    if (!photo.isNull()) {
        // Scaled to fill: the aspect ratio kept, the excess cropped.
        const QSizeF filled =
            QSizeF(photo.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), filled);
        target.moveCenter(area.center());
        QPainterPath clip;
        clip.addRoundedRect(area, 6, 6);
        painter.setClipPath(clip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, photo);
        return;
    }
    const double side = QFontMetricsF(m_style.widgetTimeFont).height();
    QRectF symbol(0, 0, side * 1.2, side);
    symbol.moveCenter(area.center());
    const double ratio = devicePixelRatioF();
    QImage glyph((symbol.size() * ratio).toSize(), QImage::Format_RGBA8888_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter glyphPainter(&glyph);
        glyphPainter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer renderer(QStringLiteral(":/glyphs/photo.svg"));
        QSizeF drawn =
            renderer.defaultSize().isEmpty()
                ? QSizeF(glyph.size())
                : QSizeF(renderer.defaultSize()).scaled(glyph.size(), Qt::KeepAspectRatio);
        QRectF into(QPointF(), drawn);
        into.moveCenter(QRectF(glyph.rect()).center());
        renderer.render(&glyphPainter, into);
        glyphPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        glyphPainter.fillRect(glyph.rect(), m_style.widgetSecondaryTextColor.toQColor());
    }
    glyph.setDevicePixelRatio(ratio);
    painter.drawImage(symbol.topLeft(), glyph);
}

void DesktopWidgetContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_clock)
        m_clock->setGeometry(rect());
    if (m_noteField)
        m_noteField->setGeometry(rect());
}

void DesktopWidgetContent::refreshNote()
{
    if (!m_noteField || !m_controller)
        return;
    const std::optional<DesktopWidget> stored = m_controller->store().widget(m_widget.id);
    const QString text = stored ? stored->note.value_or(QString()) : QString();
    // Only a change from elsewhere is written back, so typing keeps its cursor.
    if (m_noteField->toPlainText() != text) {
        const QSignalBlocker quiet(m_noteField);
        m_noteField->setPlainText(text);
    }
}

} // namespace brivel
