// SPDX-License-Identifier: MIT
#include "style/DockLight.h"

#include <QRegularExpression>

#include <array>
#include <utility>
#include <vector>

namespace brivel {

namespace {

// A table colour that somehow fails to parse is still a light: opaque white rather than none.
ThemeColor dockLightTableColor(const char *hex)
{
    return ThemeColor::initHex(QLatin1String(hex)).value_or(ThemeColor(1, 1, 1, 1));
}

// A whole-word matcher: not preceded by a letter, an optional plural "s", not followed by a
// letter. The texts are lower-cased before, so no case folding here.
QRegularExpression dockLightWordPattern(const QString &word)
{
    return QRegularExpression(QStringLiteral("(?<![a-z])") + word + QStringLiteral("s?(?![a-z])"));
}

struct DockLightWordTables
{
    std::vector<QRegularExpression> exclusions;
    std::vector<std::pair<DockLightKind, QRegularExpression>> lightWords;
    std::vector<std::pair<QRegularExpression, ThemeColor>> colorWords;
};

const DockLightWordTables &dockLightWordTables()
{
    // Built once and shared; QRegularExpression is safe to match from several threads.
    static const DockLightWordTables tables = [] {
        DockLightWordTables built;
        for (const char *word : {"unlit", "extinguished", "snuffed", "lamp shade only", "trash",
                                 "refuse", "waste", "bin"})
            built.exclusions.push_back(dockLightWordPattern(QLatin1String(word)));
        const std::array<std::pair<DockLightKind, std::vector<const char *>>, 4> kinds{{
            {DockLightKind::Neon, {"neon"}},
            {DockLightKind::Flame,
             {"candle", "candlestick", "candelabra", "torch", "brazier", "oil lamp", "lantern",
              "chochin", "flame", "hearth", "fire", "lamp oil"}},
            {DockLightKind::Bulb,
             {"lamp",        "bulb",           "chandelier",    "sconce",       "streetlight",
              "streetlamp",  "lamppost",       "lit window",    "nightlight",   "lighthouse",
              "light",       "lightbox",       "sign",          "signboard",    "vending machine",
              "marquee",     "jukebox",        "television",    "tv",           "crt",
              "monitor",     "arcade cabinet", "string lights", "fairy lights", "christmas lights",
              "light string"}},
            {DockLightKind::Glow,
             {"glowing", "luminous", "orb", "crystal ball", "firefly", "fireflies", "jar of light",
              "moonstone", "glow"}},
        }};
        for (const auto &[kind, words] : kinds) {
            for (const char *word : words)
                built.lightWords.emplace_back(kind, dockLightWordPattern(QLatin1String(word)));
        }
        for (const auto &[word, color] : DockLight::colorWords())
            built.colorWords.emplace_back(dockLightWordPattern(word), color);
        return built;
    }();
    return tables;
}

} // namespace

const std::vector<std::pair<QString, ThemeColor>> &DockLight::colorWords()
{
    static const std::vector<std::pair<QString, ThemeColor>> words = [] {
        const std::array<std::pair<const char *, const char *>, 12> table{{
            {"pink", "#FF45AD"},
            {"magenta", "#FF33CC"},
            {"teal", "#33F2E6"},
            {"turquoise", "#40E6D9"},
            {"blue", "#5999FF"},
            {"violet", "#A666FF"},
            {"purple", "#B359FF"},
            {"green", "#66FF80"},
            {"red", "#FF4D40"},
            {"amber", "#FFB34D"},
            {"gold", "#FFC766"},
            {"silver", "#D9E6FF"},
        }};
        std::vector<std::pair<QString, ThemeColor>> built;
        for (const auto &[word, hex] : table)
            built.emplace_back(QString::fromLatin1(word), dockLightTableColor(hex));
        return built;
    }();
    return words;
}

ThemeColor defaultColor(DockLightKind kind)
{
    static const std::array<ThemeColor, 4> colors{
        dockLightTableColor("#FF4DBF"), dockLightTableColor("#FF9E40"),
        dockLightTableColor("#FFD999"), dockLightTableColor("#BFD9FF")};
    return colors.at(static_cast<std::size_t>(kind));
}

QJsonObject DockLight::toJson() const
{
    return QJsonObject{{QStringLiteral("kind"), rawValue(kind)},
                       {QStringLiteral("color"), color.toJson()}};
}

DockLight DockLight::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    DockLight light;
    light.kind = RecipeJson::enumAt<DockLightKind>(object, QStringLiteral("kind"), path);
    const QString colorKey = QStringLiteral("color");
    light.color = ThemeColor::fromJson(RecipeJson::required(object, colorKey, path),
                                       RecipeJson::joined(path, colorKey));
    return light;
}

std::optional<DockLight> DockLight::detect(const QString &object, const QString &description)
{
    const DockLightWordTables &tables = dockLightWordTables();
    const QString objectText = QLatin1Char(' ') + object.toLower() + QLatin1Char(' ');
    for (const QRegularExpression &exclusion : tables.exclusions) {
        if (exclusion.match(objectText).hasMatch())
            return std::nullopt;
    }
    std::optional<DockLightKind> kind;
    for (const auto &[candidate, word] : tables.lightWords) {
        if (word.match(objectText).hasMatch()) {
            kind = candidate;
            break;
        }
    }
    // The description may colour a light but never make an object one.
    if (!kind)
        return std::nullopt;
    const QString colorText = objectText + description.toLower() + QLatin1Char(' ');
    for (const auto &[word, color] : tables.colorWords) {
        if (word.match(colorText).hasMatch())
            return DockLight{*kind, color};
    }
    return DockLight{*kind, defaultColor(*kind)};
}

QString DockLight::strippingUnlitWords(const QString &text)
{
    static const QRegularExpression unlitWords(
        QStringLiteral("\\b(unlit|switched[- ]off|extinguished|snuffed)\\b\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    QString stripped = text;
    stripped.replace(unlitWords, QString());
    // Line breaks stay: only spaces, tabs and other space separators are trimmed.
    const auto isTrimmed = [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    qsizetype begin = 0;
    qsizetype end = stripped.size();
    while (begin < end && isTrimmed(stripped.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(stripped.at(end - 1)))
        --end;
    stripped = stripped.mid(begin, end - begin);
    return stripped.isEmpty() ? text : stripped;
}

} // namespace brivel
