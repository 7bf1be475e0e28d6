// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

#include <optional>

class QLabel;
class QWidget;

namespace brivel {

/// How a plain-text label looks beyond Qt's defaults; each unset part keeps the default.
struct PlainTextLook
{
    bool wrap = false;            // wrapped at word boundaries
    Qt::Alignment alignment = {}; // none: QLabel's own (leading, vertically centred)
    std::optional<QFont> font = std::nullopt;
    std::optional<QColor> colour = std::nullopt; // the text colour (the palette's window text)
};

/// A label that shows `text` as plain text, never as rich text: what it shows may come from a
/// model, a file or a world's name. Owned by `parent` (none: by whoever adds it to a layout).
QLabel *plainTextLabel(const QString &text, QWidget *parent = nullptr,
                       const PlainTextLook &look = {});

} // namespace brivel
