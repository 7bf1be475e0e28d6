// SPDX-License-Identifier: MIT
#include "desktop/widgets/DesktopWidget.h"

#include <cmath>

namespace brivel {

QString widgetKindTitle(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::Clock:
        return QStringLiteral("Clock");
    case WidgetKind::Date:
        return QStringLiteral("Date");
    case WidgetKind::Calendar:
        return QStringLiteral("Calendar");
    case WidgetKind::Countdown:
        return QStringLiteral("Countdown");
    case WidgetKind::Note:
        return QStringLiteral("Note");
    case WidgetKind::Photo:
        return QStringLiteral("Photo");
    }
    return {};
}

double widgetSizeFactor(WidgetSize size)
{
    switch (size) {
    case WidgetSize::Small:
        return 0.8;
    case WidgetSize::Medium:
        return 1.0;
    case WidgetSize::Large:
        return 1.35;
    }
    return 1.0;
}

DesktopWidget DesktopWidget::defaultWidget()
{
    DesktopWidget widget;
    widget.id = QUuid::createUuid();
    return widget;
}

QSizeF DesktopWidget::pointSize(QSizeF clockSize) const
{
    QSizeF base;
    switch (kind) {
    case WidgetKind::Clock:
        base = clockSize;
        break;
    case WidgetKind::Date:
        base = QSizeF(200, 110);
        break;
    case WidgetKind::Countdown:
        base = QSizeF(220, 120);
        break;
    case WidgetKind::Calendar:
    case WidgetKind::Note:
    case WidgetKind::Photo:
        base = QSizeF(260, 200);
        break;
    }
    const double factor = widgetSizeFactor(size);
    // std::round takes halves away from zero: a large date's 148.5 becomes 149.
    return QSizeF(std::round(base.width() * factor), std::round(base.height() * factor));
}

} // namespace brivel
