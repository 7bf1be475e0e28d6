// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "desktop/widgets/WidgetTextLine.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace brivel {

class Timeline;

/// The clock face: the time line and, when the world wants it, the date line under it, both
/// leading-aligned and as a block centred vertically, in the world's clock format, fonts, cases
/// and colours (the system's 12/24-hour setting plays no part). Redraws at each minute tick of
/// `timeline`. Main thread.
class ClockWidgetContent final : public QWidget
{
    Q_OBJECT
public:
    /// `timeline` gives the time and the ticks; not owned (a null one shows the system time and
    /// never redraws by itself).
    explicit ClockWidgetContent(Timeline *timeline, QWidget *parent = nullptr);

    void setStyle(const DesktopStyle &style);
    const DesktopStyle &style() const { return m_style; }

    /// The lines drawn for `moment` in `style`: the time (tabular digits, shrinking to 60 %), then
    /// the date ("EEEEMMMMd": Wednesday, March 5) when `clockShowsDate`.
    static QList<WidgetTextLine> lines(const DesktopStyle &style, const QDateTime &moment);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QList<WidgetTextLine> &linesFor(const QDateTime &moment);

    QPointer<Timeline> m_timeline;
    DesktopStyle m_style;
    // The lines of the minute drawn last: every repaint in that minute reuses them.
    QList<WidgetTextLine> m_lines;
    QString m_linesKey;
};

} // namespace brivel
