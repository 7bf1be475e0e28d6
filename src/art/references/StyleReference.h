// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace brivel {

/// A reference picture sent along with an image request: the resource name, the encoded bytes
/// and their MIME type. Equal when all three are equal.
struct StyleReference
{
    QString name;
    QByteArray png;
    QString mimeType = QStringLiteral("image/png");

    friend bool operator==(const StyleReference &, const StyleReference &) = default;

    /// The file name sent with the picture: name + ".jpg" when the MIME type is exactly
    /// "image/jpeg", else name + ".png".
    QString fileName() const;
};

} // namespace brivel
