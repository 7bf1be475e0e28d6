// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QColor>
#include <QString>

#include <optional>

namespace brivel {

/// The colour of the world recipe and of the code that paints from it: sRGB red, green, blue
/// and alpha (not premultiplied), each always finite and within 0…1. Every way of making one
/// passes each component through clamp01, so the invariant cannot be broken from outside.
/// Written in JSON (and shown to a language model) as "#RRGGBB", or "#RRGGBBAA" when alpha < 1.
/// A plain value; every operation is pure and thread-safe.
class ThemeColor
{
public:
    /// Opaque black.
    ThemeColor() = default;
    /// Each component passes through clamp01.
    ThemeColor(double red, double green, double blue, double alpha = 1.0);

    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }

    /// NaN and ±infinity → 0; at or below 0 → 0; above 1 → 1; anything else is kept.
    static double clamp01(double value);

    /// The colour that `text` spells: optional surrounding whitespace, an optional single "#",
    /// then exactly 6 (RGB, opaque) or 8 (RGBA) hexadecimal digits in either case. A leading
    /// "+" (or "-" before all-zero digits) is accepted and counts toward the 6 or 8. Nothing for
    /// any other text; never throws.
    static std::optional<ThemeColor> initHex(const QString &text);
    /// "#" + two uppercase hex digits per component (round-half-away of c × 255): red, green and
    /// blue, plus alpha when alpha is below 1 (an alpha of 0.999 is written, as "FF").
    QString hexString() const;

    /// This colour at the precision of its hex text: each component rounded to the nearest
    /// multiple of 1/255 (halves away from zero), so it equals `initHex(hexString())`.
    ThemeColor byteRounded() const;

    /// This colour as Qt's: the same sRGB components, alpha not premultiplied.
    QColor toQColor() const;
    /// This colour's red, green and blue with `alpha` (clamped); its own alpha is dropped.
    ThemeColor withAlpha(double alpha) const;
    /// The colour `amount` of the way from this one to `other`, alpha included. An amount that
    /// is not finite or not above 0 returns this colour; above 1 counts as 1.
    ThemeColor mixed(const ThemeColor &other, double amount) const;
    /// This colour flattened onto `background` by its own alpha; always opaque (the background's
    /// alpha is ignored).
    ThemeColor composited(const ThemeColor &background) const;
    /// The opaque mean of `colors`, each first flattened onto black (a transparent colour counts
    /// as black, not as missing). Opaque black for an empty list.
    static ThemeColor average(const QList<ThemeColor> &colors);
    /// A colour close to this one that reads at 4.5:1 or better on `background` (judged
    /// flattened onto black): this colour unchanged, alpha and all, when it already does; else
    /// the first 5 %-step mix toward white or black (whichever contrasts more) that does,
    /// rounded to whole bytes and opaque; else that pure white or black.
    ThemeColor withContrast(const ThemeColor &background) const;

    /// The schema node of one colour field: a string node described as
    /// "Hex color #RRGGBB or #RRGGBBAA. " + `description`.
    static JSONValue schema(const QString &description);

    /// The JSON string `hexString()`.
    QJsonValue toJson() const;
    /// Reads a JSON string with `initHex`. Throws DecodingError at `path`: "expected a string, …"
    /// for any other JSON type (null included), or “text” is not a #RRGGBB or #RRGGBBAA color.
    static ThemeColor fromJson(const QJsonValue &json, const QString &path = {});
    /// The required list of colours under `key` of `object`; a bad element is named by its
    /// index ("wallpaper.colors[1]").
    static QList<ThemeColor> listFromJson(const QJsonObject &object, const QString &key,
                                          const QString &path);
    static QJsonArray listToJson(const QList<ThemeColor> &colors);

    /// Exact comparison of the four components.
    friend bool operator==(const ThemeColor &, const ThemeColor &) = default;

private:
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 1;
};

/// Feeds red, green, blue and alpha in that order.
size_t qHash(const ThemeColor &color, size_t seed = 0);

/// WCAG 2 relative luminance of the colour (see foundation/Luminance.h); its alpha is ignored.
double relativeLuminance(const ThemeColor &color);

} // namespace brivel
