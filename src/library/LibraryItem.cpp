// SPDX-License-Identifier: MIT
#include "library/LibraryItem.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

QString libraryCapitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString libraryKindTitle(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return QStringLiteral("Wallpaper");
    case LibraryItemKind::DockObject:
        return QStringLiteral("Dock object");
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("Folder picture");
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("Folder frame");
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("Widget frame");
    case LibraryItemKind::Badge:
        return QStringLiteral("Badge");
    case LibraryItemKind::TrashObject:
        return QStringLiteral("Trash");
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("Minimized windows");
    case LibraryItemKind::LivingLoop:
        return QStringLiteral("Living loop");
    }
    return {};
}

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr qint64 kLibraryReferenceUnixSeconds = 978307200;

std::optional<QString> libraryOptionalText(const QJsonObject &object, const QString &key, bool *ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        *ok = false;
    return value.toString();
}

} // namespace

const QList<LibraryItemKind> &libraryItemKinds()
{
    static const QList<LibraryItemKind> kinds{
        LibraryItemKind::Wallpaper,   LibraryItemKind::DockObject, LibraryItemKind::ScenePainting,
        LibraryItemKind::FrameSwatch, LibraryItemKind::WidgetFrame, LibraryItemKind::Badge,
        LibraryItemKind::TrashObject, LibraryItemKind::MinimizedObject, LibraryItemKind::LivingLoop};
    return kinds;
}

QString libraryItemKindRawValue(LibraryItemKind kind)
{
    switch (kind) {
    case LibraryItemKind::Wallpaper:
        return QStringLiteral("wallpaper");
    case LibraryItemKind::DockObject:
        return QStringLiteral("dockObject");
    case LibraryItemKind::ScenePainting:
        return QStringLiteral("scenePainting");
    case LibraryItemKind::FrameSwatch:
        return QStringLiteral("frameSwatch");
    case LibraryItemKind::WidgetFrame:
        return QStringLiteral("widgetFrame");
    case LibraryItemKind::Badge:
        return QStringLiteral("badge");
    case LibraryItemKind::TrashObject:
        return QStringLiteral("trashObject");
    case LibraryItemKind::MinimizedObject:
        return QStringLiteral("minimizedObject");
    case LibraryItemKind::LivingLoop:
        return QStringLiteral("livingLoop");
    }
    return {};
}

