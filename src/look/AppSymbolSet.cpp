// SPDX-License-Identifier: MIT
#include "look/AppSymbolSet.h"

#include "foundation/MeasuredBounds.h"
#include "platform/screens/ScreenSource.h"
#include "recipe/ThemeArtwork.h"

#include <algorithm>
#include <cmath>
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

bool holdsLongerThan(const QImage &bitmap, int side)
{
    return bitmap.width() > side || bitmap.height() > side;
}

template<typename Key>
bool anyLongerThan(const QMap<Key, QImage> &bitmaps, int side)
{
    return std::any_of(bitmaps.cbegin(), bitmaps.cend(),
                       [side](const QImage &bitmap) { return holdsLongerThan(bitmap, side); });
}

// The bitmaps of `from` at most `side` pixels long, with their drawable images; an object already
// small enough keeps its handle (and whatever copies it has cached).
template<typename Key>
void heldSymbols(const QMap<Key, QImage> &from, const QMap<Key, PaintedImage> &fromImages, int side,
                 QMap<Key, QImage> &bitmaps, QMap<Key, PaintedImage> &images)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it) {
        const auto image = fromImages.constFind(it.key());
        if (!holdsLongerThan(it.value(), side) && image != fromImages.cend()) {
            bitmaps.insert(it.key(), it.value());
            images.insert(it.key(), *image);
            continue;
        }
        const PaintedImage reduced = MeasuredBounds::measuredImage(
            AppSymbolSet::heldBitmap(it.value(), side), AppSymbolSet::imageSide,
            ThemeArtwork::iconAlphaThreshold);
        bitmaps.insert(it.key(), reduced.image());
        images.insert(it.key(), reduced);
    }
}

} // namespace

int AppSymbolSet::heldSide(const QList<ScreenSourceScreen> &screens)
{
    if (screens.isEmpty())
        return largestHeldSide;
    double ratio = 1;
    for (const ScreenSourceScreen &screen : screens)
        ratio = std::max(ratio, screen.devicePixelRatio);
    // A ratio a hair over a whole one (1.0000001 from a scale worked out in floating point)
    // still needs only the whole one's pixels.
    constexpr double slack = 1e-6;
    return std::min(largestHeldSide, static_cast<int>(std::ceil(imageSide * ratio - slack)));
}

QImage AppSymbolSet::heldBitmap(QImage bitmap, int side)
{
    if (!holdsLongerThan(bitmap, side))
        return bitmap;
    // Scaled in the set's own format, as a set's bitmaps are, so a bitmap held on its way in
    // has the pixels of one held after.
    if (bitmap.format() != QImage::Format_RGBA8888_Premultiplied)
        bitmap.convertTo(QImage::Format_RGBA8888_Premultiplied);
    return bitmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::shared_ptr<const AppSymbolSet> AppSymbolSet::held(std::shared_ptr<const AppSymbolSet> set,
                                                       int side)
{
    if (!set
        || (!anyLongerThan(set->appSymbols, side) && !anyLongerThan(set->categorySymbols, side)))
        return set;
    auto kept = std::make_shared<AppSymbolSet>();
    kept->recipeID = set->recipeID;
    heldSymbols(set->appSymbols, set->appImages, side, kept->appSymbols, kept->appImages);
    heldSymbols(set->categorySymbols, set->categoryImages, side, kept->categorySymbols,
                kept->categoryImages);
    return kept;
}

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
