// SPDX-License-Identifier: MIT
#include "platform/calendar/IcsEvents.h"

#include "platform/files/RegularFile.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <libical/ical.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace brivel {

namespace {

// Calendar files of a few thousand events stay far below this; a larger "file" is not one.
constexpr qint64 kMaxIcsFileBytes = 32LL * 1024 * 1024;

// Slack around the window when jumping into a rule: a daylight-saving change moves a wall-clock
// occurrence by an hour or two against the absolute step, and an all-day event's local day can
// begin a day before its UTC one.
constexpr qint64 kWindowSlackSecs = 2 * 86400;

struct IcsReadBudget
{
    qint64 steps = IcsReadLimits::stepsPerRead;
    qsizetype occurrences = IcsReadLimits::occurrencesPerRead;
};

/// One VEVENT as read: a whole series, or (with `recurrenceId`) one moved or cancelled occurrence.
struct IcsComponent
{
    icalcomponent *event = nullptr;
    QString uid;
    QString title;
    icaltimetype start = icaltime_null_time();
    QDateTime startMoment;
    bool isAllDay = false;
    qint64 durationSecs = 0; // timed events
    qint64 durationDays = 0; // all-day events
    bool isCancelled = false;
    std::optional<qint64> recurrenceId; // seconds since the epoch of the occurrence it replaces
};

// A TZID parameter names a VTIMEZONE of the file, or else a zone the library knows by name.
icaltimetype zonedTime(icalcomponent *root, icalproperty *property, icaltimetype time)
{
    if (time.is_date || time.zone || icaltime_is_utc(time))
        return time;
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char *name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    if (!name)
        return time;
    icaltimezone *zone = icalcomponent_get_timezone(root, name);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(name);
    return zone ? icaltime_set_timezone(&time, zone) : time;
}

// The moment an iCalendar time stands for: in UTC ("Z"), in its zone, or, with neither (a
// floating time), in local time. A DATE is that local day's midnight.
QDateTime momentOf(icaltimetype time)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return {};
    if (time.is_date)
        return QDateTime(QDate(time.year, time.month, time.day), QTime(0, 0), Qt::LocalTime);
    if (time.zone && !icaltime_is_utc(time))
        time = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    const QDate date(time.year, time.month, time.day);
    const QTime clock(time.hour, time.minute, std::min(time.second, 59)); // no leap second
    return QDateTime(date, clock, time.zone ? Qt::UTC : Qt::LocalTime);
}

// The same wall-clock kind of time as `like` (its zone, or floating), at `moment`.
icaltimetype icalTimeAt(const QDateTime &moment, const icaltimetype &like)
{
    if (like.zone)
        return icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()),
                                             like.is_date, const_cast<icaltimezone *>(like.zone));
    const QDateTime local = moment.toLocalTime();
    icaltimetype time = icaltime_null_time();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    time.is_date = like.is_date;
    if (!like.is_date) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

