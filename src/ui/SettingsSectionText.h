// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace brivel {

/// A settings section's bold title, in plain text.
QLabel *makeSettingsHeader(const QString &text, QWidget *parent);
/// Text in the secondary style (a hint under a control): plain text, wrapped, grey.
QLabel *makeSettingsSecondaryText(const QString &text, const QString &objectName, QWidget *parent);
/// The small grey note under a settings section's controls: plain text, wrapped, a step smaller
/// than the form's body text.
QLabel *makeSettingsFootnote(const QString &text, const QString &objectName, QWidget *parent);
/// A warning or notice under a settings row: plain text, wrapped, in the system orange, a step
/// smaller than the body text.
QLabel *makeSettingsWarning(const QString &text, const QString &objectName, QWidget *parent);

} // namespace brivel
