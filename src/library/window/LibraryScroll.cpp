// SPDX-License-Identifier: MIT
#include "library/window/LibraryScroll.h"

namespace brivel {

QString LibraryScroll::styleSheetFor()
{
    // setWidget() makes the content fill its background with the palette's window colour,
    // which under a style sheet is the application's light one: the content stays see-through.
    // The bars are slim ivory handles on nothing, as on the dark ground they belong to.
    return QStringLiteral(
        "QScrollArea { background: transparent; }"
        " #qt_scrollarea_viewport > QWidget { background: transparent; }"
        " QScrollBar { background: transparent; border: none; }"
        " QScrollBar:vertical { width: 10px; }"
        " QScrollBar:horizontal { height: 10px; }"
        " QScrollBar::handle { background: rgba(246, 239, 230, 0.22); border-radius: 3px;"
        " margin: 2px; }"
        " QScrollBar::handle:hover { background: rgba(246, 239, 230, 0.36); }"
        " QScrollBar::handle:vertical { min-height: 28px; }"
        " QScrollBar::handle:horizontal { min-width: 28px; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        " QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

LibraryScroll::LibraryScroll(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);
    // The Library's panels draw over the backdrop: the scroll view itself paints nothing.
    viewport()->setAutoFillBackground(false);
    setStyleSheet(styleSheetFor());
    if (content != nullptr) {
        setWidget(content);
        // Taking a widget turns its background filling on; the backdrop must show through.
        content->setAutoFillBackground(false);
    }
}

} // namespace brivel
