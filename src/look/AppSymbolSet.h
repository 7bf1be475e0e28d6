// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PaintedImage.h"
#include "style/AppSymbolCategory.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace brivel {

struct ScreenSourceScreen;

/// One world's painted app symbols: the decoded bitmaps of the Dock's apps (by app key) and of
/// the app categories, and the same pictures as 128-point drawable images with their measured
/// object bounds attached. Never changed once published; styles and views share it read-only
/// (`std::shared_ptr<const AppSymbolSet>`). Any thread may read it.
struct AppSymbolSet
{
    /// The side, in device-independent pixels, at which every symbol image is drawn.
    static constexpr int imageSide = 128;
    /// The longest side, in pixels, a shown bitmap ever needs: no view draws an object larger
    /// than `imageSide` points, and three device pixels a point is as sharp as any screen shows
    /// it. A painted object is some 768 pixels a side; a world's two dozen of them held whole
    /// would weigh tens of megabytes for nothing a person sees.
    static constexpr int largestHeldSide = imageSide * 3;
    /// The longest side, in pixels, of a bitmap in a set shown on `screens`: `imageSide` times
    /// the highest device pixel ratio among them, in whole pixels rounded up, from one to three
    /// pixels a point. A 1x machine holds 128-pixel pictures where 384 would show the same.
    /// `largestHeldSide` while there is no screen: nothing is known to need less.
    static int heldSide(const QList<ScreenSourceScreen> &screens);

    /// An empty set of no world.
    AppSymbolSet() = default;
    /// The set of `recipeID` with these bitmaps; builds `appImages` and `categoryImages` (exactly
    /// the keys of the bitmap maps), measuring each object once so drawing never measures. The
    /// bitmaps are kept with the same pixels, in Format_RGBA8888_Premultiplied and sharing the
    /// drawable images' buffers (their device pixel ratio is the drawable one's).
    AppSymbolSet(const QString &recipeID, QMap<QString, QImage> appSymbols,
                 QMap<AppSymbolCategory, QImage> categorySymbols);

    /// `set` as a shown world keeps it: each bitmap longer than `side` (a `heldSide`) scaled
    /// down to it (aspect kept) and measured again, the others shared as they are; `set` itself
    /// when none is longer. A held bitmap is never made larger again: when the side grows, the
    /// held set is made anew from the stored pictures. The stored files keep the full pictures,
    /// so whatever is saved, compared with what is stored or put back reads those, never a held
    /// set. Any thread.
    static std::shared_ptr<const AppSymbolSet> held(std::shared_ptr<const AppSymbolSet> set,
                                                    int side);
    /// One bitmap as `held` keeps it: at most `side` pixels long, in the set's format, with the
    /// same pixels `held` makes of it. A set built of such bitmaps is already held. Any thread.
    static QImage heldBitmap(QImage bitmap, int side);

    QString recipeID; // the world the symbols were painted for
    QMap<QString, QImage> appSymbols;
    QMap<AppSymbolCategory, QImage> categorySymbols;
    QMap<QString, PaintedImage> appImages;
    QMap<AppSymbolCategory, PaintedImage> categoryImages;
};

} // namespace brivel
