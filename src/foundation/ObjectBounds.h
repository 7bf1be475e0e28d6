// SPDX-License-Identifier: MIT
#pragma once

class QImage;

namespace brivel {

/// Where a painted object stands inside its square picture. Every share is a fraction of the
/// picture's side (Qt terms: `bottomInset` is the empty band under the object, `leadingInset` the
/// empty band at its left).
struct ObjectBounds
{
    double bottomInset = 0;
    double widthShare = 1;
    double heightShare = 1;
    double leadingInset = 0;
    bool paintedShadow = false; // a dark half-transparent band lies under the object
    double shadowShare = 0;     // share of that band's box that is dark and half-transparent

    /// The value used when nothing can be measured: the object fills its picture.
    static ObjectBounds neutral() { return {}; }

    /// Where the painted object of `image` stands: the image is drawn stretched into a 256 × 256
    /// raster and every pixel with alpha of at least `alphaThreshold` (0…255) counts as object.
    /// A dark, half-transparent band under the object's box is reported as a painted shadow.
    /// An empty image, or one with no pixel at the threshold, gives `neutral()`. Never fails.
    static ObjectBounds measure(const QImage &image, int alphaThreshold);

    friend bool operator==(const ObjectBounds &, const ObjectBounds &) = default;
};

} // namespace brivel
