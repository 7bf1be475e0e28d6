// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetDateText.h"

#include <QHash>
#include <QTimeZone>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <optional>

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

// Making an ICU pattern generator or date format reads the locale's data afresh, most of what
// a clock's repaint at every minute costs: each is made once per thread and kept, a handful
// per locale.
constexpr qsizetype kKeptIcuFormats = 64;

struct KeptFormat
{
    std::shared_ptr<icu::SimpleDateFormat> format;
    QByteArray zoneId;
};

QString formatWithIcuPattern(const QDateTime &moment, const icu::UnicodeString &pattern,
                             const icu::Locale &locale)
{
    thread_local QHash<QString, KeptFormat> kept; // by locale and pattern
    const QString key = QString::fromLatin1(locale.getName()) + u'\n' + fromIcuText(pattern);
    auto found = kept.find(key);
    if (found == kept.end()) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status))
            return {};
        if (kept.size() >= kKeptIcuFormats)
            kept.clear();
        found = kept.insert(key, KeptFormat{std::move(format), QByteArray()});
    }
    // Qt's idea of the local zone, so that ICU and the rest of the app agree on the day; asked
    // every time, as the system's zone may change while the app runs.
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    if (!zoneId.isEmpty() && zoneId != found->zoneId) {
        found->format->adoptTimeZone(icu::TimeZone::createTimeZone(zoneId.constData()));
        found->zoneId = zoneId;
    }
    icu::UnicodeString out;
    found->format->format(UDate(moment.toMSecsSinceEpoch()), out);
    return fromIcuText(out);
}

// The locale's best pattern for a skeleton; none when ICU has none.
std::optional<icu::UnicodeString> bestPattern(const QString &skeleton, const icu::Locale &locale)
{
    thread_local QHash<QString, icu::UnicodeString> kept; // by locale and skeleton
    const QString key = QString::fromLatin1(locale.getName()) + u'\n' + skeleton;
    if (const auto found = kept.constFind(key); found != kept.cend())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return std::nullopt;
    const icu::UnicodeString pattern = generator->getBestPattern(icuText(skeleton), status);
    if (U_FAILURE(status))
        return std::nullopt;
    if (kept.size() >= kKeptIcuFormats)
        kept.clear();
    kept.insert(key, pattern);
    return pattern;
}

} // namespace

QString withSkeleton(const QDateTime &moment, const QString &skeleton, const QLocale &locale)
{
    const icu::Locale where = icuLocale(locale);
    const std::optional<icu::UnicodeString> pattern = bestPattern(skeleton, where);
    return pattern ? formatWithIcuPattern(moment, *pattern, where) : QString();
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
