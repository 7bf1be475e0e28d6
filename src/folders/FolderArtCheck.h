// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSet>

#include <atomic>
#include <optional>
#include <utility>

namespace brivel {

/// Tells whether a world's folder paintings are its own: a painting that turns up as a piece of
/// the world's wallpaper, or that is all but identical to a painting of another world, is not.
/// Everything works on small grey copies (luminance 0.2126 R + 0.7152 G + 0.0722 B, one byte per
/// sample, each read as byte / 255). Pure functions: nothing throws or logs, any thread.
namespace FolderArtCheck {

/// A grey copy of a picture made comparable: zero mean and Euclidean length 1, or all 0 when the
/// picture is flat. Row by row from the top.
struct Thumbnail
{
    int width = 0;
    int height = 0;
    QList<double> values;

    friend bool operator==(const Thumbnail &, const Thumbnail &) = default;
};

/// A position of the template in the grey map and its normalised correlation there.
struct Match
{
    QPoint position;
    double score = 0;

    friend bool operator==(const Match &, const Match &) = default;
};

/// Summed-area tables of (width + 1) × (height + 1) entries with a zero first row and column:
/// of the values and of their squares.
struct IntegralImages
{
    QList<double> sums;
    QList<double> squares;
};

/// `image` scaled whole to width × height (smoothly) as grey samples in 0…1; none when a side is
/// below 1 or the image is null.
std::optional<QList<double>> grayValues(const QImage &image, int width, int height);
/// grayValues made zero-mean and of length 1 (all 0 when the length is 1e-6 or less).
std::optional<Thumbnail> thumbnail(const QImage &image, int width, int height);
/// The summed-area tables of `values` (width × height, row-major).
IntegralImages integralImages(const QList<double> &values, int width, int height);
/// The window of the template's size in the map with the highest Σ(template × window) /
/// √(Q − S²/n) (S, Q: the window's sum and sum of squares; windows with Q − S²/n ≤ 1e-6 do not
/// count), scanning rows from the top and each row from the left; a later window wins only with
/// a strictly higher score, and a first score must exceed −1. None when no window counts.
std::optional<Match> bestMatch(const Thumbnail &templ, const QList<double> &map, int mapWidth,
                               int mapHeight);
/// Whether `painting` is a piece of `wallpaper` at any size from 8 % to 100 % of its width: a
/// coarse search with a 16-sample-wide template on maps at most 200 samples wide (scales 0.08,
/// ×1.03 … up to 1), refined at three times the resolution in a 7 × 7 neighbourhood of each
/// coarse match scoring 0.8 or more; true at the first fine score of 0.9 or more.
bool isInside(const QImage &painting, const QImage &wallpaper);
/// The thumbnail with the longer side 16 samples (16 × 16 for a square painting), to compare
/// paintings of different worlds; none for an empty or null picture.
std::optional<Thumbnail> print(const QImage &painting);
/// The indexes of the paintings that are not the world's own: inside `wallpaper` (when given),
/// or correlating 0.97 or more with one of `otherPrints` of exactly the same size. When `stop`
/// is given and turns true, the search ends within one step and answers only what it found so
/// far (the app is quitting, say).
QSet<int> foreignPaintings(const QList<QImage> &paintings, const std::optional<QImage> &wallpaper,
                           const QList<Thumbnail> &otherPrints,
                           const std::atomic<bool> *stop = nullptr);

} // namespace FolderArtCheck

} // namespace brivel
