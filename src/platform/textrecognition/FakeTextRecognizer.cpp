// SPDX-License-Identifier: MIT
#include "platform/textrecognition/FakeTextRecognizer.h"

#include <QMutexLocker>

#include <utility>

namespace brivel {

bool FakeTextRecognizer::isAvailable() const
{
    QMutexLocker lock(&m_mutex);
    return m_available;
}

QStringList FakeTextRecognizer::recognizeText(const QImage &) const
{
    QMutexLocker lock(&m_mutex);
    ++m_callCount;
    if (!m_available || m_script.isEmpty())
        return {};
    return m_script.takeFirst();
}

void FakeTextRecognizer::setAvailable(bool available)
{
    QMutexLocker lock(&m_mutex);
    m_available = available;
}

void FakeTextRecognizer::setReadings(QList<QStringList> readingsPerCall)
{
    QMutexLocker lock(&m_mutex);
    m_script = std::move(readingsPerCall);
}

int FakeTextRecognizer::callCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_callCount;
}

} // namespace brivel
