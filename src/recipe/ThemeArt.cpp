// SPDX-License-Identifier: MIT
#include "recipe/ThemeArt.h"

#include "foundation/Graphemes.h"
#include "recipe/RecipeSanitizer.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QSet>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {

JSONValue textNode(const QString &description)
{
    return JSONValue::Object{{u"type"_s, u"string"_s}, {u"description"_s, description}};
}

QJsonArray arrayAt(const QJsonValue &value, const QString &path)
{
    if (!value.isArray())
        RecipeJson::fail(path, u"expected an array"_s);
    return value.toArray();
}

QString elementPath(const QString &path, qsizetype index)
{
    return path + u"[%1]"_s.arg(index);
}

} // namespace

QJsonObject ArtText::toJson() const
{
    return QJsonObject{{u"text"_s, text}, {u"placement"_s, placement}};
}

ArtText ArtText::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject o = RecipeJson::object(json, path);
    return ArtText{RecipeJson::stringAt(o, u"text"_s, path),
                   RecipeJson::stringAt(o, u"placement"_s, path)};
}

size_t qHash(const ArtText &text, size_t seed)
{
    return qHashMulti(seed, text.text, text.placement);
}

QJsonObject ThemeArt::toJson() const
{
    QJsonObject json{{u"subject"_s, subject},
                     {u"setting"_s, setting},
                     {u"timeOfDay"_s, timeOfDay},
                     {u"weather"_s, weather},
                     {u"medium"_s, medium},
                     {u"style"_s, style},
                     {u"focalPlacement"_s, rawValue(focalPlacement)},
                     {u"iconStyle"_s, iconStyle}};
    if (motifs)
        json.insert(u"motifs"_s, QJsonArray::fromStringList(*motifs));
    if (widgetFrame)
        json.insert(u"widgetFrame"_s, *widgetFrame);
    if (requiredText) {
        QJsonArray entries;
        for (const ArtText &entry : *requiredText)
            entries.append(entry.toJson());
        json.insert(u"requiredText"_s, entries);
    }
    return json;
}

ThemeArt ThemeArt::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject o = RecipeJson::object(json, path);
    ThemeArt art;
    art.subject = RecipeJson::stringAt(o, u"subject"_s, path);
    art.setting = RecipeJson::stringAt(o, u"setting"_s, path);
    art.timeOfDay = RecipeJson::stringAt(o, u"timeOfDay"_s, path);
    art.weather = RecipeJson::stringAt(o, u"weather"_s, path);
    art.medium = RecipeJson::stringAt(o, u"medium"_s, path);
    art.style = RecipeJson::stringAt(o, u"style"_s, path);
    art.focalPlacement = RecipeJson::enumAt<ArtFocalPlacement>(o, u"focalPlacement"_s, path);
    art.iconStyle = RecipeJson::stringAt(o, u"iconStyle"_s, path);

    // Absent and null both mean absent for the three optional fields.
    if (const std::optional<QJsonValue> value = RecipeJson::optional(o, u"motifs"_s)) {
        const QString motifsPath = RecipeJson::joined(path, u"motifs"_s);
        const QJsonArray array = arrayAt(*value, motifsPath);
        QStringList list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            list.append(RecipeJson::string(array.at(i), elementPath(motifsPath, i)));
        art.motifs = list;
    }
    if (const std::optional<QJsonValue> value = RecipeJson::optional(o, u"widgetFrame"_s))
        art.widgetFrame = RecipeJson::string(*value, RecipeJson::joined(path, u"widgetFrame"_s));
    if (const std::optional<QJsonValue> value = RecipeJson::optional(o, u"requiredText"_s)) {
        const QString entriesPath = RecipeJson::joined(path, u"requiredText"_s);
        const QJsonArray array = arrayAt(*value, entriesPath);
        QList<ArtText> list;
        list.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i)
            list.append(ArtText::fromJson(array.at(i), elementPath(entriesPath, i)));
        art.requiredText = list;
    }
    return art;
}