std::optional<IcsComponent> readComponent(icalcomponent *root, icalcomponent *event)
{
    IcsComponent component;
    component.event = event;
    icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!dtstart)
        return std::nullopt;
    component.start = zonedTime(root, dtstart, icalproperty_get_dtstart(dtstart));
    component.startMoment = momentOf(component.start);
    if (!component.startMoment.isValid())
        return std::nullopt;
    component.isAllDay = component.start.is_date;
    if (const char *uid = icalcomponent_get_uid(event))
        component.uid = QString::fromUtf8(uid);
    if (const char *summary = icalcomponent_get_summary(event))
        component.title = QString::fromUtf8(summary);
    component.isCancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;

    if (icalproperty *dtend = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const QDateTime end = momentOf(zonedTime(root, dtend, icalproperty_get_dtend(dtend)));
        if (component.isAllDay)
            component.durationDays = component.startMoment.date().daysTo(end.date());
        else if (end.isValid())
            component.durationSecs = component.startMoment.secsTo(end);
    } else if (icalproperty *duration = icalcomponent_get_first_property(event,
                                                                         ICAL_DURATION_PROPERTY)) {
        const qint64 secs = icaldurationtype_as_int(icalproperty_get_duration(duration));
        if (component.isAllDay)
            component.durationDays = secs / 86400;
        else
            component.durationSecs = secs;
    } else if (component.isAllDay) {
        component.durationDays = 1;
    }
    // An end before the start (a broken export) would keep an ended event listed and the widget
    // without a wake-up: such an event ends where it starts.
    component.durationSecs = std::max<qint64>(component.durationSecs, 0);
    component.durationDays = std::max<qint64>(component.durationDays, 0);

    if (icalproperty *id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        const QDateTime replaced = momentOf(zonedTime(root, id, icalproperty_get_recurrenceid(id)));
        if (replaced.isValid())
            component.recurrenceId = replaced.toSecsSinceEpoch();
    }
    return component;
}

/// Appends the occurrences of one component that overlap [from, to), at most
/// `occurrencesPerEvent` of them, in start order for a rule.
class IcsExpansion
{
public:
    IcsExpansion(const IcsComponent &component, const QSet<qint64> &replaced, const QDateTime &from,
                 const QDateTime &to, IcsReadBudget &budget, QList<IcsEvent> &events)
        : m_component(component)
        , m_skipped(replaced)
        , m_from(from)
        , m_to(to)
        , m_budget(budget)
        , m_events(events)
    {
    }

    void run(icalcomponent *root)
    {
        if (m_component.recurrenceId
            || !icalcomponent_get_first_property(m_component.event, ICAL_RRULE_PROPERTY)) {
            if (!isExcluded(m_component.startMoment))
                offer(m_component.startMoment);
        } else {
            readExclusions(root);
            expandRule();
        }
        addExtraDates(root);
    }

private:
    bool hasBudget() const
    {
        return m_budget.steps > 0 && m_budget.occurrences > 0 && m_steps > 0 && m_kept > 0;
    }
    bool step()
    {
        --m_budget.steps;
        --m_steps;
        return hasBudget();
    }

    QDateTime endOf(const QDateTime &start) const
    {
        return m_component.isAllDay ? QDateTime(start.date().addDays(m_component.durationDays),
                                                QTime(0, 0), Qt::LocalTime)
                                    : start.addSecs(m_component.durationSecs);
    }

    bool isExcluded(const QDateTime &start) const
    {
        return m_skipped.contains(start.toSecsSinceEpoch())
               || m_excluded.contains(start.toSecsSinceEpoch());
    }

    void offer(const QDateTime &start)
    {
        const QDateTime end = endOf(start);
        const bool overlaps = end == start ? start >= m_from && start < m_to
                                           : start < m_to && end > m_from;
        if (!overlaps || !hasBudget())
            return;
        m_events.append(
            IcsEvent{m_component.uid, m_component.title, start, end, m_component.isAllDay});
        --m_budget.occurrences;
        --m_kept;
    }

    void readExclusions(icalcomponent *root)
    {
        for (icalproperty *exdate =
                 icalcomponent_get_first_property(m_component.event, ICAL_EXDATE_PROPERTY);
             exdate;
             exdate = icalcomponent_get_next_property(m_component.event, ICAL_EXDATE_PROPERTY)) {
            const QDateTime moment = momentOf(
                zonedTime(root, exdate, icalproperty_get_exdate(exdate)));
            if (moment.isValid())
                m_excluded.insert(moment.toSecsSinceEpoch());
        }
    }

