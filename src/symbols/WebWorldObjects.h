// SPDX-License-Identifier: MIT
#pragma once

#include "symbols/AppSymbolStore.h"
#include "look/PaintedApp.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// The painted Dock objects of a website world, as the account's worlds answer carries them, and
/// how they come into this machine's Dock: each object is matched to one of the Dock's apps (or
/// the Trash), cut from its sheet, freed of its painted backdrop and written into the world's
/// app-symbol store. Nothing is repainted. The functions keep no state.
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

    /// How the painted objects sit on one sheet: object k in cell k of a columns × rows grid
    /// (row by row). `cellPixels` is carried, not read.
    struct Layout
    {
        int columns = 0;
        int rows = 0;
        int cellPixels = 0;
        int count = 0; // cells that hold an object

        friend bool operator==(const Layout &, const Layout &) = default;
        QJsonObject toJson() const;
        static std::optional<Layout> fromJson(const QJsonValue &json); // all four integers required
    };

    /// One painted object given to one app or to the Trash.
    struct Assignment
    {
        int index = 0;    // the object's position in the world's objects
        QString key;      // the app's key, or "brivel.trash"
        QString function; // the function text that matched

        friend bool operator==(const Assignment &, const Assignment &) = default;
    };

    /// Where the objects are written: the store and the world (its recipe identifier, name and
    /// art motifs, for a plan that does not exist yet).
    struct Target
    {
        AppSymbolStore store;
        QString recipeID;
        QString name;
        QStringList motifs;
    };

    /// The largest grid a sheet may have on either side.
    static constexpr int maximumGridSide = 8;

    /// Lower-cased role word → the function text such an app has (fourteen entries).
    static const QMap<QString, QString> &roleAliases();
    /// The Trash as a candidate: key "brivel.trash", always matched before any app.
    static const PaintedApp &trashTarget();

    /// For each object in order, the first candidate (the Trash, then `apps` in Dock order) whose
    /// function text is the wanted text and whose key is not taken yet. The wanted text is the
    /// alias of the lower-cased role when it is a role word, else the role itself, compared
    /// exactly. An object without a candidate gets no assignment. Pure.
    static QList<Assignment> assign(const QList<Painted> &objects, const QList<PaintedApp> &apps);

    /// One entry per object cell, sheet by sheet (the sheets and layouts walked together until
    /// either ends): the keyed cell, or none where the sheet is missing or the cell could not be
    /// cut. Empty when any layout has columns or rows outside 1…8 or a count outside
    /// 0…columns × rows. Pure, any thread.
    static QList<std::optional<QImage>> cutCells(const QList<std::optional<QImage>> &sheets,
                                                 const QList<Layout> &layouts);

    /// Writes the assigned objects that have a cell, whose key the world's plan does not hold yet
    /// and whose backdrop can be removed: the images, the downloaded `sheets` and then the plan
    /// (a new one when there is none), read, changed and saved under the store's write lock, so
    /// no other writer's entries are lost. Writes nothing and answers 0 when no object qualifies.
    /// Answers how many were written; throws the store's Error. Any thread.
    static int write(const QList<Assignment> &assignments, const QList<Painted> &objects,
                     const QList<std::optional<QImage>> &cells, const QList<QByteArray> &sheets,
                     const Target &target);
};

} // namespace brivel
