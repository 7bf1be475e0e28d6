// SPDX-License-Identifier: MIT
#include "ui/PlainTextLabel.h"

#include <QLabel>
#include <QPalette>

namespace brivel {

QLabel *plainTextLabel(const QString &text, QWidget *parent, const PlainTextLook &look)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (look.wrap)
        label->setWordWrap(true);
    if (look.alignment)
        label->setAlignment(look.alignment);
    if (look.font)
        label->setFont(*look.font);
    if (look.colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *look.colour);
        label->setPalette(palette);
    }
    return label;
}

} // namespace brivel
