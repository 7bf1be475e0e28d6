// SPDX-License-Identifier: MIT
#include "dock/services/AlertTrashPrompts.h"

#include "ui/FrontMessageBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace brivel {

namespace {

// Plain text: none of these strings is markup, and a path must never be read as one.
std::unique_ptr<QMessageBox> trashPromptBox(QMessageBox::Icon icon, const QString &message,
                                            const QString &informative)
{
    // Named by its question, not by the app, so window lists tell it from the main window.
    auto box = std::make_unique<QMessageBox>(icon, message, message);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(informative);
    // The box sets its informative text in whatever format it guesses; it is plain here too.
    if (auto *details = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        details->setTextFormat(Qt::PlainText);
    // The question stands out from its explanation, as the system's own alerts have it.
    if (!informative.isEmpty()) {
        if (auto *headline = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            QFont bold = headline->font();
            bold.setBold(true);
            headline->setFont(bold);
        }
    }
    return box;
}

// Brought forward first, as the Dock never takes the focus by itself, and wide enough for the
// window manager to show its question whole in the title.
bool yesChosen(const AlertTrashPrompts::Box &prompt)
{
    return execInFront(*prompt.box) && prompt.box->clickedButton() == prompt.yes;
}

} // namespace

AlertTrashPrompts::Box AlertTrashPrompts::makeBox(Prompt prompt)
{
    Box made;
    switch (prompt) {
    case Prompt::AutomationExplanation:
        made.box = trashPromptBox(
            QMessageBox::Information,
            QStringLiteral("Brivel asks the file manager about the Trash"),
            QStringLiteral("The file manager shows and empties the Trash, just as it does for the "
                           "desktop’s own dock or panel. Brivel asks once whether it may use it, "
                           "and only for the Trash."));
        made.yes = made.box->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
        made.box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        break;
    case Prompt::AutomationDenied:
        made.box = trashPromptBox(
            QMessageBox::Warning, QStringLiteral("Brivel can’t ask the file manager yet"),
            QStringLiteral("This computer hasn’t let Brivel ask the file manager, which shows and "
                           "empties the Trash. You can also use the Trash from the file manager."));
        // No settings page here decides who may ask the file manager: only an OK.
        made.yes = made.box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    case Prompt::ConfirmEmptyTrash:
        made.box = trashPromptBox(
            QMessageBox::Warning,
            QStringLiteral("Are you sure you want to permanently erase the items in the Trash?"),
            QStringLiteral("You can’t undo this action."));
        made.yes = made.box->addButton(QStringLiteral("Empty Trash"), QMessageBox::DestructiveRole);
        made.box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        break;
    case Prompt::SystemMove:
        made.box = trashPromptBox(
            QMessageBox::NoIcon,
            QStringLiteral("Moved to the Trash. Put Back isn’t available for these items."),
            QString());
        made.yes = made.box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        break;
    }
    return made;
}

bool AlertTrashPrompts::showAutomationExplanation()
{
    return yesChosen(makeBox(Prompt::AutomationExplanation));
}

void AlertTrashPrompts::showAutomationDenied()
{
    yesChosen(makeBox(Prompt::AutomationDenied));
}

bool AlertTrashPrompts::confirmEmptyTrash()
{
    return yesChosen(makeBox(Prompt::ConfirmEmptyTrash));
}

void AlertTrashPrompts::noteSystemMove()
{
    yesChosen(makeBox(Prompt::SystemMove));
}

} // namespace brivel
