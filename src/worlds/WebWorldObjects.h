// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// The painted Dock objects of a website world, as the account's worlds answer carries them.
struct WebWorldObjects
{
    /// One painted object: the role it stands for (a role word or an app's function text), its
    /// short name and, when given, a longer description.
    struct Painted
    {
        QString role;
        QString object;
        std::optional<QString> description;

        friend bool operator==(const Painted &, const Painted &) = default;

        /// "description" is written only when present.
        QJsonObject toJson() const;
        /// None unless "role" and "object" are strings and "description" is a string, null or
        /// missing. Other keys are ignored.
        static std::optional<Painted> fromJson(const QJsonValue &json);
    };
};

} // namespace brivel
