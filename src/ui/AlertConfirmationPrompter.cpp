// SPDX-License-Identifier: MIT
#include "ui/AlertConfirmationPrompter.h"

#include "ui/FrontMessageBox.h"

#include <QCheckBox>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace brivel {

AlertConfirmationPrompter::AlertConfirmationPrompter(const QLoggingCategory &category)
    : m_category(&category)
{
}

ConfirmationAnswer AlertConfirmationPrompter::confirm(const ConfirmationRequest &request,
                                                      bool offerDontAskAgain)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    // Titles and messages carry world and file names: never let them be read as markup.
    setPlainTexts(box, request.title, request.message);

    QPushButton *confirmButton = box.addButton(request.confirmTitle, QMessageBox::AcceptRole);
    QPushButton *cancelButton = box.addButton(request.cancelTitle, QMessageBox::RejectRole);
    // Return must decline even when the confirm button has the focus: a focused auto-default
    // button would take the key itself. The confirm button answers only a click or Space.
    confirmButton->setAutoDefault(false);
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);

    QCheckBox *dontAskAgain = nullptr;
    if (offerDontAskAgain) {
        dontAskAgain = new QCheckBox(QStringLiteral("Don't ask again"));
        box.setCheckBox(dontAskAgain); // the box takes ownership
    }

    if (!execInFront(box)) {
        qCInfo(*m_category, "Confirmation “%s” taken away: the app is quitting",
               qUtf8Printable(request.title));
        return {false, false, true};
    }

    const bool confirmed = box.clickedButton() == confirmButton;
    qCInfo(*m_category, "Confirmation “%s” answered: %s", qUtf8Printable(request.title),
           confirmed ? "confirmed" : "cancelled");
    return {confirmed, confirmed && dontAskAgain && dontAskAgain->isChecked()};
}

} // namespace brivel
