// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopLayoutFile.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

QString layoutFileKey(const char *key)
{
    return QString::fromLatin1(key);
}

std::optional<qint64> layoutFileVersion(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

QJsonObject DesktopLayoutFile::toJson() const
{
    QJsonArray entries;
    for (const DesktopLayoutEntry &entry : layout.entries)
        entries.append(entry.toJson());
    QJsonObject json{{layoutFileKey("version"), currentVersion},
                     {layoutFileKey("entries"), entries}};
    if (layout.signature)
        json.insert(layoutFileKey("signature"), layout.signature->toJson());
    return json;
}

std::optional<DesktopLayoutFile> DesktopLayoutFile::fromJson(const QJsonObject &json,
                                                             QString *problem)
{
    const auto fail = [problem](const QString &why) -> std::optional<DesktopLayoutFile> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const std::optional<qint64> version = layoutFileVersion(json.value(layoutFileKey("version")));
    if (!version)
        return fail(QStringLiteral("\"version\" is missing or not an integer"));
    DesktopLayoutFile file;
    file.version = *version;

    if (*version == 1) {
        const QJsonValue slots = json.value(layoutFileKey("slots"));
        if (!slots.isObject())
            return fail(QStringLiteral("\"slots\" is missing or not an object"));
        const QJsonObject map = slots.toObject();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<GridSlot> slot = GridSlot::fromJson(it.value());
            if (!slot)
                return fail(QStringLiteral("a slot in \"slots\" is malformed"));
            file.layout.entries.append({it.key(), std::nullopt, *slot});
        }
        std::stable_sort(file.layout.entries.begin(), file.layout.entries.end(),
                         [](const DesktopLayoutEntry &a, const DesktopLayoutEntry &b) {
                             return a.slot < b.slot;
                         });
    } else if (*version == 2) {
        // A null signature reads as none; a present one must be whole.
        if (const QJsonValue signature = json.value(layoutFileKey("signature"));
            !signature.isUndefined() && !signature.isNull()) {
            file.layout.signature = GridSignature::fromJson(signature);
            if (!file.layout.signature)
                return fail(QStringLiteral("\"signature\" is malformed"));
        }
        const QJsonValue entries = json.value(layoutFileKey("entries"));
        if (!entries.isArray())
            return fail(QStringLiteral("\"entries\" is missing or not an array"));
        const QJsonArray array = entries.toArray();
        for (const QJsonValue &value : array) {
            QString why;
            std::optional<DesktopLayoutEntry> entry = DesktopLayoutEntry::fromJson(value, &why);
            if (!entry)
                return fail(why);
            file.layout.entries.append(std::move(*entry));
        }
    }
    return file;
}

} // namespace brivel
