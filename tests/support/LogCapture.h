// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace brivel::test {

/// Records every log line of the process while it lives (and still passes each line on to the
/// handler that was installed before). Not nestable across threads; tests use one at a time.
class LogCapture
{
public:
    struct Line
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<Line> lines() const;
    /// True when some line's message contains `text` (and its category ends with `category`
    /// when one is given, e.g. "Safety").
    bool contains(const QString &text, const QString &category = {}) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
};

} // namespace brivel::test
