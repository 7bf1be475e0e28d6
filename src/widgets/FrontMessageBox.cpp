// SPDX-License-Identifier: MIT
#include "widgets/FrontMessageBox.h"

#include <QLabel>
#include <QMessageBox>

namespace brivel {

void setPlainTexts(QMessageBox &box, const QString &text, const QString &informative)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Untitled, the box would carry the app's name and pass for the main window in window lists.
    if (box.windowTitle().isEmpty())
        box.setWindowTitle(text);
    box.setInformativeText(informative);
    // setTextFormat covers only the main text; the informative label has to be told itself.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

void execInFront(QMessageBox &box)
{
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

} // namespace brivel
