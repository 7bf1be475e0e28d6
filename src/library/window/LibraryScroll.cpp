// SPDX-License-Identifier: MIT
#include "library/window/LibraryScroll.h"

namespace brivel {

LibraryScroll::LibraryScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);
    // The Library's panels draw over the backdrop: the scroll view itself paints nothing.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    if (content != nullptr) {
        setWidget(content);
        // Taking a widget turns its background filling on; the backdrop must show through.
        content->setAutoFillBackground(false);
    }
}

} // namespace brivel
