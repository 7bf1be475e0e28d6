// SPDX-License-Identifier: MIT
#pragma once

#include "platform/textrecognition/TextRecognizing.h"

#include <QList>
#include <QMutex>

namespace brivel {

/// A text recogniser for tests: answers scripted readings, one list per call, in order; calls
/// past the script read nothing, and so does every call while unavailable (without using up the
/// script). Thread-safe.
class FakeTextRecognizer final : public TextRecognizing
{
public:
    bool isAvailable() const override;
    QStringList recognizeText(const QImage &image) const override;

    void setAvailable(bool available);
    /// Replaces the script: call n (counted from this point) answers `readingsPerCall[n]`.
    void setReadings(QList<QStringList> readingsPerCall);
    /// Every recognizeText call so far, including those that read nothing.
    int callCount() const;

private:
    mutable QMutex m_mutex;
    bool m_available = true;
    mutable QList<QStringList> m_script;
    mutable int m_callCount = 0;
};

} // namespace brivel
