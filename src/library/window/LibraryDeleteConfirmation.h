// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryItem.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <optional>

namespace brivel {

class LibraryBrowserModel;

/// The question asked before a piece leaves the Library: "Delete this from the Library?" with
/// "Its file goes to the Trash. Anything using it now keeps its look.", "Delete" and Cancel, in
/// plain text, modal over the Library window. "Delete" hands the piece to the keeper's
/// `deleteItems` and clears the selection, whichever piece was selected; any other way out
/// deletes nothing and keeps the selection. Both the grid's context menu and the detail panel
/// ask through the grid's one confirmation. Main thread.
class LibraryDeleteConfirmation final : public QObject
{
    Q_OBJECT
public:
    /// `model` must outlive this; the box is shown over `window` (may be null).
    LibraryDeleteConfirmation(LibraryBrowserModel &model, QWidget *window,
                              QObject *parent = nullptr);
    ~LibraryDeleteConfirmation() override;

    /// Holds `item` as the piece waiting and shows the box; a box already open is closed first
    /// (its piece is kept).
    void ask(const LibraryItem &item);

    /// The piece waiting for an answer; none when no box is open.
    const std::optional<LibraryItem> &deleting() const { return m_deleting; }
    /// The open box and its "Delete" button; null when none is open.
    QMessageBox *box() const { return m_box; }
    QAbstractButton *deleteButton() const { return m_deleteButton; }

Q_SIGNALS:
    /// The box closed; `deleted` when the piece was handed to the keeper.
    void finished(bool deleted);

private:
    void answer(bool confirmed);

    LibraryBrowserModel &m_model;
    QPointer<QWidget> m_window;
    std::optional<LibraryItem> m_deleting;
    QPointer<QMessageBox> m_box;
    QPointer<QAbstractButton> m_deleteButton;
};

} // namespace brivel
