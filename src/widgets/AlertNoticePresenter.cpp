// SPDX-License-Identifier: MIT
#include "widgets/AlertNoticePresenter.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace brivel {

void AlertNoticePresenter::present(const QString &message, const QString &informativeText)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    // Messages can carry file or world names: never let them be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.activateWindow();
    box.exec();
}

} // namespace brivel
