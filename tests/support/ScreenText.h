// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel::test {

/// Reads the text on a piece of the screen as a person does, to find what to click by its
/// words (a menu item, a button) wherever the layout puts it. Tesseract, with the English data
/// `scripts/setup` installs.
class ScreenText
{
public:
    struct Line
    {
        QString text;
        QRect rect; // in the picture's pixels
    };

    /// The lines of text in `picture`, top first; empty when nothing can be read.
    static QList<Line> lines(const QImage &picture);
    /// The first line holding `words` (case and ellipsis aside), in the picture's pixels.
    static std::optional<QRect> find(const QImage &picture, const QString &words);
    /// The lines' texts, for a failure message.
    static QStringList texts(const QImage &picture);
};

} // namespace brivel::test
