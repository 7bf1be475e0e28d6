// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QStringList>

namespace brivel {

/// Reads the text painted in a picture. Implementations are safe to call from any thread and
/// may block for a while (seconds on a large picture).
class TextRecognizing
{
public:
    virtual ~TextRecognizing() = default;

    /// False when no recogniser can run here (engine or language data missing): every reading
    /// would come back empty, and an empty reading then says nothing about the picture.
    virtual bool isAvailable() const = 0;
    /// The lines of text found in `image`, in reading order, each as up to 3 candidate readings,
    /// best first. Never fails: empty when nothing readable is found, on any error, and when
    /// the recogniser is unavailable.
    virtual QStringList recognizeText(const QImage &image) const = 0;
};

} // namespace brivel
