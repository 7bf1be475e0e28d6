// SPDX-License-Identifier: MIT
#include "recipe/ThemeWidget.h"

#include <QHashFunctions>

namespace brivel {

using namespace Qt::StringLiterals;

QJsonObject ThemeWidget::toJson() const
{
    QJsonObject json{{u"material"_s, rawValue(material)},
                     {u"cornerStyle"_s, rawValue(cornerStyle)},
                     {u"borderWidth"_s, borderWidth},
                     {u"shadow"_s, shadow},
                     {u"paddingScale"_s, paddingScale},
                     {u"clockFormat"_s, rawValue(clockFormat)},
                     {u"showDate"_s, showDate}};
    if (frame)
        json.insert(u"frame"_s, rawValue(*frame));
    return json;
}

ThemeWidget ThemeWidget::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject o = RecipeJson::object(json, path);
    ThemeWidget widget;
    widget.material = RecipeJson::enumAt<WidgetMaterial>(o, u"material"_s, path);
    widget.cornerStyle = RecipeJson::enumAt<WidgetCornerStyle>(o, u"cornerStyle"_s, path);
    widget.borderWidth = RecipeJson::numberAt(o, u"borderWidth"_s, path);
    widget.shadow = RecipeJson::numberAt(o, u"shadow"_s, path);
    widget.paddingScale = RecipeJson::numberAt(o, u"paddingScale"_s, path);
    widget.clockFormat = RecipeJson::enumAt<ClockFormat>(o, u"clockFormat"_s, path);
    widget.showDate = RecipeJson::boolAt(o, u"showDate"_s, path);
    // Absent and null both mean that the world names no frame.
    if (const std::optional<QJsonValue> frame = RecipeJson::optional(o, u"frame"_s))
        widget.frame = RecipeJson::enumValue<WidgetFrameMaterial>(
            *frame, RecipeJson::joined(path, u"frame"_s));
    return widget;
}

JSONValue ThemeWidget::schema()
{
    const auto number = [](const QString &description) {
        return JSONValue(
            JSONValue::Object{{u"type"_s, u"number"_s}, {u"description"_s, description}});
    };
    const JSONValue::Object properties{
        {u"material"_s, enumSchema<WidgetMaterial>(
                            u"glass = frosted blur; solid = surface color; outline = transparent "
                            u"with accent border; neon = dark with glowing accent."_s)},
        {u"cornerStyle"_s, enumSchema<WidgetCornerStyle>(u"Widget corner shape."_s)},
        {u"borderWidth"_s, number(u"Border width in points, "_s + schemaNumberText(0) + u" to "_s
                                  + schemaNumberText(4) + u"."_s)},
        {u"shadow"_s, number(u"Shadow strength, 0 to 1."_s)},
        {u"paddingScale"_s, number(u"Padding multiplier, "_s + schemaNumberText(0.6) + u" to "_s
                                   + schemaNumberText(1.8) + u"."_s)},
        {u"clockFormat"_s,
         enumSchema<ClockFormat>(u"Clock hour cycle. Seconds are never shown."_s)},
        {u"showDate"_s, JSONValue::Object{{u"type"_s, u"boolean"_s},
                                          {u"description"_s, u"Show the date under the time."_s}}},
        {u"frame"_s,
         enumSchema<WidgetFrameMaterial>(
             u"The widget frame's material, from the world: glass = frosted; wood = carved board; "
             u"stone = chiseled stone (also tuff, marble, concrete); parchment = vellum with gilt "
             u"rules; carpet = woven textile border; neon = glowing tube; pixel = blocky pixel-art "
             u"frame; bevel = raised 1990s panel; paper = matte card; metal = brushed plate."_s)},
    };
    // "frame" stays optional for the model: worlds without painted art leave it out.
    return JSONValue::objectSchema(
        properties,
        {u"material"_s, u"cornerStyle"_s, u"borderWidth"_s, u"shadow"_s, u"paddingScale"_s,
         u"clockFormat"_s, u"showDate"_s},
        u"The desktop widgets (clock and others). With painted art, always "
        u"choose `frame`."_s);
}

size_t qHash(const ThemeWidget &widget, size_t seed)
{
    seed = qHashMulti(seed, rawValue(widget.material), rawValue(widget.cornerStyle),
                      widget.borderWidth, widget.shadow, widget.paddingScale,
                      rawValue(widget.clockFormat), widget.showDate, widget.frame.has_value());
    if (widget.frame)
        seed = qHashMulti(seed, rawValue(*widget.frame));
    return seed;
}

} // namespace brivel
