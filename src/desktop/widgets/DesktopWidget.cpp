// SPDX-License-Identifier: MIT
#include "desktop/widgets/DesktopWidget.h"

#include "foundation/InternetDate.h"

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

namespace brivel {

QJsonObject WidgetPosition::toJson() const
{
    return QJsonObject{{QStringLiteral("left"), left}, {QStringLiteral("top"), top}};
}

WidgetPosition WidgetPosition::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    return WidgetPosition{RecipeJson::numberAt(object, QStringLiteral("left"), path),
                          RecipeJson::numberAt(object, QStringLiteral("top"), path)};
}

QJsonObject WidgetCountdown::toJson() const
{
    return QJsonObject{{QStringLiteral("date"), formatInternetDate(date)},
                       {QStringLiteral("label"), label}};
}

WidgetCountdown WidgetCountdown::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    const QString datePath = RecipeJson::joined(path, QStringLiteral("date"));
    const QString dateText = RecipeJson::stringAt(object, QStringLiteral("date"), path);
    const std::optional<QDateTime> date = parseInternetDate(dateText);
    if (!date)
        RecipeJson::fail(datePath, QStringLiteral("\u201C%1\u201D is not a date").arg(dateText));
    return WidgetCountdown{*date, RecipeJson::stringAt(object, QStringLiteral("label"), path)};
}

QJsonObject DesktopWidget::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper());
    object.insert(QStringLiteral("kind"), rawValue(kind));
    object.insert(QStringLiteral("size"), rawValue(size));
    if (countdown)
        object.insert(QStringLiteral("countdown"), countdown->toJson());
    if (note)
        object.insert(QStringLiteral("note"), *note);
    if (photoBookmark)
        object.insert(QStringLiteral("photoBookmark"),
                      QString::fromLatin1(photoBookmark->toBase64()));
    QJsonObject positionsObject;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        positionsObject.insert(it.key(), it.value().toJson());
    object.insert(QStringLiteral("positions"), positionsObject);
    return object;
}

DesktopWidget DesktopWidget::fromJson(const QJsonValue &json, const QString &path)
{
    using namespace RecipeJson;
    const QJsonObject object = RecipeJson::object(json, path);
    DesktopWidget widget;
    const QString idText = stringAt(object, QStringLiteral("id"), path);
    widget.id = QUuid::fromString(idText);
    if (widget.id.isNull())
        fail(joined(path, QStringLiteral("id")),
             QStringLiteral("\u201C%1\u201D is not a UUID").arg(idText));
    widget.kind = enumAt<WidgetKind>(object, QStringLiteral("kind"), path);
    widget.size = enumAt<WidgetSize>(object, QStringLiteral("size"), path);
    if (const auto value = optional(object, QStringLiteral("countdown")))
        widget.countdown = WidgetCountdown::fromJson(*value,
                                                     joined(path, QStringLiteral("countdown")));
    if (const auto value = optional(object, QStringLiteral("note")))
        widget.note = string(*value, joined(path, QStringLiteral("note")));
    if (const auto value = optional(object, QStringLiteral("photoBookmark"))) {
        const QString bookmarkPath = joined(path, QStringLiteral("photoBookmark"));
        const auto decoded = QByteArray::fromBase64Encoding(
            string(*value, bookmarkPath).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(bookmarkPath, QStringLiteral("not Base64"));
        widget.photoBookmark = *decoded;
    }
    const QString positionsPath = joined(path, QStringLiteral("positions"));
    const QJsonObject positionsObject = RecipeJson::object(
        required(object, QStringLiteral("positions"), path), positionsPath);
    for (auto it = positionsObject.constBegin(); it != positionsObject.constEnd(); ++it)
        widget.positions.insert(
            it.key(), WidgetPosition::fromJson(it.value(), joined(positionsPath, it.key())));
    return widget;
}

} // namespace brivel
