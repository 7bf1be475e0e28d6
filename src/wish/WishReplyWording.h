// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeChange.h"

#include <QList>
#include <QSet>
#include <QString>

namespace brivel {

/// The reply a person reads after a look was adjusted. The model's sentence is kept unless it
/// names the recipe's own fields ("timeOfDay", "wallpaper.vignette"), which mean nothing to a
/// reader; then the changed parts of the world are said in the words the app uses for them
/// (the wallpaper, the colors, the fonts, the painting…).
class WishReplyWording
{
public:
    /// `reply` as the model wrote it, the patch's `changes` and the recipe's leaf paths (the
    /// words that count as field names).
    static QString plainReply(const QString &reply, const QList<ThemeChange> &changes,
                              const QSet<QString> &leafPaths);
    /// Whether `reply` names a field: a leaf path, or a path part written in camel case.
    static bool namesFields(const QString &reply, const QSet<QString> &leafPaths);
    /// "I adjusted the colors, the wallpaper and the painting." for those parts of `changes`.
    static QString summary(const QList<ThemeChange> &changes);
};

} // namespace brivel
