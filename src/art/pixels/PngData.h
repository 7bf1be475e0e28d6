// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <optional>

class QImage;

namespace brivel {

/// `image` encoded as PNG (one image, no options), in memory; none for a null image or when the
/// encoder fails. Callers decide what to do without the data. Any thread.
std::optional<QByteArray> pngData(const QImage &image);

} // namespace brivel
