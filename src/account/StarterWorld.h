// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>

namespace brivel {

/// A ready-made world the server offers every account. Identified by `id`.
struct StarterWorld
{
    QString id;
    QString slug; // short name for its install folder (the installer keeps only safe characters)
    QString name;
    std::optional<QString> wish;
    JSONValue recipe;
    std::optional<qint64> sort; // ordering key among starter worlds
    QMap<QString, QString> art; // file name → download link

    friend bool operator==(const StarterWorld &, const StarterWorld &) = default;

    /// Absent optional members are left out.
    QJsonObject toJson() const;
    /// Strict like ClaimedWorld::fromJson.
    static std::optional<StarterWorld> fromJson(const QJsonValue &json);
};

} // namespace brivel
