// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QMessageBox;

namespace brivel {

/// Sets the box's message and informative text, both as plain text: they may carry names from
/// outside and are never read as markup. An untitled box is named by its message. Main thread.
void setPlainTexts(QMessageBox &box, const QString &text, const QString &informative);
/// Runs the box modally for the whole app, brought to the front and kept there: its question
/// often comes while the app is in the background. Made wide enough that the window manager
/// shows its title whole. Main thread. False when the app began to quit while the box was open:
/// quitting ends the box's loop with the app's, and its caller must then do nothing more.
bool execInFront(QMessageBox &box);
/// Shows the box in front and returns at once: for a notice that must not hold up what the app
/// is doing. The box deletes itself when closed. Main thread.
void showInFront(QMessageBox *box);

} // namespace brivel
