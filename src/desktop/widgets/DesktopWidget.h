// SPDX-License-Identifier: MIT
#pragma once

#include "style/RecipeCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace brivel {

/// What a desktop widget shows. Raw values are the case names; declaration order is the order
/// the gallery offers them in.
enum class WidgetKind {
    Clock,
    Date,
    Calendar,
    Countdown,
    Note,
    Photo
};

/// Small, medium or large; scales a widget's frame by 0.8, 1.0 or 1.35.
enum class WidgetSize {
    Small,
    Medium,
    Large
};

template<>
struct EnumRawValues<WidgetKind>
{
    static constexpr std::array values{
        std::pair{WidgetKind::Clock, "clock"},       std::pair{WidgetKind::Date, "date"},
        std::pair{WidgetKind::Calendar, "calendar"}, std::pair{WidgetKind::Countdown, "countdown"},
        std::pair{WidgetKind::Note, "note"},         std::pair{WidgetKind::Photo, "photo"}};
};

template<>
struct EnumRawValues<WidgetSize>
{
    static constexpr std::array values{std::pair{WidgetSize::Small, "small"},
                                       std::pair{WidgetSize::Medium, "medium"},
                                       std::pair{WidgetSize::Large, "large"}};
};

/// The kind's display name ("Clock", "Date", …).
QString widgetKindTitle(WidgetKind kind);
double widgetSizeFactor(WidgetSize size);

/// The saved top-left corner of a widget on one display, as an offset in points from the
/// top-left corner of that display's usable area (y downwards). Never rounded.
struct WidgetPosition
{
    double left = 0;
    double top = 0;

    friend bool operator==(const WidgetPosition &, const WidgetPosition &) = default;

    /// {"left": …, "top": …}; both required when reading. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static WidgetPosition fromJson(const QJsonValue &json, const QString &path);
};

/// The target of a countdown widget; `label` may be empty.
struct WidgetCountdown
{
    QDateTime date;
    QString label;

    friend bool operator==(const WidgetCountdown &, const WidgetCountdown &) = default;

    /// {"date": "2026-01-01T00:00:00Z", "label": …}: the date in UTC to the whole second, any
    /// fraction dropped; reading accepts only that form. fromJson throws DecodingError.
    QJsonObject toJson() const;
    static WidgetCountdown fromJson(const QJsonValue &json, const QString &path);
};

/// One desktop widget. `countdown`, `note` and `photoBookmark` are used by the countdown, note
/// and photo kinds; nothing enforces that. `positions` is keyed by display key (the display's
/// UUID text, or its number in decimal); keys of absent displays stay untouched.
struct DesktopWidget
{
    QUuid id;
    WidgetKind kind = WidgetKind::Clock;
    WidgetSize size = WidgetSize::Medium;
    std::optional<WidgetCountdown> countdown;
    std::optional<QString> note;
    std::optional<QByteArray> photoBookmark;
    QMap<QString, WidgetPosition> positions;

    friend bool operator==(const DesktopWidget &, const DesktopWidget &) = default;

    /// A medium clock with a new random id and nothing else: the store's starting widget.
    static DesktopWidget defaultWidget();

    /// The frame size in points: the kind's base size (the clock's is the style's
    /// `widgetSize`, `clockSize` here) times the size's factor, each side rounded to the
    /// nearest whole point, halves away from zero.
    QSizeF pointSize(QSizeF clockSize) const;

    /// The widget's JSON object: "id" (upper-case 8-4-4-4-12), "kind", "size" and "positions"
    /// always; "countdown", "note" (an empty note as "") and "photoBookmark" (standard Base64)
    /// only when present. Reading requires the first four, reads a missing or null optional key
    /// as absent, ignores unknown keys and throws DecodingError on anything else (a raw value is
    /// matched exactly, so "Clock" is no kind).
    QJsonObject toJson() const;
    static DesktopWidget fromJson(const QJsonValue &json, const QString &path);
};

} // namespace brivel
