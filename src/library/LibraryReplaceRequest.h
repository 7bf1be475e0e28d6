// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace brivel {

/// What the user is asked before a library piece replaces part of the current world.
struct LibraryReplaceRequest
{
    /// The question, shown large; also the panel's accessible name.
    QString title;
    /// One line under the question.
    QString detail;
    /// The picture in the world now; none shows a question mark.
    std::optional<QImage> before;
    /// The library piece that would take its place.
    std::optional<QImage> after;
    /// Wide pictures (a wallpaper) are shown 16:10 and fill their card; others square and fitted.
    bool isWide = false;
    /// The on-screen frame of what is replaced, in global Qt coordinates (top-left origin).
    QRectF anchor;
};

} // namespace brivel