std::optional<LibraryItemKind> libraryItemKindFromRawValue(const QString &raw)
{
    for (const LibraryItemKind kind : libraryItemKinds()) {
        if (libraryItemKindRawValue(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString LibraryItem::slotKey() const
{
    return libraryItemKindRawValue(kind) + QLatin1Char('|') + world + QLatin1Char('|')
           + subject.value_or(QString());
}

double LibraryItem::referenceSeconds(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch() - kLibraryReferenceUnixSeconds * 1000) / 1000.0;
}

QDateTime LibraryItem::fromReferenceSeconds(double seconds)
{
    // An index may come from a restore: a date beyond any calendar must not overflow the
    // conversion. ±10^11 s (over 3,000 years) holds every real date.
    constexpr double kLibraryLatestSeconds = 1e11;
    const double bounded = std::isfinite(seconds)
                               ? std::clamp(seconds, -kLibraryLatestSeconds, kLibraryLatestSeconds)
                               : 0.0;
    const auto msecs = qint64(std::llround(bounded * 1000.0)) + kLibraryReferenceUnixSeconds * 1000;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QJsonObject LibraryItem::toJson() const
{
    // QJsonObject keeps its keys sorted, which is the order the index is written in.
    QJsonObject object{
        {QStringLiteral("createdAt"), referenceSeconds(createdAt)},
        {QStringLiteral("fileName"), fileName},
        {QStringLiteral("id"), id},
        {QStringLiteral("isFavorite"), isFavorite},
        {QStringLiteral("kind"), libraryItemKindRawValue(kind)},
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("world"), world},
        {QStringLiteral("worldName"), worldName},
    };
    if (costUSD)
        object.insert(QStringLiteral("costUSD"), *costUSD);
    if (model)
        object.insert(QStringLiteral("model"), *model);
    if (subject)
        object.insert(QStringLiteral("subject"), *subject);
    if (subjectName)
        object.insert(QStringLiteral("subjectName"), *subjectName);
    if (wish)
        object.insert(QStringLiteral("wish"), *wish);
    return object;
}

std::optional<LibraryItem> LibraryItem::fromJson(const QJsonObject &object)
{
    const QJsonValue createdAt = object.value(QStringLiteral("createdAt"));
    const QJsonValue isFavorite = object.value(QStringLiteral("isFavorite"));
    const QJsonValue kind = object.value(QStringLiteral("kind"));
    const QJsonValue cost = object.value(QStringLiteral("costUSD"));
    if (!createdAt.isDouble() || !isFavorite.isBool() || !kind.isString())
        return std::nullopt;
    for (const char *key : {"fileName", "id", "prompt", "world", "worldName"}) {
        if (!object.value(QLatin1String(key)).isString())
            return std::nullopt;
    }
    const std::optional<LibraryItemKind> knownKind = libraryItemKindFromRawValue(kind.toString());
    if (!knownKind || !(cost.isUndefined() || cost.isNull() || cost.isDouble()))
        return std::nullopt;
    bool ok = true;
    LibraryItem item;
    item.id = object.value(QStringLiteral("id")).toString();
    item.kind = *knownKind;
    item.world = object.value(QStringLiteral("world")).toString();
    item.worldName = object.value(QStringLiteral("worldName")).toString();
    item.subject = libraryOptionalText(object, QStringLiteral("subject"), &ok);
    item.subjectName = libraryOptionalText(object, QStringLiteral("subjectName"), &ok);
    item.prompt = object.value(QStringLiteral("prompt")).toString();
    item.model = libraryOptionalText(object, QStringLiteral("model"), &ok);
    item.createdAt = fromReferenceSeconds(createdAt.toDouble());
    if (cost.isDouble())
        item.costUSD = cost.toDouble();
    item.isFavorite = isFavorite.toBool();
    item.fileName = object.value(QStringLiteral("fileName")).toString();
    item.wish = libraryOptionalText(object, QStringLiteral("wish"), &ok);
    if (!ok)
        return std::nullopt;
    return item;
}

size_t qHash(const LibraryItem &item, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, item.id);
    seed = combine(seed, int(item.kind));
    seed = combine(seed, item.world);
    seed = combine(seed, item.worldName);
    seed = combine(seed, item.subject.value_or(QString()));
    seed = combine(seed, item.subject.has_value());
    seed = combine(seed, item.subjectName.value_or(QString()));
    seed = combine(seed, item.subjectName.has_value());
    seed = combine(seed, item.prompt);
    seed = combine(seed, item.model.value_or(QString()));
    seed = combine(seed, item.model.has_value());
    seed = combine(seed, item.createdAt);
    seed = combine(seed, item.costUSD.value_or(0.0));
    seed = combine(seed, item.costUSD.has_value());
    seed = combine(seed, item.isFavorite);
    seed = combine(seed, item.fileName);
    seed = combine(seed, item.wish.value_or(QString()));
    seed = combine(seed, item.wish.has_value());
    return seed;
}

QString LibraryItem::displayTitle() const
{
    if (subjectName && !subjectName->trimmed().isEmpty())
        return libraryCapitalized(subjectName->trimmed());
    if (kind == LibraryItemKind::Wallpaper && !worldName.trimmed().isEmpty())
        return worldName.trimmed();
    // A wish or prompt may run to several lines; the first one names the piece well enough.
    for (const QString &text : {wish.value_or(QString()), prompt}) {
        const QString line = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!line.isEmpty())
            return libraryCapitalized(line);
    }
    return libraryKindTitle(kind);
}

} // namespace brivel