JSONValue ThemeArt::schema()
{
    const JSONValue requiredTextItem = JSONValue::objectSchema(
        {{u"text"_s,
          textNode(u"The words exactly as the wish quotes them: same letters, spelling, and "
                   u"capitals."_s)},
         {u"placement"_s,
          textNode(u"Where they are painted, e.g. \"on the neon globe sign at the center\"."_s)}},
        {u"text"_s, u"placement"_s});

    // The motif count reads "4–8": the upper bound is the cleaning limit, in plain digits.
    const QString motifsDescription =
        u"4\u2013"_s + QString::number(maxMotifs)
        + u" specific motifs from this world's own culture and craft that every painted icon "_s
        + u"and app symbol draws on: ornaments, patterns, emblems, materials, plants, "
          u"signature colors."_s;

    const JSONValue::Object properties{
        {u"subject"_s,
         textNode(u"The one focal subject of the painting, e.g. \"a log cabin study with a glowing "
                  u"fireplace\"."_s)},
        {u"setting"_s, textNode(u"Where it is: surroundings and background."_s)},
        {u"timeOfDay"_s, textNode(u"e.g. dawn, golden hour, night."_s)},
        {u"weather"_s, textNode(u"e.g. light snow, clear, drizzle; \"none\" indoors."_s)},
        {u"medium"_s,
         textNode(u"The medium, e.g. \"16-bit pixel art\", \"gouache illustration\", \"flat "
                  u"vector\"."_s)},
        {u"style"_s,
         textNode(
             u"Rendering notes: palette mood, lighting, texture, level of detail. Original; no "
             u"artist names."_s)},
        {u"focalPlacement"_s,
         enumSchema<ArtFocalPlacement>(
             u"awayFromIcons = focal subject on the side opposite the icon column; lowerMiddle = "
             u"low, centered, above the pill. center, left, right, top = only when the wish says "
             u"where the main subject goes (\"in the middle\", \"on the left\"): then exactly "
             u"that."_s)},
        {u"iconStyle"_s,
         textNode(
             u"How the 16 desktop icons are drawn so they belong to the same world, e.g. \"chunky "
             u"16-bit pixel objects with warm wood outlines\"."_s)},
        {u"widgetFrame"_s,
         textNode(
             u"The frame this world would put around a small desktop widget (clock, calendar, "
             u"note), made from its motifs and materials, e.g. \"carved pink tuff stone with a "
             u"khachkar interlace border\", \"woven carpet border in apricot and pomegranate\", "
             u"\"parchment with a gilt rule\", \"glowing neon sign tube\", \"chunky pixel-art wood "
             u"frame\". A border only: the inside stays a calm, plain panel."_s)},
        {u"requiredText"_s,
         JSONValue::arraySchema(
             requiredTextItem,
             u"Only words the wish puts in quotes, copied exactly, never translated "
             u"or paraphrased; empty when the wish quotes nothing. Never a brand "
             u"name, logo, or trademark."_s)},
        {u"motifs"_s, JSONValue::arraySchema(
                          textNode(u"One concrete motif, e.g. \"khachkar cross\", \"carpet weave "
                                   u"pattern\", \"tuff stone\"."_s),
                          motifsDescription)},
    };
    // All eleven keys are required, the optional ones too: the model must always answer them, while
    // a stored art direction may still lack them.
    return JSONValue::objectSchema(properties, properties.keys(),
                                   u"Art direction for the painted wallpaper and the matching icon "
                                   u"set. Original art only."_s);
}

std::optional<QStringList> ThemeArt::cleanedMotifs(const std::optional<QStringList> &motifs)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &motif : motifs.value_or(QStringList{})) {
        if (kept.size() == maxMotifs)
            break;
        const QString cleaned = RecipeSanitizer::textInLimit(motif, motifLength);
        if (cleaned.isEmpty())
            continue;
        // Canonically equal spellings count as one motif, as do case variants.
        const QString key = nfc(cleaned.toLower());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(cleaned);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

std::optional<QList<ArtText>>
ThemeArt::cleanedRequiredText(const std::optional<QList<ArtText>> &entries)
{
    static const QString fallbackPlacement = u"in the scene"_s;
    QList<ArtText> kept;
    QSet<QString> seen;
    for (const ArtText &entry : entries.value_or(QList<ArtText>{})) {
        if (kept.size() == maxRequiredTexts)
            break;
        // A quoted text must be painted exactly, so a long one is dropped rather than cut.
        const QString text = entry.text.trimmed();
        const qsizetype maxUnits = requiredTextLength * RecipeSanitizer::codeUnitsPerCharacter;
        if (text.isEmpty() || text.size() > maxUnits || graphemeCount(text) > requiredTextLength)
            continue;
        const QString key = nfc(text);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QString placement = RecipeSanitizer::textInLimit(entry.placement, placementLength);
        if (placement.isEmpty())
            placement = fallbackPlacement;
        kept.append(ArtText{text, placement});
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept;
}

size_t qHash(const ThemeArt &art, size_t seed)
{
    seed = qHashMulti(seed, art.subject, art.setting, art.timeOfDay, art.weather, art.medium,
                      art.style, rawValue(art.focalPlacement), art.iconStyle);
    seed = qHashMulti(seed, art.motifs.has_value());
    if (art.motifs) {
        seed = qHashMulti(seed, art.motifs->size());
        for (const QString &motif : *art.motifs)
            seed = qHashMulti(seed, motif);
    }
    seed = qHashMulti(seed, art.widgetFrame.has_value());
    if (art.widgetFrame)
        seed = qHashMulti(seed, *art.widgetFrame);
    seed = qHashMulti(seed, art.requiredText.has_value());
    if (art.requiredText) {
        seed = qHashMulti(seed, art.requiredText->size());
        for (const ArtText &entry : *art.requiredText)
            seed = qHash(entry, seed);
    }
    return seed;
}

} // namespace brivel
