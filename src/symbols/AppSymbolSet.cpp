// SPDX-License-Identifier: MIT
#include "symbols/AppSymbolSet.h"

#include "art/pixels/MeasuredBounds.h"
#include "recipe/ThemeArtwork.h"

namespace brivel {

namespace {

template<typename Key>
QMap<Key, PaintedImage> symbolImagesOf(const QMap<Key, QImage> &bitmaps)
{
    QMap<Key, PaintedImage> images;
    for (auto it = bitmaps.cbegin(); it != bitmaps.cend(); ++it) {
        // The same alpha threshold as the world's painted icons: both kinds of object sit in
        // the same frames and must be placed alike.
        images.insert(it.key(), MeasuredBounds::measuredImage(it.value(), AppSymbolSet::imageSide,
                                                              ThemeArtwork::iconAlphaThreshold));
    }
    return images;
}

} // namespace

AppSymbolSet::AppSymbolSet(const QString &recipeID, const QMap<QString, QImage> &appSymbols,
                           const QMap<AppSymbolCategory, QImage> &categorySymbols)
    : recipeID(recipeID)
    , appSymbols(appSymbols)
    , categorySymbols(categorySymbols)
    , appImages(symbolImagesOf(appSymbols))
    , categoryImages(symbolImagesOf(categorySymbols))
{
}

} // namespace brivel
