// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "symbols/WebWorldObjects.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// A world the user made on the product's website and claimed for this app, as the account's
/// worlds answer carries it. Identified by `id`. Beyond `id`, `wish` and `art` the members are
/// carried for the world importer.
struct ClaimedWorld
{
    struct Frame
    {
        QString name;
        QString light;
        QString body;
        QString dark;

        friend bool operator==(const Frame &, const Frame &) = default;
        QJsonObject toJson() const;
        static std::optional<Frame> fromJson(const QJsonValue &json); // all four strings required
    };

    /// How the painted objects sit on one sheet.
    using Layout = WebWorldObjects::Layout;

    QString id;
    QString wish;
    JSONValue recipe; // the recipe's JSON form, any JSON value (null included)
    QString source;
    QString createdAt; // as the server writes it; not parsed
    std::optional<Frame> frame;
    std::optional<QStringList> subjects;
    std::optional<QList<WebWorldObjects::Painted>> objects;
    std::optional<QList<Layout>> objectLayouts;
    QMap<QString, QString> art; // file name → download link (outside text: check before fetching)

    friend bool operator==(const ClaimedWorld &, const ClaimedWorld &) = default;

    /// What the world is called for the user: the recipe's "name" when it is a string, else the
    /// wish.
    QString displayName() const;

    /// Absent optional members are left out.
    QJsonObject toJson() const;
    /// None when a required member is missing, null or mistyped (recipe may be null but not
    /// missing), or an optional one is present with the wrong type. Unknown members are ignored.
    static std::optional<ClaimedWorld> fromJson(const QJsonValue &json);
};

} // namespace brivel
