// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopFolderDenialAlert.h"

#include "ui/FrontMessageBox.h"
#include "platform/workspace/Workspace.h"

#include <QMessageBox>
#include <QPushButton>

namespace brivel {

DesktopFolderDenialAlert::DesktopFolderDenialAlert(Workspace &workspace, QString desktopFolder)
    : m_workspace(workspace)
    , m_desktopFolder(std::move(desktopFolder))
{
}

std::unique_ptr<QMessageBox> DesktopFolderDenialAlert::makeBox(QPushButton **openSettings)
{
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Information);
    setPlainTexts(
        *box, QStringLiteral("Brivel can't see your Desktop files"),
        QStringLiteral("This computer didn't let Brivel read your Desktop folder, so your "
                       "files aren't on the painted desktop. To show them, give your "
                       "account read access to the folder in the file manager. Your "
                       "files stay where they are either way."));
    QPushButton *open = box->addButton(QStringLiteral("Show in Files"), QMessageBox::AcceptRole);
    QPushButton *later = box->addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box->setDefaultButton(open);
    box->setEscapeButton(later);
    if (openSettings)
        *openSettings = open;
    return box;
}

void DesktopFolderDenialAlert::explainSystemDenial()
{
    QPushButton *openSettings = nullptr;
    const std::unique_ptr<QMessageBox> box = makeBox(&openSettings);
    // The refusal is noticed while the app works in the background: bring the alert forward.
    execInFront(*box);
    if (box->clickedButton() != openSettings)
        return;
    // There is no privacy pane to open here: the folder's own permissions are changed from the
    // file manager, so show the Desktop folder there (the folder opened when nothing reveals).
    m_workspace.reveal(m_desktopFolder);
}

} // namespace brivel
