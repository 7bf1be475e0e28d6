// SPDX-License-Identifier: MIT
#include "library/window/LibraryDeleteConfirmation.h"

#include "library/ArtLibraryKeeper.h"
#include "library/LibraryBrowserModel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace brivel {

LibraryDeleteConfirmation::LibraryDeleteConfirmation(LibraryBrowserModel &model, QWidget *window,
                                                     QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_window(window)
{
}

LibraryDeleteConfirmation::~LibraryDeleteConfirmation()
{
    if (m_box)
        m_box->deleteLater();
}

void LibraryDeleteConfirmation::ask(const LibraryItem &item)
{
    if (m_box) {
        // Closing the old box must not clear the piece asked about now.
        m_box->disconnect(this);
        m_box->close();
        m_box->deleteLater();
    }
    m_deleting = item;
    const QString question = QStringLiteral("Delete this from the Library?");
    // Named by its question, not by the app, so window lists tell it from the main window.
    auto *box = new QMessageBox(QMessageBox::Warning, question, question, QMessageBox::NoButton,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(
        QStringLiteral("Its file goes to the Trash. Anything using it now keeps its look."));
    // The box guesses the informative text's format; it is plain here too.
    if (auto *details = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        details->setTextFormat(Qt::PlainText);
    // The question stands out from its explanation, as the system's own alerts have it.
    if (auto *headline = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        QFont bold = headline->font();
        bold.setBold(true);
        headline->setFont(bold);
    }
    m_deleteButton = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QAbstractButton *cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(static_cast<QPushButton *>(cancel));
    box->setEscapeButton(cancel);
    box->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    m_box = box;
    connect(box, &QMessageBox::finished, this, [this, box] {
        answer(box->clickedButton() != nullptr && box->clickedButton() == m_deleteButton);
    });
    box->open();
}

void LibraryDeleteConfirmation::answer(bool confirmed)
{
    const std::optional<LibraryItem> piece = std::exchange(m_deleting, std::nullopt);
    m_box = nullptr;
    m_deleteButton = nullptr;
    const bool deleted = confirmed && piece.has_value();
    if (deleted) {
        m_model.library().deleteItems({*piece});
        m_model.setSelection(std::nullopt);
    }
    Q_EMIT finished(deleted);
}

} // namespace brivel
