// SPDX-License-Identifier: MIT
#include "settings/window/Beeper.h"

#include <QApplication>

namespace brivel {

void SystemBeeper::beep()
{
    QApplication::beep();
}

} // namespace brivel
