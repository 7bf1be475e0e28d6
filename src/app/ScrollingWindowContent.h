// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>

namespace brivel {

/// A window's content that scrolls vertically once the window is shorter than it. The content
/// is never narrower or shorter than the visible part (it grows to fill it) and is centred when
/// it cannot grow; there is no horizontal scrolling. Takes ownership of the content. Main thread.
class ScrollingWindowContent final : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollingWindowContent(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return widget(); }
};

} // namespace brivel
