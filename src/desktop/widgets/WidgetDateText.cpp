// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetDateText.h"

#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace brivel::WidgetDateText {

namespace {

icu::UnicodeString icuText(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcuText(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QLocale &locale)
{
    return icu::Locale(locale.name().toLatin1().constData());
}

QString formatWithIcuPattern(const QDateTime &moment, const icu::UnicodeString &pattern,
                             const icu::Locale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    // Qt's idea of the local zone, so that ICU and the rest of the app agree on the day.
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    if (!zoneId.isEmpty())
        format.adoptTimeZone(icu::TimeZone::createTimeZone(zoneId.constData()));
    icu::UnicodeString out;
    format.format(UDate(moment.toMSecsSinceEpoch()), out);
    return fromIcuText(out);
}

} // namespace

QString withSkeleton(const QDateTime &moment, const QString &skeleton, const QLocale &locale)
{
    const icu::Locale where = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator)
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(icuText(skeleton), status);
    if (U_FAILURE(status))
        return {};
    return formatWithIcuPattern(moment, pattern, where);
}

QString withPattern(const QDateTime &moment, const QString &pattern, const QLocale &locale)
{
    return formatWithIcuPattern(moment, icuText(pattern), icuLocale(locale));
}

QString clockTime(const QDateTime &moment, ClockFormat format, const QLocale &locale)
{
    return withPattern(moment,
                       format == ClockFormat::TwentyFourHour ? QStringLiteral("HH:mm")
                                                             : QStringLiteral("h:mm\u2009a"),
                       locale);
}

QString cased(const QString &text, std::optional<TextCase> textCase, const QLocale &locale)
{
    if (!textCase)
        return text;
    return *textCase == TextCase::Uppercase ? locale.toUpper(text) : locale.toLower(text);
}

QString countdownText(qint64 days)
{
    if (days == 0)
        return QStringLiteral("Today");
    const qint64 count = days < 0 ? -days : days;
    QString text = QString::number(count) + QStringLiteral(" day");
    if (count != 1)
        text += u's';
    if (days < 0)
        text += QStringLiteral(" ago");
    return text;
}

} // namespace brivel::WidgetDateText
