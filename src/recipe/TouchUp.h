// SPDX-License-Identifier: MIT
#pragma once

#include "style/JSONValue.h"
#include "style/DockLightKind.h"
#include "style/ThemeColor.h"
#include "style/AppSymbolDesign.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace brivel {

/// An image asked of the account server's touch-up service instead of the image model. Every
/// kind names the world it belongs to, as the server knows it. Equal when the kinds and all
/// their values are equal (texts by content, colours by their four components, lists element
/// by element in order).
struct TouchUp
{
    /// A Dock light, lit or unlit, painted onto the given object picture.
    struct Light
    {
        QString world;
        DockLightKind kind = DockLightKind::Glow;
        ThemeColor color;
        bool turningOn = false;
        bool strong = false;
        int attempt = 0;

        friend bool operator==(const Light &, const Light &) = default;
    };
    /// Folder pictures of further subjects.
    struct FolderGrowth
    {
        QString world;
        QStringList subjects;

        friend bool operator==(const FolderGrowth &, const FolderGrowth &) = default;
    };
    /// Repainted app objects.
    struct Repaint
    {
        QString world;
        QList<AppSymbolDesign> designs;

        friend bool operator==(const Repaint &, const Repaint &) = default;
    };
    /// A badge medallion.
    struct Badge
    {
        QString world;

        friend bool operator==(const Badge &, const Badge &) = default;
    };
    /// The Trash, made from the given picture.
    struct Trash
    {
        QString world;

        friend bool operator==(const Trash &, const Trash &) = default;
    };

    using Kind = std::variant<Light, FolderGrowth, Repaint, Badge, Trash>;
    Kind kind;

    friend bool operator==(const TouchUp &, const TouchUp &) = default;

    /// The world every kind carries.
    QString world() const;
    /// The endpoint path of the kind: "light", "folder-growth", "repaint", "badge" or "trash".
    QString path() const;
    /// Whether the kind is made from an input image (light and trash).
    bool needsImage() const;

    /// The JSON body posted to the touch-up endpoint: {"world"} plus, by kind, "light", "color"
    /// ("#RRGGBB", alpha dropped), "turningOn", "strong", "attempt" (a number) and "image"
    /// (standard Base64 of `image`); "subjects" (the first four); "designs" (the first four, each
    /// {"object", "description"}, never the light); nothing more for a badge; "image" for the
    /// Trash. None when the kind needs an image and `image` is none; a kind that needs none
    /// ignores a given image.
    std::optional<JSONValue::Object> requestBody(const std::optional<QByteArray> &image) const;
};

} // namespace brivel
