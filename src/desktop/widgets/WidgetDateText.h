// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "recipe/ThemeWidget.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace brivel {

/// The dates and times the widget faces show, formatted by ICU in `locale` and the local time
/// zone. Skeletons ("EEEE", "yMMMMd", "EEEMMMd", "EEEjmm", …) pick the locale's own order and
/// punctuation; patterns are used as written. Pure; any thread.
namespace WidgetDateText {

QString withSkeleton(const QDateTime &moment, const QString &skeleton,
                     const QLocale &locale = QLocale());
QString withPattern(const QDateTime &moment, const QString &pattern,
                    const QLocale &locale = QLocale());

/// The clock's time line: "HH:mm" for the 24-hour cycle, "h:mm\u2009a" (a thin space before the
/// day period) for the 12-hour one, whatever the system's own setting.
QString clockTime(const QDateTime &moment, ClockFormat format, const QLocale &locale = QLocale());

/// `text` in upper or lower case by the locale's rules; unchanged without a case.
QString cased(const QString &text, std::optional<TextCase> textCase,
              const QLocale &locale = QLocale());

/// The countdown's main line for `days` until the target: "Today", "1 day", "3 days",
/// "1 day ago", "12 days ago".
QString countdownText(qint64 days);

} // namespace WidgetDateText
} // namespace brivel
