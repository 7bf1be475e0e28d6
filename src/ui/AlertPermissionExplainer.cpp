// SPDX-License-Identifier: MIT
#include "ui/AlertPermissionExplainer.h"

#include "ui/FrontMessageBox.h"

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
    setPlainTexts(box, permissionTitle(kind), permissionExplanation(kind));

    QPushButton *continueButton = box.addButton(QStringLiteral("Continue"),
                                                QMessageBox::AcceptRole);
    QPushButton *notNow = box.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(continueButton);
    box.setEscapeButton(notNow);

    execInFront(box);

    const bool continues = box.clickedButton() == continueButton;
    qCInfo(*m_category, "Permission explanation for %s: %s", qUtf8Printable(rawValue(kind)),
           continues ? "continue" : "not now");
    return continues;
}

} // namespace brivel
