// SPDX-License-Identifier: MIT
#include "dock/services/AlertTrashPrompts.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <memory>

namespace brivel {

namespace {

// Plain text: none of these strings is markup, and a path must never be read as one.
QMessageBox *trashPromptBox(QMessageBox::Icon icon, const QString &message, const QString &informative)
{
    auto *box = new QMessageBox(icon, QString(), message);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(informative);
    return box;
}

// Brings the box forward first: the Dock never takes the focus by itself.
bool firstButtonChosen(QMessageBox &box, QAbstractButton *first)
{
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    return box.clickedButton() == first;
}

} // namespace

bool AlertTrashPrompts::showAutomationExplanation()
{
    std::unique_ptr<QMessageBox> box(trashPromptBox(
        QMessageBox::Information, QStringLiteral("Brivel asks Finder about the Trash"),
        QStringLiteral("Finder shows and empties the Trash, just as it does for Apple’s Dock. macOS "
                       "will ask once whether Brivel may control Finder. Brivel only uses this for "
                       "the Trash.")));
    QPushButton *next = box->addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    return firstButtonChosen(*box, next);
}

void AlertTrashPrompts::showAutomationDenied()
{
    std::unique_ptr<QMessageBox> box(trashPromptBox(
        QMessageBox::Warning, QStringLiteral("Brivel can’t ask Finder yet"),
        QStringLiteral("macOS hasn’t allowed Brivel to ask Finder, which shows and empties the Trash. "
                       "To allow it, open System Settings › Privacy & Security › Automation and "
                       "turn on Finder under Brivel. You can also use the Trash from Finder.")));
    QPushButton *settings = box->addButton(QStringLiteral("Open System Settings"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
    if (firstButtonChosen(*box, settings))
        QDesktopServices::openUrl(QUrl(QStringLiteral(
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation")));
}

bool AlertTrashPrompts::confirmEmptyTrash()
{
    std::unique_ptr<QMessageBox> box(trashPromptBox(
        QMessageBox::Warning,
        QStringLiteral("Are you sure you want to permanently erase the items in the Trash?"),
        QStringLiteral("You can’t undo this action.")));
    QPushButton *empty = box->addButton(QStringLiteral("Empty Trash"), QMessageBox::DestructiveRole);
    box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    return firstButtonChosen(*box, empty);
}

void AlertTrashPrompts::noteSystemMove()
{
    std::unique_ptr<QMessageBox> box(trashPromptBox(
        QMessageBox::NoIcon, QStringLiteral("Moved to the Trash. Put Back isn’t available for these items."),
        QString()));
    QPushButton *ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    firstButtonChosen(*box, ok);
}

} // namespace brivel
