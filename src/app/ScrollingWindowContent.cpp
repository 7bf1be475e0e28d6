// SPDX-License-Identifier: MIT
#include "app/ScrollingWindowContent.h"

namespace brivel {

ScrollingWindowContent::ScrollingWindowContent(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAlignment(Qt::AlignCenter);
    // Resizable: the content takes at least the viewport's size, so short content still fills
    // the window and is laid out in its middle instead of its top-left corner.
    setWidgetResizable(true);
    setWidget(content);
}

} // namespace brivel
