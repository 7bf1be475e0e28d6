// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

namespace brivel {

/// Turns SIGTERM, SIGINT and SIGHUP into a queued Qt signal on the main thread, so a terminated app
/// still runs its orderly shutdown (which gives the system's settings back). One per process.
class UnixSignalWatcher final : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(QObject *parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    static void handle(int signalNumber);
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace brivel
