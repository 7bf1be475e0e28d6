// SPDX-License-Identifier: MIT
#include "recipe/TouchUp.h"

#include "style/RecipeCoding.h"

namespace brivel {

namespace {

// The service accepts at most this many subjects or designs in one request.
constexpr qsizetype kMaxItems = 4;

template<class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template<class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

JSONValue base64(const QByteArray &bytes)
{
    return JSONValue(QString::fromLatin1(bytes.toBase64()));
}

} // namespace

QString TouchUp::world() const
{
    return std::visit([](const auto &value) { return value.world; }, kind);
}

QString TouchUp::path() const
{
    return std::visit(Overloaded{
                          [](const Light &) { return QStringLiteral("light"); },
                          [](const FolderGrowth &) { return QStringLiteral("folder-growth"); },
                          [](const Repaint &) { return QStringLiteral("repaint"); },
                          [](const Badge &) { return QStringLiteral("badge"); },
                          [](const Trash &) { return QStringLiteral("trash"); },
                      },
                      kind);
}

bool TouchUp::needsImage() const
{
    return std::holds_alternative<Light>(kind) || std::holds_alternative<Trash>(kind);
}

std::optional<JSONValue::Object> TouchUp::requestBody(const std::optional<QByteArray> &image) const
{
    if (needsImage() && !image)
        return std::nullopt;

    JSONValue::Object body;
    body.insert(QStringLiteral("world"), JSONValue(world()));
    std::visit(Overloaded{
                   [&](const Light &light) {
                       body.insert(QStringLiteral("light"), JSONValue(rawValue(light.kind)));
                       // The service paints the light at full strength, so the alpha is dropped.
                       body.insert(QStringLiteral("color"),
                                   JSONValue(light.color.hexString().left(7)));
                       body.insert(QStringLiteral("turningOn"), JSONValue(light.turningOn));
                       body.insert(QStringLiteral("strong"), JSONValue(light.strong));
                       body.insert(QStringLiteral("attempt"), JSONValue(light.attempt));
                       body.insert(QStringLiteral("image"), base64(*image));
                   },
                   [&](const FolderGrowth &growth) {
                       JSONValue::Array subjects;
                       for (const QString &subject : growth.subjects.mid(0, kMaxItems))
                           subjects.append(JSONValue(subject));
                       body.insert(QStringLiteral("subjects"), JSONValue(subjects));
                   },
                   [&](const Repaint &repaint) {
                       JSONValue::Array designs;
                       for (const AppSymbolDesign &design : repaint.designs.mid(0, kMaxItems)) {
                           // Only what is painted travels; a design's light stays on this side.
                           designs.append(JSONValue(JSONValue::Object{
                               {QStringLiteral("object"), JSONValue(design.object)},
                               {QStringLiteral("description"), JSONValue(design.description)},
                           }));
                       }
                       body.insert(QStringLiteral("designs"), JSONValue(designs));
                   },
                   [](const Badge &) {},
                   [&](const Trash &) { body.insert(QStringLiteral("image"), base64(*image)); },
               },
               kind);
    return body;
}

} // namespace brivel
