// SPDX-License-Identifier: MIT
#pragma once

#include "symbols/AppSymbolCategory.h"
#include "symbols/AppSymbolDesign.h"

#include <QImage>
#include <QMap>
#include <QString>

namespace brivel {

/// One world's painted app symbols: the designs and the 128-point images of the Dock's apps (by
/// app key) and of the app categories. Never changed once published; styles and views share it
/// read-only (`std::shared_ptr<const AppSymbolSet>`).
struct AppSymbolSet
{
    QString recipeID; // the world the symbols were painted for
    QMap<QString, AppSymbolDesign> appSymbols;
    QMap<AppSymbolCategory, AppSymbolDesign> categorySymbols;
    QMap<QString, QImage> appImages;
    QMap<AppSymbolCategory, QImage> categoryImages;
};

} // namespace brivel
