// SPDX-License-Identifier: MIT
#include "foundation/FileNameOrder.h"

#include <QLocale>

namespace brivel {

QCollator fileNameCollator()
{
    // The C locale collates by code point, without numbers or case folding; names then follow
    // English rules, as a file manager started without a locale still sorts them.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator{locale};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace brivel
