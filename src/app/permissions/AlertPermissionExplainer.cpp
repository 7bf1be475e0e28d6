// SPDX-License-Identifier: MIT
#include "app/permissions/AlertPermissionExplainer.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace brivel {

AlertPermissionExplainer::AlertPermissionExplainer(const QLoggingCategory &category)
    : m_category(&category)
{
}

bool AlertPermissionExplainer::explain(PermissionKind kind)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setTextFormat(Qt::PlainText);
    box.setText(permissionTitle(kind));
    box.setInformativeText(permissionExplanation(kind));
    // setTextFormat covers only the main text; the informative label has to be told itself.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);

    QPushButton *continueButton = box.addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    QPushButton *notNow = box.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(continueButton);
    box.setEscapeButton(notNow);

    // The question often comes while another window has the focus: bring it to the front.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();

    const bool continues = box.clickedButton() == continueButton;
    qCInfo(*m_category, "Permission explanation for %s: %s", qUtf8Printable(rawValue(kind)),
           continues ? "continue" : "not now");
    return continues;
}

} // namespace brivel
