// SPDX-License-Identifier: MIT
#pragma once

#include "style/AppSymbolCategory.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// An app as the symbol painter sees it: the key its object is stored under, a short lower-case
/// English text saying what it is for (put into the painting prompts), and its category. Equal
/// when all three are equal.
struct PaintedApp
{
    QString key;
    QString function;
    AppSymbolCategory category = AppSymbolCategory::Generic;

    friend bool operator==(const PaintedApp &, const PaintedApp &) = default;

    /// The app of the desktop entry at `path`: key = its desktop-file id ("org.mozilla.firefox");
    /// the path itself when no entry can be read there (missing, a folder, not an application)
    /// or it has no id. The function and category come from the id and the category type that
    /// the entry's `Categories=` stand for. Never fails; any thread.
    static PaintedApp fromBundlePath(const QString &path);

    /// What the app is for. First match wins: the identifier among the known apps (exact); the
    /// lower-cased category type among the known types; "game" for any "public.app-category."
    /// type containing "games"; otherwise "general-purpose app". Pure.
    static QString functionText(const std::optional<QString> &bundleIdentifier,
                                const std::optional<QString> &categoryType);

    /// The category type a desktop entry's `Categories=` stand for: "public.app-category." plus
    /// the type of the first listed main category that has one (Game → "games", Audio → "music",
    /// Utility → "utilities", …); none when no listed category has one.
    static std::optional<QString> categoryTypeOf(const QStringList &desktopCategories);
};

/// Covers all three fields, the category by its raw value.
size_t qHash(const PaintedApp &app, size_t seed = 0);

} // namespace brivel
