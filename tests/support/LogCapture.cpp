// SPDX-License-Identifier: MIT
#include "support/LogCapture.h"

#include <QMutex>

namespace brivel::test {

namespace {

QMutex s_mutex;
QList<LogCapture::Line> s_lines;
QtMessageHandler s_previous = nullptr;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&s_mutex);
    s_lines.clear();
    m_previous = qInstallMessageHandler(&LogCapture::handler);
    s_previous = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&s_mutex);
    s_previous = nullptr;
    s_lines.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&s_mutex);
        s_lines.append(
            {type, QString::fromUtf8(context.category ? context.category : ""), message});
        previous = s_previous;
    }
    if (previous)
        previous(type, context, message);
}

QList<LogCapture::Line> LogCapture::lines() const
{
    QMutexLocker lock(&s_mutex);
    return s_lines;
}

bool LogCapture::contains(const QString &text, const QString &category) const
{
    const QList<Line> all = lines();
    for (const Line &line : all) {
        if (line.message.contains(text) && (category.isEmpty() || line.category.endsWith(category)))
            return true;
    }
    return false;
}

void LogCapture::clear()
{
    QMutexLocker lock(&s_mutex);
    s_lines.clear();
}

} // namespace brivel::test
