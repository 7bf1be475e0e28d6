// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "desktop/widgets/DesktopWidget.h"
#include "desktop/widgets/WidgetTextLine.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace brivel {

class ClockWidgetContent;
class Timeline;
class WidgetController;

/// The face of one desktop widget, by kind: the clock, the date (weekday over "March 5, 2025"),
/// the calendar ("Up Next" over the events, "Calendar access is off" or "Nothing scheduled"),
/// the countdown (days over the label or target date), the note (an editable field saved through
/// the store on every edit) and the photo (the picture filling the face, or the "photo" symbol).
/// Without a controller the note is read-only text, the calendar shows nothing scheduled and the
/// photo its placeholder. Dated faces redraw on `timeline`'s ticks. Main thread.
class DesktopWidgetContent final : public QWidget
{
    Q_OBJECT
public:
    /// `controller` and `timeline` are not owned and may be null.
    DesktopWidgetContent(DesktopWidget widget, WidgetController *controller, Timeline *timeline,
                         QWidget *parent = nullptr);
    ~DesktopWidgetContent() override;

    const DesktopWidget &widget() const { return m_widget; }
    void setStyle(const DesktopStyle &style);
    const DesktopStyle &style() const { return m_style; }

    /// Whole calendar days from `now`'s local day to `target`'s (negative for the past), so a
    /// daylight-saving day counts as one.
    static qint64 daysUntil(const QDateTime &now, const QDateTime &target);

    /// The text lines the date, calendar and countdown faces draw at `now` (the calendar's
    /// event rows included); empty for the other kinds.
    QList<WidgetTextLine> textLines(const QDateTime &now) const;

    /// The note field of a note face with a controller; null otherwise.
    QPlainTextEdit *noteField() const { return m_noteField; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QDateTime now() const;
    void refreshNote();
    void paintPhoto(QPainter &painter);

    DesktopWidget m_widget;
    QPointer<WidgetController> m_controller;
    QPointer<Timeline> m_timeline;
    DesktopStyle m_style;
    ClockWidgetContent *m_clock = nullptr;
    QPlainTextEdit *m_noteField = nullptr;
};

} // namespace brivel
