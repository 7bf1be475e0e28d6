// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontFamily.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace brivel {

/// A font installed from a Debian package that stands in for a recipe family the system lacks.
/// For "SF Pro", "SF Mono" and "New York" the face is the desktop's generic family
/// ("sans-serif", "monospace", "serif") and the package the one that supplies Debian's default.
struct FontSubstitute
{
    FontFamily family;
    QString face;
    QString package;

    friend bool operator==(const FontSubstitute &, const FontSubstitute &) = default;
};

/// The recipe families that can really be drawn here, worked out once at start-up from the
/// installed font families and then passed around by value.
struct FontCatalog
{
    /// Usable families in declaration order: the four system families always, every other one
    /// when a font of its own name or its substitute is installed. Never empty.
    QList<FontFamily> available;
    /// The installed family that draws each available family that has a face of its own (the
    /// named families, and "SF Rounded" when a rounded face is installed). A family missing here
    /// is drawn by its own name.
    QHash<FontFamily, QString> faces;

    friend bool operator==(const FontCatalog &, const FontCatalog &) = default;

    /// One substitute for each of the twenty families, in declaration order.
    static const QList<FontSubstitute> &substitutes();

    /// "SF Pro", "SF Rounded", "SF Mono", "New York": what a system without any extra font offers.
    static QList<FontFamily> systemFamilies();
    /// The catalog of a system without any extra font.
    static FontCatalog systemOnly();

    /// The catalog for these installed family names (compared exactly, case-sensitive). A family
    /// whose own name is installed is drawn by it; otherwise its substitute draws it.
    static FontCatalog fromInstalledFamilies(const QStringList &installedNames);
    /// The catalog of this machine, from the font database. Needs the GUI application object.
    static FontCatalog installed();
    /// A font database family name without the " [foundry]" suffix the database adds when two
    /// foundries ship a family of the same name ("Z003 [urw]" → "Z003").
    static QString installedFamilyName(const QString &databaseName);

    bool offers(FontFamily family) const { return available.contains(family); }
    /// The available families as a set, as the recipe sanitiser takes them.
    QSet<FontFamily> availableSet() const;

    /// The drawable font for a family at `pointSize` points and `weight`. "SF Pro" is the
    /// desktop's font, "SF Rounded" the rounded face (the desktop's font when none is installed),
    /// "SF Mono" the desktop's fixed-pitch font, "New York" the desktop's serif, any other family
    /// its face. A family this catalog does not offer gives the desktop's font. Never fails.
    QFont font(FontFamily family, QFont::Weight weight, double pointSize) const;
};

} // namespace brivel
