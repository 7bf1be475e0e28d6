// SPDX-License-Identifier: MIT
#include "style/ThemeColor.h"

#include "foundation/Luminance.h"
#include "style/RecipeCoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brivel {

namespace {

constexpr double kContrastStep = 0.05;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Reads the digits as one unsigned base-16 number. A single leading sign is part of the
// accepted syntax: "+" freely, "-" only when the number is zero (anything else would be a
// negative value, which no colour spells).
std::optional<std::uint32_t> unsignedHex(QStringView text)
{
    bool negative = false;
    if (text.startsWith(u'+') || text.startsWith(u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | std::uint32_t(digit); // at most 8 digits: never overflows
    }
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

double byteComponent(std::uint32_t value, int shift)
{
    return double((value >> shift) & 0xFF) / 255.0;
}

} // namespace

ThemeColor::ThemeColor(double red, double green, double blue, double alpha)
    : m_red(clamp01(red))
    , m_green(clamp01(green))
    , m_blue(clamp01(blue))
    , m_alpha(clamp01(alpha))
{
}

double ThemeColor::clamp01(double value)
{
    // Also turns -0 into +0, so equal colours compare and hash alike.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return value > 1 ? 1 : value;
}

std::optional<ThemeColor> ThemeColor::initHex(const QString &text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    const std::optional<std::uint32_t> value = unsignedHex(digits);
    if (!value)
        return std::nullopt;
    if (digits.size() == 6)
        return ThemeColor(byteComponent(*value, 16), byteComponent(*value, 8),
                          byteComponent(*value, 0), 1.0);
    return ThemeColor(byteComponent(*value, 24), byteComponent(*value, 16),
                      byteComponent(*value, 8), byteComponent(*value, 0));
}

QString ThemeColor::hexString() const
{
    QString text = QStringLiteral("#");
    const auto append = [&text](double component) {
        // std::round rounds halves away from zero; the invariant keeps the byte in 0…255.
        const int byte = int(std::round(component * 255.0));
        text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    };
    append(m_red);
    append(m_green);
    append(m_blue);
    // Decided on alpha itself, not its rounded byte: 0.999 is written as "…FF".
    if (m_alpha < 1)
        append(m_alpha);
    return text;
}

ThemeColor ThemeColor::byteRounded() const
{
    // The same arithmetic as hexString and initHex (byte / 255.0), so the result is bit for bit
    // the colour its text reads back as.
    const auto rounded = [](double component) { return std::round(component * 255.0) / 255.0; };
    return ThemeColor(rounded(m_red), rounded(m_green), rounded(m_blue), rounded(m_alpha));
}

QColor ThemeColor::toQColor() const
{
    return QColor::fromRgbF(float(red()), float(green()), float(blue()), float(alpha()));
}

ThemeColor ThemeColor::withAlpha(double alpha) const
{
    return ThemeColor(m_red, m_green, m_blue, alpha);
}

ThemeColor ThemeColor::mixed(const ThemeColor &other, double amount) const
{
    const double t = std::isfinite(amount) && amount > 0 ? std::min(amount, 1.0) : 0.0;
    const auto lerp = [t](double from, double to) { return from + (to - from) * t; };
    return ThemeColor(lerp(m_red, other.m_red), lerp(m_green, other.m_green),
                      lerp(m_blue, other.m_blue), lerp(m_alpha, other.m_alpha));
}

ThemeColor ThemeColor::composited(const ThemeColor &background) const
{
    const double a = m_alpha;
    return ThemeColor(m_red * a + background.m_red * (1 - a),
                      m_green * a + background.m_green * (1 - a),
                      m_blue * a + background.m_blue * (1 - a), 1.0);
}

ThemeColor ThemeColor::average(const QList<ThemeColor> &colors)
{
    if (colors.isEmpty())
        return ThemeColor();
    double red = 0;
    double green = 0;
    double blue = 0;
    for (const ThemeColor &color : colors) {
        red += color.m_red * color.m_alpha;
        green += color.m_green * color.m_alpha;
        blue += color.m_blue * color.m_alpha;
    }
    const double count = double(colors.size());
    return ThemeColor(red / count, green / count, blue / count, 1.0);
}

ThemeColor ThemeColor::withContrast(const ThemeColor &background) const
{
    const ThemeColor black;
    const ThemeColor white(1, 1, 1, 1);
    const ThemeColor backdrop = background.composited(black);
    const ThemeColor flattened = composited(backdrop);
    const double backdropLuminance = relativeLuminance(backdrop);
    if (contrastRatio(relativeLuminance(flattened), backdropLuminance) >= readableContrast)
        return *this;

    // A tie goes to white.
    const ThemeColor target = contrastRatio(1.0, backdropLuminance)
                                      >= contrastRatio(0.0, backdropLuminance)
                                  ? white
                                  : black;
    // The fraction is accumulated, not multiplied: 0.05 added up in doubles passes 1 after
    // nineteen steps, so the mixes tried are exactly 0.05 … 0.95.
    for (double fraction = kContrastStep; fraction < 1.0; fraction += kContrastStep) {
        // Whole bytes, so that an adjusted colour is exactly what "#RRGGBB" writes.
        const ThemeColor candidate = flattened.mixed(target, fraction).byteRounded();
        if (contrastRatio(relativeLuminance(candidate), backdropLuminance) >= readableContrast)
            return candidate;
    }
    return target;
}

JSONValue ThemeColor::schema(const QString &description)
{
    return JSONValue(JSONValue::Object{
        {QStringLiteral("type"), JSONValue(QStringLiteral("string"))},
        {QStringLiteral("description"),
         JSONValue(QStringLiteral("Hex color #RRGGBB or #RRGGBBAA. ") + description)},
    });
}

QJsonValue ThemeColor::toJson() const
{
    return hexString();
}

ThemeColor ThemeColor::fromJson(const QJsonValue &json, const QString &path)
{
    const QString text = RecipeJson::string(json, path);
    if (const std::optional<ThemeColor> color = initHex(text))
        return *color;
    RecipeJson::fail(
        path, QStringLiteral("\u201C%1\u201D is not a #RRGGBB or #RRGGBBAA color").arg(text));
}

size_t qHash(const ThemeColor &color, size_t seed)
{
    return qHashMulti(seed, color.red(), color.green(), color.blue(), color.alpha());
}

QList<ThemeColor> ThemeColor::listFromJson(const QJsonObject &object, const QString &key,
                                           const QString &path)
{
    const QString listPath = RecipeJson::joined(path, key);
    const QJsonValue value = RecipeJson::required(object, key, path);
    if (!value.isArray())
        RecipeJson::fail(listPath, QStringLiteral("expected an array of colors"));
    const QJsonArray array = value.toArray();
    QList<ThemeColor> colors;
    colors.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        colors.append(fromJson(array.at(i), listPath + QStringLiteral("[%1]").arg(i)));
    return colors;
}

QJsonArray ThemeColor::listToJson(const QList<ThemeColor> &colors)
{
    QJsonArray array;
    for (const ThemeColor &color : colors)
        array.append(color.toJson());
    return array;
}

double relativeLuminance(const ThemeColor &color)
{
    return relativeLuminance(color.red(), color.green(), color.blue());
}

} // namespace brivel
