// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace brivel {

class SingleInstanceLock;

/// How a second start of the app hands its work to the running one: a local socket beside the
/// instance lock, open to the same user only. A second start writes one UTF-8 line per URL it was
/// given, or a single empty line when it was given none (a reopen). Lines longer than
/// `maxLineBytes` are dropped unread. Nothing passed here is ever logged: a sign-in link carries
/// a token. Main thread.
class InstanceChannel final : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxLineBytes = 8 * 1024;

    /// The channel at `path`; nothing listens until `listen`.
    explicit InstanceChannel(QString path, QObject *parent = nullptr);
    ~InstanceChannel() override;

    /// The socket's path for `lock`: the lock's own, ending ".socket" in place of ".lock".
    static QString pathBeside(const SingleInstanceLock &lock);
    QString path() const { return m_path; }

    /// Only for the holder of the instance lock: replaces a socket left behind by a process that
    /// died, then listens. False when the socket cannot be made. Messages are read, and the
    /// signals emitted, from the event loop.
    bool listen();
    bool isListening() const;

    /// What a second start passes on for its command line (program name first): each argument
    /// that is a URL with a scheme, in order, or one empty line when there is none. Options are
    /// not URLs: "--flag" stands alone, "-Name" takes the next argument as its value.
    static QStringList messagesFor(const QStringList &arguments);
    /// Writes `messages` to the running instance at `path`, one per line, retrying the connection
    /// until `timeout` (the first start may not listen yet). False when nothing answered in
    /// time, the socket belongs to another user, or the lines were not all written.
    static bool send(const QString &path, const QStringList &messages,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

Q_SIGNALS:
    /// A second start passed `url` (a line that parses as a URL).
    void urlReceived(const QUrl &url);
    /// A second start was given nothing to open.
    void reopenRequested();

private:
    struct Reader
    {
        QByteArray pending;
        bool skippingLongLine = false;
    };

    void accept();
    void read(QLocalSocket *socket);
    void deliver(const QByteArray &line);

    QString m_path;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, Reader> m_readers;
};

} // namespace brivel
