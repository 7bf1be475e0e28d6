// SPDX-License-Identifier: MIT
#include "look/AppSymbolSet.h"

#include "foundation/MeasuredBounds.h"
#include "recipe/ThemeArtwork.h"

#include <utility>

namespace brivel {

namespace {

// Each bitmap is handed over to its drawable image and then shares that image's pixels, so a set
// holds one buffer per object, not two (a world of two dozen 768-pixel objects is large).
template<typename Key>
QMap<Key, PaintedImage> symbolImagesOf(QMap<Key, QImage> &bitmaps)
{
    QMap<Key, PaintedImage> images;
    for (auto it = bitmaps.begin(); it != bitmaps.end(); ++it) {
        // The same alpha threshold as the world's painted icons: both kinds of object sit in
        // the same frames and must be placed alike.
        const PaintedImage image = MeasuredBounds::measuredImage(
            std::exchange(it.value(), QImage()), AppSymbolSet::imageSide,
            ThemeArtwork::iconAlphaThreshold);
        it.value() = image.image();
        images.insert(it.key(), image);
    }
    return images;
}

} // namespace

AppSymbolSet::AppSymbolSet(const QString &recipeID, QMap<QString, QImage> appSymbols,
                           QMap<AppSymbolCategory, QImage> categorySymbols)
    : recipeID(recipeID)
    , appSymbols(std::move(appSymbols))
    , categorySymbols(std::move(categorySymbols))
    , appImages(symbolImagesOf(this->appSymbols))
    , categoryImages(symbolImagesOf(this->categorySymbols))
{
}

} // namespace brivel
