// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/FontFamily.h"
#include "foundation/Error.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brivel {

/// One change a language model asks of the current recipe: a field named by its dotted path
/// ("palette.accent", "typography.clock.family") and the new value as JSON text. A list of
/// changes becomes one JSON merge patch for the recipe's JSON; the caller merges it, decodes
/// the result as a recipe and sanitises it.
struct ThemeChange
{
    QString path;  // dotted path of one recipe leaf field
    QString value; // the new value as JSON text: "\"#1A2B3C\"", "1.2", "true", "[…]", "{…}"

    /// Patching failed; nothing of the list was applied.
    class ChangeError : public Error
    {
    public:
        enum class Reason {
            UnknownPath
        };

        /// The path is not one of the allowed leaf paths (exact, case-sensitive). The text is
        /// "unknown path “" + path + "”".
        static ChangeError unknownPath(const QString &path);

        Reason reason() const { return m_reason; }
        /// The path as the change gave it.
        const QString &path() const { return m_path; }

        /// Equal when the reasons and the paths are equal.
        friend bool operator==(const ChangeError &a, const ChangeError &b)
        {
            return a.m_reason == b.m_reason && a.m_path == b.m_path;
        }

    private:
        ChangeError(Reason reason, const QString &path, const QString &text);

        Reason m_reason;
        QString m_path;
    };

    friend bool operator==(const ThemeChange &, const ThemeChange &) = default;

    /// {"path": …, "value": …}, both always.
    QJsonObject toJson() const;
    /// Strict: both keys required, both strings; other keys are ignored. Throws DecodingError
    /// naming the field under `path`.
    static ThemeChange fromJson(const QJsonValue &json, const QString &path = {});

    /// The dotted paths of the leaf fields of a schema node, depth first, each level's keys in
    /// ascending order. A node is descended into only when its "type" is "object" and it has a
    /// "properties" object; anything else is a leaf, which gives `prefix` (nothing when `prefix`
    /// is empty). A list field is one path.
    static QStringList leafPaths(const JSONValue &node, const QString &prefix = {});
    /// The paths a change may name: the leaf paths of the whole-recipe schema for `catalog`
    /// (the same schema the model is sent). The optional parts' fields are included.
    static QSet<QString> allowedPaths(const QList<FontFamily> &catalog);

    /// The schema node of one change: "path" a string enum of the recipe's leaf paths in
    /// leaf-path order, "value" a string; both required, no description of its own.
    static JSONValue schema(const QList<FontFamily> &catalog);

    /// One merge-patch object for `changes`, applied in list order (JSON Merge Patch, RFC 7396):
    /// sibling fields end side by side, a later change of a path wins, a null value removes that
    /// path from the patch built so far. A value text that is not JSON is taken as a string, so
    /// #1A2B3C and "#1A2B3C" are the same. Values are not checked against the field's type.
    /// An empty list gives an empty object. Throws ChangeError::unknownPath for the first change
    /// whose path is not in `allowedPaths`; an empty set rejects every change.
    static JSONValue apply(const QList<ThemeChange> &changes, const QSet<QString> &allowedPaths);

    /// `value` wrapped in one single-key object per component, the first component outermost;
    /// `value` itself when `components` is empty.
    static JSONValue nest(const QStringList &components, const JSONValue &value);
};

} // namespace brivel