    void addExtraDates(icalcomponent *root)
    {
        if (m_component.recurrenceId)
            return;
        for (icalproperty *rdate =
                 icalcomponent_get_first_property(m_component.event, ICAL_RDATE_PROPERTY);
             rdate && hasBudget();
             rdate = icalcomponent_get_next_property(m_component.event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
            const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start
                                                                        : value.time;
            const QDateTime moment = momentOf(zonedTime(root, rdate, time));
            if (moment.isValid() && !isExcluded(moment))
                offer(moment);
            step();
        }
    }

    // The earliest start an occurrence overlapping the window can have; `slackSecs` more for
    // rules that step on the wall clock.
    QDateTime lowestStart(qint64 slackSecs = kWindowSlackSecs) const
    {
        const qint64 span = m_component.isAllDay ? m_component.durationDays * 86400
                                                 : m_component.durationSecs;
        return m_from.addSecs(-span - slackSecs);
    }

    void expandRule()
    {
        const icalrecurrencetype rule = icalproperty_get_rrule(
            icalcomponent_get_first_property(m_component.event, ICAL_RRULE_PROPERTY));
        if (rule.freq == ICAL_NO_RECURRENCE) {
            if (!isExcluded(m_component.startMoment))
                offer(m_component.startMoment);
            return;
        }
        if (isPlainStep(rule))
            expandPlainStep(rule);
        else
            expandWithIterator(rule);
    }

    // A rule that only repeats every INTERVAL units, with no BY parts: its n-th occurrence can
    // be computed, so the expansion starts at the window instead of at DTSTART.
    bool isPlainStep(const icalrecurrencetype &rule) const
    {
        const bool plainLists = rule.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX
                                && rule.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX;
        if (!plainLists || rule.rscale)
            return false;
        switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
        case ICAL_WEEKLY_RECURRENCE:
            return true;
        case ICAL_SECONDLY_RECURRENCE:
        case ICAL_MINUTELY_RECURRENCE:
        case ICAL_HOURLY_RECURRENCE:
            return !m_component.isAllDay;
        default:
            return false;
        }
    }

    void expandPlainStep(const icalrecurrencetype &rule)
    {
        const qint64 interval = std::max<qint64>(1, rule.interval);
        qint64 unitSecs = 1;
        qint64 unitDays = 0; // days and weeks step on the wall clock, across daylight saving
        switch (rule.freq) {
        case ICAL_MINUTELY_RECURRENCE:
            unitSecs = 60;
            break;
        case ICAL_HOURLY_RECURRENCE:
            unitSecs = 3600;
            break;
        case ICAL_DAILY_RECURRENCE:
            unitDays = 1;
            break;
        case ICAL_WEEKLY_RECURRENCE:
            unitDays = 7;
            break;
        default:
            break;
        }
        const qint64 stepSecs = interval * (unitDays ? unitDays * 86400 : unitSecs);
        const std::optional<QDateTime> until = untilLimit(rule);

        // Seconds, minutes and hours step in absolute time: no slack, or a rule of seconds
        // would spend its budget on the slack.
        const qint64 behind = m_component.startMoment.secsTo(
            lowestStart(unitDays ? kWindowSlackSecs : 0));
        qint64 n = behind > 0 ? behind / stepSecs : 0;
        for (; hasBudget(); ++n) {
            if (rule.count > 0 && n >= rule.count)
                return;
            QDateTime start;
            if (unitDays) {
                icaltimetype time = m_component.start;
                const qint64 days = n * interval * unitDays;
                if (days > std::numeric_limits<int>::max())
                    return;
                icaltime_adjust(&time, int(days), 0, 0, 0);
                start = momentOf(time);
            } else {
                start = m_component.startMoment.addSecs(n * stepSecs);
            }
            if (!start.isValid() || start >= m_to || (until && start >= *until))
                return;
            if (!isExcluded(start))
                offer(start);
            if (!step())
                return;
        }
    }

