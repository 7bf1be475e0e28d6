// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QLatin1String>
#include <QString>

namespace brivel {

/// True when `name` names one entry inside a folder: not empty, not "." or "..", and free of
/// path separators and NUL, so joining it to the folder can never reach outside it.
inline bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

} // namespace brivel
