// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace brivel {

/// A borderless button drawn as a link (the palette's link colour, a pointing hand), for the
/// quiet actions of the account's and the first wish's screens.
QPushButton *makeLinkButton(const QString &title, QWidget *parent);

} // namespace brivel