    void expandWithIterator(const icalrecurrencetype &rule)
    {
        icalrecur_iterator *iterator = icalrecur_iterator_new(rule, m_component.start);
        if (!iterator)
            return;
        // Without COUNT the iterator can start at the window; with it, it must count from DTSTART
        // and the step budget bounds the walk.
        const QDateTime lowest = lowestStart();
        if (rule.count == 0 && lowest > m_component.startMoment)
            icalrecur_iterator_set_start(iterator, icalTimeAt(lowest, m_component.start));
        for (icaltimetype time = icalrecur_iterator_next(iterator);
             !icaltime_is_null_time(time) && hasBudget();
             time = icalrecur_iterator_next(iterator)) {
            time.zone = m_component.start.zone;
            time.is_date = m_component.start.is_date;
            const QDateTime start = momentOf(time);
            if (!start.isValid() || start >= m_to)
                break;
            if (!isExcluded(start))
                offer(start);
            if (!step())
                break;
        }
        icalrecur_iterator_free(iterator);
    }

    // The first moment no occurrence may start at: UNTIL includes its own moment, and a DATE
    // includes its whole local day.
    std::optional<QDateTime> untilLimit(const icalrecurrencetype &rule) const
    {
        if (icaltime_is_null_time(rule.until))
            return std::nullopt;
        icaltimetype until = rule.until;
        if (!until.is_date && !until.zone && !icaltime_is_utc(until))
            until.zone = m_component.start.zone; // a floating UNTIL is in the start's time
        const QDateTime moment = momentOf(until);
        if (!moment.isValid())
            return std::nullopt;
        return until.is_date ? moment.addDays(1) : moment.addSecs(1);
    }

    const IcsComponent &m_component;
    const QSet<qint64> &m_skipped;
    QSet<qint64> m_excluded;
    const QDateTime &m_from;
    const QDateTime &m_to;
    IcsReadBudget &m_budget;
    QList<IcsEvent> &m_events;
    qint64 m_steps = IcsReadLimits::stepsPerEvent;
    qsizetype m_kept = IcsReadLimits::occurrencesPerEvent;
};

void readIcsFile(const QByteArray &bytes, const QDateTime &from, const QDateTime &to,
                 IcsReadBudget &budget, QList<IcsEvent> &events)
{
    icalcomponent *root = icalparser_parse_string(bytes.constData());
    if (!root)
        return;
    QList<IcsComponent> components;
    const auto read = [&](icalcomponent *event) {
        if (std::optional<IcsComponent> component = readComponent(root, event))
            components.append(std::move(*component));
    };
    if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) {
        read(root);
    } else {
        for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
             event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            read(event);
        }
    }

    // A moved or cancelled occurrence is its own VEVENT naming the occurrence it replaces: the
    // series leaves that occurrence out, and the replacement shows unless it is cancelled.
    QHash<QString, QSet<qint64>> replaced;
    for (const IcsComponent &component : std::as_const(components)) {
        if (component.recurrenceId && !component.uid.isEmpty())
            replaced[component.uid].insert(*component.recurrenceId);
    }
    const QSet<qint64> none;
    for (const IcsComponent &component : std::as_const(components)) {
        if (component.isCancelled)
            continue;
        if (budget.steps <= 0 || budget.occurrences <= 0)
            break;
        const auto found = replaced.constFind(component.uid);
        const QSet<qint64> &skipped = component.recurrenceId || found == replaced.cend() ? none
                                                                                         : *found;
        IcsExpansion(component, skipped, from, to, budget, events).run(root);
    }
    icalcomponent_free(root);
}

} // namespace

QList<IcsEvent> readIcsEvents(const QString &folder, const QDateTime &from, const QDateTime &to)
{
    QList<IcsEvent> events;
    IcsReadBudget budget;
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable,
                                            QDir::Name);
    for (const QString &name : names) {
        // A FIFO named like a calendar must not hang the desktop.
        const RegularFileRead file = readRegularFile(dir.filePath(name), kMaxIcsFileBytes);
        if (file.isRead())
            readIcsFile(file.bytes, from, to, budget, events);
    }
    return events;
}

} // namespace brivel
