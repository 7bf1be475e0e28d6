// SPDX-License-Identifier: MIT
#include "ui/AlertNoticePresenter.h"

#include "ui/FrontMessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace brivel {

void AlertNoticePresenter::present(const QString &message, const QString &informativeText)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    // Messages can carry file or world names: never let them be read as markup.
    setPlainTexts(box, message, informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // A notice often comes while another app is in front.
    execInFront(box);
}

} // namespace brivel
