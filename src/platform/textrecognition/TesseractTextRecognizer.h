// SPDX-License-Identifier: MIT
#pragma once

#include "platform/textrecognition/TextRecognizing.h"

#include <QString>

#include <memory>

namespace brivel {

/// Tesseract with its English ("eng") LSTM model and no dictionaries, so that a misspelt word
/// is read as painted rather than corrected. The engine starts on first use and is then kept;
/// when it cannot start, the recogniser stays unavailable. Calls are serialised on one engine.
class TesseractTextRecognizer final : public TextRecognizing
{
public:
    /// `dataPath`: the folder holding the traineddata files; empty = Tesseract's own default
    /// (TESSDATA_PREFIX, else the system's tessdata folder).
    explicit TesseractTextRecognizer(QString dataPath = {});
    ~TesseractTextRecognizer() override;

    bool isAvailable() const override;
    QStringList recognizeText(const QImage &image) const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace brivel
