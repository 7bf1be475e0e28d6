// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>

namespace brivel {

/// The Library's vertical scroll container: shows its content in a vertical scroll view with the
/// scroll indicator always shown, over a transparent ground so the backdrop shows through. The
/// content keeps the view's width and scrolls only vertically.
class LibraryScroll final : public QScrollArea
{
    Q_OBJECT
public:
    /// Takes ownership of `content` and keeps it transparent. May be null; a widget set later
    /// with `setWidget` has its background filling turned on by the scroll area, so the caller
    /// turns it off again.
    explicit LibraryScroll(QWidget *content = nullptr, QWidget *parent = nullptr);

    /// The style of the Library's scroll views: a see-through content and slim bars. Also for
    /// the Library's other scroll areas (a horizontal strip).
    static QString styleSheetFor();
};

} // namespace brivel
